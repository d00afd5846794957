#include "BatchOptions.h"

#include "image/FormatTable.h"
#include "processing/Stage.h"
#include "settings/InputValidation.h"
#include "settings/NamePattern.h"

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

// "N" counts pixels, "N%" a percentage.
bool ApplyValue(const ValueTarget& target, std::string text, ProcessingSettings* settings,
                std::string* message) {
    const bool percent = !text.empty() && text.back() == '%';
    if (percent) {
        text.pop_back();
    }
    const int bound = percent ? target.percentBound : InputValidation::kPixelBound;
    int value = 0;
    const Verdict verdict = InputValidation::CheckValueText(text, bound, &value);
    if (verdict != Verdict::Accepted) {
        *message = InputValidation::MessageFor(verdict, bound);
        return false;
    }
    settings->*target.enabled = 1;
    settings->*target.byPixel = percent ? 0 : 1;
    settings->*target.value = value;
    return true;
}

} // namespace

ParseOutcome ParseBatchOptions(const std::vector<std::string>& arguments, BatchOptions* options,
                               std::string* error) {
    ProcessingSettings& settings = options->settings;
    bool onlyFiles = false;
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
            if (!takeValue(&text)) {
                return ParseOutcome::Error;
            }
            if (!ApplyValue(found->second, text, &settings, &message)) {
                *error = argument + ": " + message;
                return ParseOutcome::Error;
            }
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
    if (options->files.empty() && options->filesFrom.empty()) {
        *error = "no file given";
        return ParseOutcome::Error;
    }
    if (options->filesFromNul && options->filesFrom.empty()) {
        *error = "-0: only with --files-from";
        return ParseOutcome::Error;
    }
    // Without an operation and without another folder each file would only be encoded
    // again over itself, losing quality for nothing: surely not what was meant.
    const bool anyOperation = AnyStageEnabled(settings);
    if (!anyOperation && settings.overwriteOriginal) {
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
           FormatTable::Descriptions(", ") + R"(), over the source or into --output-folder
    under the source's name. A failed write never damages the file that was there.

OPTIONS
    --flip-horizontal        enable the flip stage and mirror left to right
    --flip-vertical          enable the flip stage and mirror top to bottom
    --rotate DEGREES         enable the rotate stage (0 to 360, decimals allowed)
    --counter-clockwise      turn counter-clockwise (default clockwise)
    --cut-left N | N%        enable the left cut, by pixels (0..20000) or percent (0..100)
    --cut-right, --cut-top, --cut-bottom   the same for the other sides
    --width N | N%           enable the width, by pixels (0..20000) or percent (0..2000)
    --height N | N%          the same for the height
                             With only one of --width and --height the other side
                             follows, keeping the proportions.
    --smooth                 resize with a filter that averages every pixel under
                             each new one (Lanczos-3 when shrinking, a gentle cubic
                             when enlarging): no false patterns in fine detail,
                             slower than the default bilinear resize
    --output-folder DIR      write each result into DIR under its source name
                             (default: overwrite each source); DIR must exist and
                             be writable. Without any operation, --output-folder
                             is required (the files are then only re-encoded).
    -r, --recursive          a FOLDER also gives the images of its subfolders (a
                             FOLDER always gives the images directly inside it);
                             with --output-folder each result keeps its place
                             below FOLDER, subfolders made as needed
    --name PATTERN           the name of each result in --output-folder, before
                             its extension: {name} the source's name (default),
                             {ext} its extension, {n} the position in the run
                             ({n:3} zero-padded to 3), {width} {height} the
                             result's size, {date} the capture date (YYYY-MM-DD,
                             from EXIF; else the file's date). "/" is refused
    --trash                  when overwriting, move each original to the Trash
                             before its result replaces it (the freedesktop
                             Trash, restorable from the desktop); a file whose
                             original cannot be moved fails and is left as it
                             was. The count is printed at the end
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
    half-written file and no temporary file.

EXIT STATUS
    0 every file is OK; 1 some file failed; 2 the command line was refused, or the
    output folder is missing or not writable (nothing was touched); 130 stopped by
    Ctrl+C; 128 + the signal's number after SIGTERM or SIGHUP.

EXAMPLES
    quillmar-batch --rotate 90 --width 50% *.jpg
    find photos -name '*.jpg' -print0 |
        quillmar-batch --width 50% --output-folder small --files-from - -0
    quillmar-batch --cut-top 10% --cut-bottom 10% --output-folder out scans/*.tif
    quillmar-batch -r --width 50% --name '{date}-{n:3}' --output-folder web photos
)";
}
