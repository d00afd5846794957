#include "BatchOptions.h"

#include "image/FormatTable.h"
#include "processing/Export.h"
#include "processing/Stage.h"
#include "settings/InputValidation.h"
#include "settings/NamePattern.h"
#include "settings/Presets.h"

#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using InputValidation::Verdict;

// One of the six value edits of the form: a switch, a unit flag and a value.
struct ValueTarget {
    int ProcessingSettings::*enabled;
    int ProcessingSettings::*byPixel;
    int ProcessingSettings::*value;
    int percentBound;
};

const std::map<std::string, ValueTarget>& ValueOptions() {
    using S = ProcessingSettings;
    static const std::map<std::string, ValueTarget> options = {
        {"--cut-left", {&S::cutLeftEnabled, &S::cutLeftByPixel, &S::cutLeftValue, 100}},
        {"--cut-right", {&S::cutRightEnabled, &S::cutRightByPixel, &S::cutRightValue, 100}},
        {"--cut-top", {&S::cutTopEnabled, &S::cutTopByPixel, &S::cutTopValue, 100}},
        {"--cut-bottom", {&S::cutBottomEnabled, &S::cutBottomByPixel, &S::cutBottomValue, 100}},
        {"--width", {&S::resizeWidthEnabled, &S::resizeWidthByPixel, &S::resizeWidthValue, 2000}},
        {"--height",
         {&S::resizeHeightEnabled, &S::resizeHeightByPixel, &S::resizeHeightValue, 2000}},
    };
    return options;
}

// "N" and "Npx" count pixels, "N%" a percentage. A size of 0 is refused here: the run
// would refuse it for every file.
bool ApplyValue(const ValueTarget& target, std::string text, ProcessingSettings* settings,
                std::string* message) {
    const bool percent = InputValidation::TakeUnit(&text) == InputValidation::Unit::Percent;
    const int bound = percent ? target.percentBound : InputValidation::kPixelBound;
    const bool size = target.value == &ProcessingSettings::resizeWidthValue ||
                      target.value == &ProcessingSettings::resizeHeightValue;
    int value = 0;
    const Verdict verdict = InputValidation::CheckValueText(text, bound, &value);
    if (verdict == Verdict::NotDigits || (verdict != Verdict::Accepted && !size)) {
        *message = InputValidation::MessageFor(verdict, bound);
        return false;
    }
    if (size && (verdict != Verdict::Accepted || value < InputValidation::kLeastSize)) {
        *message = InputValidation::SizeMessage(bound);
        return false;
    }
    settings->*target.enabled = 1;
    settings->*target.byPixel = percent ? 0 : 1;
    settings->*target.value = value;
    return true;
}

// The options that name one of a few words, and what each word sets.
struct Choice {
    const char* word;
    std::function<void(ProcessingSettings*)> set;
};

const std::map<std::string, std::vector<Choice>>& ChoiceOptions() {
    using S = ProcessingSettings;
    static const std::map<std::string, std::vector<Choice>> options = {
        {"--format",
         {{"jpeg", [](S* s) { s->saveFormat = S::SaveFormat::Jpeg; }},
          {"png", [](S* s) { s->saveFormat = S::SaveFormat::Png; }},
          {"tiff", [](S* s) { s->saveFormat = S::SaveFormat::Tiff; }},
          {"bmp", [](S* s) { s->saveFormat = S::SaveFormat::Bmp; }},
          {"gif", [](S* s) { s->saveFormat = S::SaveFormat::Gif; }},
          {"webp", [](S* s) { s->saveFormat = S::SaveFormat::Webp; }},
          {"avif", [](S* s) { s->saveFormat = S::SaveFormat::Avif; }}}},
        {"--subsampling",
         {{"420", [](S* s) { s->jpegFullColour = 0; }},
          {"444", [](S* s) { s->jpegFullColour = 1; }}}},
        {"--png-compression",
         {{"fast", [](S* s) { s->pngCompression = S::PngCompression::Fast; }},
          {"default", [](S* s) { s->pngCompression = S::PngCompression::Default; }},
          {"smallest", [](S* s) { s->pngCompression = S::PngCompression::Smallest; }}}},
        {"--tiff-compression",
         {{"none", [](S* s) { s->tiffCompression = S::TiffCompression::None; }},
          {"lzw", [](S* s) { s->tiffCompression = S::TiffCompression::Lzw; }},
          {"deflate", [](S* s) { s->tiffCompression = S::TiffCompression::Deflate; }}}},
        {"--metadata",
         {{"all", [](S* s) { s->metadata = S::Metadata::KeepAll; }},
          {"no-location", [](S* s) { s->metadata = S::Metadata::RemoveLocation; }},
          {"none", [](S* s) { s->metadata = S::Metadata::OnlyColourProfile; }}}},
        {"--existing",
         {{"auto", [](S* s) { s->existingFiles = S::ExistingFiles::Auto; }},
          {"fail", [](S* s) { s->existingFiles = S::ExistingFiles::Fail; }},
          {"number", [](S* s) { s->existingFiles = S::ExistingFiles::Number; }},
          {"replace", [](S* s) { s->existingFiles = S::ExistingFiles::Replace; }}}},
    };
    return options;
}

bool ApplyChoice(const std::vector<Choice>& choices, const std::string& text,
                 ProcessingSettings* settings, std::string* message) {
    std::string words;
    for (const Choice& choice : choices) {
        if (text == choice.word) {
            choice.set(settings);
            return true;
        }
        words += std::string(words.empty() ? "" : ", ") + choice.word;
    }
    *message = "give one of " + words;
    return false;
}

// A size by pixels only, 1 to 20000 ("N" or "Npx").
bool PixelSize(std::string text, int* value, std::string* message) {
    if (InputValidation::TakeUnit(&text) == InputValidation::Unit::Percent) {
        *message = "by pixels only (a plain number)";
        return false;
    }
    const Verdict verdict =
        InputValidation::CheckValueText(text, InputValidation::kPixelBound, value);
    if (verdict == Verdict::NotDigits) {
        *message = InputValidation::kPleaseInputDigits;
        return false;
    }
    if (verdict != Verdict::Accepted || *value < InputValidation::kLeastSize) {
        *message = InputValidation::SizeMessage(InputValidation::kPixelBound);
        return false;
    }
    return true;
}

// Settings that would fail every file are refused before any file, with the check the
// presets use; the fault is named by the options that set it.
bool RefuseWhatFailsEveryFile(const ProcessingSettings& s, std::string* error) {
    const InputValidation::Refusal refusal = InputValidation::WouldFailEveryFile(s);
    if (refusal.fields.empty()) {
        return true;
    }
    static const char* const kSizeModes[] = {"--width", "--long-edge", "--short-edge", "--fit"};
    const std::map<std::string, std::string> options = {
        {"cut.left.value", "--cut-left"},
        {"cut.right.value", "--cut-right"},
        {"cut.top.value", "--cut-top"},
        {"cut.bottom.value", "--cut-bottom"},
        {"resize.width.value", kSizeModes[s.resizeMode & 3]},
        {"resize.height.value", s.resizeMode == 3 ? "--fit" : "--height"},
    };
    std::string names;
    for (const std::string& field : refusal.fields) {
        const auto option = options.find(field);
        names += (names.empty() ? "" : ", ") + (option != options.end() ? option->second : field);
    }
    *error = names + ": " + refusal.message;
    return false;
}

} // namespace

ParseOutcome ParseBatchOptions(const std::vector<std::string>& arguments, BatchOptions* options,
                               std::string* error) {
    ProcessingSettings& settings = options->settings;
    // --quality N belongs to the format chosen, wherever --format stands.
    int givenQuality = 0;
    // A preset is where the command line starts from, wherever --preset stands: the other
    // options then change it.
    for (size_t n = 0; n < arguments.size() && arguments[n] != "--"; ++n) {
        std::string name;
        if (arguments[n] == "--preset" && n + 1 < arguments.size()) {
            name = arguments[n + 1];
        } else if (arguments[n].rfind("--preset=", 0) == 0) {
            name = arguments[n].substr(9);
        } else {
            continue;
        }
        std::string problem;
        Presets::LoadNotes notes;
        if (!Presets::Load(name, &settings, &problem, &notes)) {
            *error = "--preset: " + problem;
            return ParseOutcome::Error;
        }
        options->presetNotice = notes.notice;
        break;
    }
    bool onlyFiles = false;
    // The sizing options given (--width, --height, --long-edge, --short-edge, --fit).
    std::vector<std::string> sizeOptions;
    for (size_t n = 0; n < arguments.size(); ++n) {
        std::string argument = arguments[n];
        if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
            options->files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        // "--option=value" is the same as "--option value".
        std::string value;
        bool hasInlineValue = false;
        if (const size_t equals = argument.find('='); equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            hasInlineValue = true;
        }
        auto takeValue = [&](std::string* out) {
            if (hasInlineValue) {
                *out = value;
                return true;
            }
            if (n + 1 >= arguments.size()) {
                *error = argument + ": a value is missing";
                return false;
            }
            *out = arguments[++n];
            return true;
        };
        // "--width 50 %": a lone unit right after the number belongs to it.
        auto takeValueWithUnit = [&](std::string* out) {
            if (!takeValue(out)) {
                return false;
            }
            if (n + 1 < arguments.size() && (arguments[n + 1] == "%" || arguments[n + 1] == "px") &&
                !out->empty() && out->find_first_not_of("0123456789") == std::string::npos) {
                *out += arguments[++n];
            }
            return true;
        };
        auto noValue = [&] {
            if (hasInlineValue) {
                *error = argument + ": takes no value";
                return false;
            }
            return true;
        };

        if (argument == "--help" || argument == "-h") {
            return ParseOutcome::Help;
        }
        if (argument == "--version") {
            return ParseOutcome::Version;
        }
        if (argument == "--null" || argument == "-z") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            options->nullRecords = true;
        } else if (argument == "--null-input" || argument == "-0") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            options->filesFromNul = true;
        } else if (argument == "--files-from") {
            if (!takeValue(&options->filesFrom)) {
                return ParseOutcome::Error;
            }
            if (options->filesFrom.empty()) {
                *error = argument + ": the file name is empty";
                return ParseOutcome::Error;
            }
        } else if (argument == "--jobs" || argument == "-j") {
            std::string text;
            if (!takeValue(&text)) {
                return ParseOutcome::Error;
            }
            int jobs = 0;
            if (InputValidation::CheckValueText(text, 1000, &jobs) != Verdict::Accepted ||
                jobs < 1) {
                *error = argument + ": give a number of files from 1 to 1000";
                return ParseOutcome::Error;
            }
            options->jobs = jobs;
        } else if (argument == "--flip-horizontal" || argument == "--flip-vertical") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.flipEnabled = 1;
            (argument == "--flip-horizontal" ? settings.flipHorizontal : settings.flipVertical) = 1;
        } else if (argument == "--counter-clockwise") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.rotateClockwise = 0;
        } else if (argument == "--preset") {
            std::string name;
            if (!takeValue(&name)) { // applied before the other options
                return ParseOutcome::Error;
            }
        } else if (argument == "--save-preset") {
            if (!takeValue(&options->savePreset) ||
                !Presets::ValidName(options->savePreset, error)) {
                if (!error->empty() && error->rfind("--save-preset", 0) != 0) {
                    *error = "--save-preset: " + *error;
                }
                return ParseOutcome::Error;
            }
        } else if (argument == "--smooth") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.resizeSmooth = 1;
        } else if (argument == "--rotate") {
            std::string text;
            if (!takeValue(&text)) {
                return ParseOutcome::Error;
            }
            float angle = 0;
            const Verdict verdict = InputValidation::CheckAngleText(text, &angle);
            if (verdict != Verdict::Accepted) {
                *error = argument + ": " +
                         (verdict == Verdict::NotDigits ? InputValidation::kPleaseInputDigits
                                                        : InputValidation::kAngleRange);
                return ParseOutcome::Error;
            }
            settings.rotateEnabled = 1;
            settings.rotateAngle = angle;
        } else if (const auto found = ValueOptions().find(argument);
                   found != ValueOptions().end()) {
            std::string text;
            std::string message;
            if (!takeValueWithUnit(&text)) {
                return ParseOutcome::Error;
            }
            if (found->second.value == &ProcessingSettings::resizeWidthValue ||
                found->second.value == &ProcessingSettings::resizeHeightValue) {
                sizeOptions.push_back(argument);
            }
            if (!ApplyValue(found->second, text, &settings, &message)) {
                *error = argument + ": " + message;
                return ParseOutcome::Error;
            }
        } else if (const auto choice = ChoiceOptions().find(argument);
                   choice != ChoiceOptions().end()) {
            std::string text;
            std::string message;
            if (!takeValue(&text)) {
                return ParseOutcome::Error;
            }
            if (!ApplyChoice(choice->second, text, &settings, &message)) {
                *error = argument + ": " + message;
                return ParseOutcome::Error;
            }
        } else if (argument == "--quality") {
            std::string text;
            if (!takeValue(&text)) {
                return ParseOutcome::Error;
            }
            if (text == "source") {
                settings.jpegQualityFromSource = 1;
            } else {
                int quality = 0;
                const Verdict verdict = InputValidation::CheckQualityText(text, &quality);
                if (verdict != Verdict::Accepted) {
                    *error = argument + ": " +
                             (verdict == Verdict::NotDigits ? InputValidation::kPleaseInputDigits
                                                            : InputValidation::kQualityRange);
                    return ParseOutcome::Error;
                }
                givenQuality = quality;
                settings.jpegQualityFromSource = 0;
            }
        } else if (argument == "--webp-lossless") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.webpLossless = 1;
        } else if (argument == "--reencode") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.losslessWhenPossible = 0;
        } else if (argument == "--long-edge" || argument == "--short-edge") {
            std::string text;
            std::string message;
            int edge = 0;
            if (!takeValueWithUnit(&text)) {
                return ParseOutcome::Error;
            }
            if (!PixelSize(text, &edge, &message)) {
                *error = argument + ": " + message;
                return ParseOutcome::Error;
            }
            sizeOptions.push_back(argument);
            settings.resizeMode = argument == "--long-edge" ? 1 : 2;
            settings.resizeWidthValue = edge;
        } else if (argument == "--fit") {
            std::string text;
            if (!takeValue(&text)) {
                return ParseOutcome::Error;
            }
            const size_t x = text.find_first_of("xX");
            std::string message;
            int boxWidth = 0;
            int boxHeight = 0;
            if (x == std::string::npos) {
                *error = argument + ": give the box as WIDTHxHEIGHT, such as 1920x1080";
                return ParseOutcome::Error;
            }
            if (!PixelSize(text.substr(0, x), &boxWidth, &message) ||
                !PixelSize(text.substr(x + 1), &boxHeight, &message)) {
                *error = argument + ": " + message;
                return ParseOutcome::Error;
            }
            sizeOptions.push_back(argument);
            settings.resizeMode = 3;
            settings.resizeWidthValue = boxWidth;
            settings.resizeHeightValue = boxHeight;
        } else if (argument == "--shrink-only") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.resizeShrinkOnly = 1;
        } else if (argument == "--recursive" || argument == "-r") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            options->recursive = true;
        } else if (argument == "--name") {
            std::string pattern;
            if (!takeValue(&pattern)) {
                return ParseOutcome::Error;
            }
            if (const std::string refused = NamePattern::Check(pattern); !refused.empty()) {
                *error = argument + ": " + refused;
                return ParseOutcome::Error;
            }
            settings.exportNamePattern = pattern;
        } else if (argument == "--trash") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            settings.moveOriginalsToTrash = 1;
        } else if (argument == "--dry-run") {
            if (!noValue()) {
                return ParseOutcome::Error;
            }
            options->dryRun = true;
        } else if (argument == "--output-folder") {
            std::string folder;
            if (!takeValue(&folder)) {
                return ParseOutcome::Error;
            }
            if (folder.empty()) {
                *error = argument + ": the folder is empty";
                return ParseOutcome::Error;
            }
            settings.overwriteOriginal = 0;
            settings.exportFolder = folder;
        } else {
            *error = "unknown option " + argument;
            return ParseOutcome::Error;
        }
    }
    if (givenQuality != 0) {
        switch (settings.saveFormat) {
        case ProcessingSettings::SaveFormat::Webp:
            settings.webpQuality = givenQuality;
            break;
        case ProcessingSettings::SaveFormat::Avif:
            settings.avifQuality = givenQuality;
            break;
        default:
            settings.jpegQuality = givenQuality;
            break;
        }
    }
    // One sizing rule at a time: a mode uses both value fields of its own, and --width with
    // --height is the one pair that goes together.
    if (settings.resizeMode != 0 && sizeOptions.size() > 1) {
        *error = sizeOptions[0] + ", " + sizeOptions[1] + ": give one way of sizing";
        return ParseOutcome::Error;
    }
    if (!RefuseWhatFailsEveryFile(settings, error)) {
        return ParseOutcome::Error;
    }
    if (!options->savePreset.empty()) {
        // What the preset file leaves out (where results go) is Presets::Save's to decide.
        return ParseOutcome::SavePreset;
    }
    if (options->files.empty() && options->filesFrom.empty()) {
        *error = "no file given";
        return ParseOutcome::Error;
    }
    if (options->filesFromNul && options->filesFrom.empty()) {
        *error = "-0: only with --files-from";
        return ParseOutcome::Error;
    }
    // Without an operation and without another folder or way of saving, each file would
    // only be encoded again over itself, losing quality for nothing: surely not what was
    // meant.
    if (OnlySavesAgain(settings)) {
        *error = "nothing to do: give an operation or --output-folder";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

bool CheckOutputFolder(const ProcessingSettings& settings, std::string* error) {
    if (settings.overwriteOriginal) {
        return true;
    }
    const std::string& folder = settings.exportFolder;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "--output-folder: no such folder: " + folder;
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *error = "--output-folder: cannot write into " + folder;
        return false;
    }
    return true;
}

std::string BatchHelpText() {
    return R"(NAME
    quillmar-batch - prepare many photographs at once

SYNOPSIS
    quillmar-batch [OPTION]... FILE|FOLDER...
    quillmar-batch [OPTION]... --files-from LIST [FILE]...

DESCRIPTION
    Runs the same operations as Quillmar's "Resize all files" over each FILE, in this
    order: mirror, turn, cut margins, resize. Each result is written in the format of
    its source ()" +
           FormatTable::Descriptions(", ") + R"(;
    HEIC and HEIF, which are read only, as JPEG), or in the one --format names, over
    the source or into --output-folder under the source's name. A result of another format
    takes that format's usual extension and is written beside its source, which stays.
    A failed write never damages the file that was there.

    Every file's fate is planned before the first one is touched (--dry-run shows the
    plan). In a folder that holds a source of the run a result replaces only its own
    source, and only when overwriting: a result whose name another file there already has
    is refused ("IMG_0005.jpg is already there and is not this file's source") unless
    --existing says otherwise. No result replaces another source of the run, nor another
    result of it. A symbolic link at a result's name is replaced itself, never followed; a
    source given through a link is replaced at the file it leads to when that file's name
    says the same format.

OPTIONS
    --flip-horizontal        enable the flip stage and mirror left to right
    --flip-vertical          enable the flip stage and mirror top to bottom
    --rotate DEGREES         enable the rotate stage (0 to 360, decimals allowed)
    --counter-clockwise      turn counter-clockwise (default clockwise)
    A plain number is pixels ("1920", also "1920px"); N% is percent ("50%", also
    "50 %").
    --cut-left N | N%        enable the left cut, by pixels (0..20000) or percent (0..100)
    --cut-right, --cut-top, --cut-bottom   the same for the other sides
    --width N | N%           enable the width, by pixels (1..20000) or percent (1..2000)
    --height N | N%          the same for the height
                             With only one of --width and --height the other side
                             follows, keeping the proportions; with both, the
                             picture takes that size (stretched if need be).
    --long-edge N            resize so that the longer side is N pixels, keeping
                             the proportions
    --short-edge N           the same for the shorter side
    --fit WxH                resize to fit within W x H pixels, keeping the
                             proportions
    --shrink-only            leave a picture the size would not make smaller at
                             its size (no enlargement); with nothing else to do,
                             the file is copied as it is (or left alone)
    --preset NAME            start from the settings of preset NAME (saved from the
                             window's Presets menu or with --save-preset); the
                             other options given change them
    --save-preset NAME       write the settings the other options give (on top of
                             --preset, if given) as preset NAME, and exit
                             A preset holds what is done to the picture, how it
                             is saved and how results are named (--name), never
                             where results go: overwriting or --output-folder,
                             --trash and --existing are given each time
    --smooth                 resize with a filter that averages every pixel under
                             each new one (Lanczos-3 when shrinking, a gentle cubic
                             when enlarging): no false patterns in fine detail,
                             slower than the default bilinear resize
    --output-folder DIR      write each result into DIR under its source name
                             (default: overwrite each source); DIR must exist and
                             be writable. Without any operation, --output-folder
                             or a way of saving other than the default is
                             required (the files would only be saved again). A run
                             whose results would replace their own sources in DIR
                             (DIR is their folder and the names stay) is refused
                             before any file (exit 2)
    --existing auto | fail | number | replace
                             what a result does to another file already under its
                             name: fail refuses that file; number takes the first
                             free name (IMG_0005-1.jpg, also when two results of
                             the run meet); replace replaces it. auto (default) is
                             fail in folders that hold a source of the run and
                             replace in an output folder that holds none (earlier
                             results there are replaced). No choice replaces
                             another source of the run
    --format FORMAT          save each result as jpeg, png, tiff, bmp, gif, webp
                             or avif (default: the source's format; HEIC and
                             HEIF, which are read only, are saved as jpeg)
    --quality N | source     the quality of the --format chosen, 1 to 100: JPEG
                             (default 75), WebP (default 80) or AVIF (default
                             60); "source" takes the quality a JPEG source was
                             saved at, estimated from its quantisation tables
                             (other sources take N)
    --webp-lossless          WebP results without any loss (--quality is then
                             not used)
    --subsampling 420 | 444  JPEG colour: 4:2:0 (default) or full 4:4:4
    --png-compression fast | default | smallest
                             how hard PNG results are compressed (default: default)
    --tiff-compression none | lzw | deflate
                             TIFF compression (default: lzw)
    --metadata all | no-location | none
                             what of the source's metadata the result carries:
                             all of it (default); all but the GPS position and the
                             place names of XMP and IPTC; or only the colour
                             profile (with the orientation set to upright)
    --reencode               always decode and encode a JPEG again; by default a
                             JPEG that is only turned by quarter turns, mirrored
                             and cut on whole blocks, saved as JPEG, is
                             rearranged without any loss
    -r, --recursive          a FOLDER also gives the images of its subfolders (a
                             FOLDER always gives the images directly inside it);
                             with --output-folder each result keeps its place
                             below FOLDER, subfolders made as needed. The output
                             folder is never read. A subfolder that cannot be read
                             is named on standard error (exit status 1); a link to
                             a folder is not followed, and named there too
    --name PATTERN           the name of each result in --output-folder, before
                             its extension: {name} the source's name (default),
                             {ext} its extension, {n} the file's place in the run
                             as planned ({n:3} zero-padded to 3; a file that
                             fails leaves a gap), {width} {height} the result's
                             size, {date} the capture date (YYYY-MM-DD, from EXIF;
                             else the file's date). "/" is refused. The result
                             keeps an extension of its format whatever the
                             pattern
    --trash                  move every file a result replaces to the Trash (the
                             freedesktop Trash, restorable from the desktop): the
                             originals when overwriting, and any other file
                             replaced (with --existing replace, or earlier results
                             in the output folder), in both modes. A file whose
                             replaced file cannot go to the Trash fails and is
                             left as it was. The counts are printed at the end
    --dry-run                print the plan and touch nothing: one line per file,
                             ROUTE<TAB>SOURCE<TAB>TARGET<TAB>REPLACED<TAB>REASON,
                             ROUTE being lossless, encode, copy, untouched or
                             refused; REPLACED what is replaced at TARGET and
                             whether it goes to the Trash ("-" for nothing);
                             REASON why a file is refused. Exits as the run
                             would
    --files-from LIST        also take the files named in LIST, one path a line
                             (after the FILEs of the command line); "-" reads
                             standard input
    -0, --null-input         the paths in LIST end with NUL instead, as
                             find -print0 writes them
    -j, --jobs N             files under way at once (1 to 1000; default: as
                             many as help, at most 3): while one file is
                             processed, the next is read and the one before is
                             written. 1 does one file after the other. Results,
                             messages and their order are the same either way
    -z, --null               end each result record with NUL instead of a newline
                             and print its path unchanged, for scripts that split
                             records at NUL
    --help                   show this text
    --version                show the version

OUTPUT
    One line per file on standard output: "OK<TAB>path" or "Error<TAB>path".
    Messages such as "Load file error : ..." go to standard error, where the progress
    is also shown when it is a terminal.

    So that no file name can forge a line or reach the terminal as a command, control
    characters in paths and messages are shown escaped: a newline as \n, a tab as \t,
    a carriage return as \r, other control characters and DEL as \xHH (escape is
    \x1b), and a backslash as \\. With -z the records on standard output carry the
    path unchanged instead and end with NUL; standard error stays escaped.

    Ctrl+C stops before the next file; the file under way is finished and written
    completely. A second Ctrl+C, SIGTERM or SIGHUP stops at once, leaving no
    half-written file and no temporary file, and every original either in its place
    or replaced by its complete result (and in the Trash with --trash).

EXIT STATUS
    0 every file is OK; 1 some file failed, or a folder could not be read; 2 the
    command line was refused, the output folder is missing or not writable, or the run
    would replace its own sources in the output folder (nothing was touched); 130
    stopped by Ctrl+C; 128 + the signal's number after SIGTERM or SIGHUP.

EXAMPLES
    quillmar-batch --rotate 90 --width 50% *.jpg
    quillmar-batch --long-edge 1920 --shrink-only --output-folder web *.jpg
    find photos -name '*.jpg' -print0 |
        quillmar-batch --width 50% --output-folder small --files-from - -0
    quillmar-batch --cut-top 10% --cut-bottom 10% --output-folder out scans/*.tif
    quillmar-batch -r --width 50% --name '{date}-{n:3}' --output-folder web photos
)";
}
