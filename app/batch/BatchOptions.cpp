/*
 * Turns the batch command line into BatchOptions, and writes its help text and shell completions,
 * all from two tables: the settings options of SettingsSchema, which set fields of
 * ProcessingSettings, and ProgramOptions, which set the rest of BatchOptions. ParseBatchOptions
 * first loads a --preset wherever it stands. It then reads each argument through a Reading, which
 * holds the position and what later checks need, and passes it to ApplySettingOption or to a
 * program option's apply. Once every argument is read, it fills in the quality and refuses
 * conflicting sizing, settings that would fail every file, and a missing list of files.
 * CheckOutputFolder looks at the file system and is called apart from the parse.
 */
#include "BatchOptions.h"

#include "image/FormatTable.h"
#include "processing/Export.h"
#include "processing/Stage.h"
#include "settings/InputValidation.h"
#include "settings/Presets.h"
#include "settings/SettingsSchema.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using InputValidation::Verdict;
using SettingsSchema::OptionKind;
using SettingsSchema::Row;

// The argument being read: its name, a value given with "=", and the arguments after it.
struct Reading {
    const std::vector<std::string>& arguments;
    BatchOptions* options;
    std::string* error;
    // Index of the argument being read; TakeValue moves it onto the value it takes, so the main
    // loop's ++ steps past that value.
    size_t n = 0;
    // The option's name with any "=value" cut off; every message is prefixed with it.
    std::string argument{};
    std::string value{};
    bool hasInlineValue = false;
    // --quality N belongs to the format chosen, wherever --format stands.
    int givenQuality = 0;
    // The sizing options given (--width, --height, --long-edge, --short-edge, --fit).
    std::vector<std::string> sizeOptions{};
    // The flags set by a switch and by an angle's sign, with the option that set each: the
    // two would each turn the other way, and meaning "both" is a guess no one should rely on.
    std::vector<std::pair<const Row*, std::string>> flagsBySwitch{};
    std::vector<std::pair<const Row*, std::string>> flagsBySign{};

    // An inline value wins even when empty ("--preset=" gives ""); otherwise the next argument is
    // taken whatever it looks like, so "--preset --width" takes "--width" as the name.
    bool TakeValue(std::string* out) {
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
    }
    // "--width 50 %": a lone unit right after the number belongs to it (and "50 %" given
    // as one argument is the same, the space taken off with the unit).
    bool TakeValueWithUnit(std::string* out) {
        if (!TakeValue(out)) {
            return false;
        }
        // Joined only when the value is all digits: "--width 50 %" gives "50%", while in "--width
        // 50.5 %" the "%" is left to be read as a file.
        if (n + 1 < arguments.size() && (arguments[n + 1] == "%" || arguments[n + 1] == "px") &&
            !out->empty() && out->find_first_not_of("0123456789") == std::string::npos) {
            *out += arguments[++n];
        }
        return true;
    }
    bool NoValue() {
        // A switch given "=..." is refused, even "=1".
        if (hasInlineValue) {
            *error = argument + ": takes no value";
            return false;
        }
        return true;
    }
    // Always returns false, so callers can return its result directly.
    bool Refuse(const std::string& message) {
        *error = argument + ": " + message;
        return false;
    }
};

const Row& RowOf(const char* key) {
    // The key must name a row of the schema, since Find's result is dereferenced as it is.
    return *SettingsSchema::Find(key);
}

std::string Lower(std::string_view text) {
    // Only ASCII letters are lowered; other bytes, those of UTF-8 included, stay as they are.
    std::string lower(text);
    for (char& c : lower) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower;
}

// The name of the writable format `text` names by its name or one of its extensions, in
// any case, as the row's words write it ("jpg", "JPEG" -> "jpeg"); empty for none.
std::string FormatWordOf(const std::string& text) {
    const std::string typed = Lower(text);
    for (const ImageFormat& format : FormatTable::Formats()) {
        // The table's unused extensions are empty: an empty word names nothing.
        if (!format.Writable() || typed.empty()) {
            continue;
        }
        const std::string name = Lower(format.description);
        const auto& extensions = format.extensions;
        // The first writable format in table order whose lowered description, or one of whose
        // extensions, equals the lowered text wins. The description is what is returned, so "JPG"
        // and "jpeg" give the same word.
        if (typed == name ||
            std::find(extensions.begin(), extensions.end(), typed) != extensions.end()) {
            return name;
        }
    }
    return {};
}

// A flag set by an option's switch and by an angle's sign both: refused, naming the two.
bool RefuseTwoDirections(const Row& flag, Reading* r) {
    // Called after each entry is added to either list, so whichever of the two comes second on the
    // command line is refused, and the message names both.
    for (const auto& [bySwitch, switchName] : r->flagsBySwitch) {
        for (const auto& [bySign, signName] : r->flagsBySign) {
            if (bySwitch == &flag && bySign == &flag) {
                *r->error = signName + ", " + switchName +
                            ": a negative angle already turns counter-clockwise; give one "
                            "of the two";
                return false;
            }
        }
    }
    return true;
}

// The message for a number the form's rules refused or that is below the least the
// command line takes.
std::string NumberMessage(Verdict verdict, int least, int bound) {
    // A value that passed the rules but is under `least` still gets the range message.
    return verdict == Verdict::NotDigits ? InputValidation::kPleaseInputDigits
                                         : InputValidation::RangeMessage(least, bound);
}

// A size by pixels only, from `least` to the row's bound ("N" or "Npx").
bool PixelSize(std::string text, int least, int bound, int* value, std::string* message) {
    // Once TakeUnit has taken the unit off `text`, a percentage is refused; pixels, with or
    // without "px", go on to the number check.
    if (InputValidation::TakeUnit(&text) == InputValidation::Unit::Percent) {
        *message = "by pixels only (a plain number)";
        return false;
    }
    const Verdict verdict = InputValidation::CheckValueText(text, bound, value);
    if (verdict != Verdict::Accepted || *value < least) {
        *message = NumberMessage(verdict, least, bound);
        return false;
    }
    return true;
}

// "N" and "Npx" count pixels, "N%" a percentage; the value's switch is turned on.
bool ApplyValueWithUnit(const SettingsSchema::Option& option, const Row& row, std::string text,
                        Reading* r) {
    const bool percent = InputValidation::TakeUnit(&text) == InputValidation::Unit::Percent;
    // The bound follows the unit: "50%" is checked against row.percentMost, and "800" or "800px"
    // against row.most.
    const int bound = percent ? row.percentMost : row.most;
    const int least = option.Least(row);
    int value = 0;
    const Verdict verdict = InputValidation::CheckValueText(text, bound, &value);
    if (verdict != Verdict::Accepted || value < least) {
        return r->Refuse(NumberMessage(verdict, least, bound));
    }
    ProcessingSettings& s = r->options->settings;
    // Nothing is set until the number has passed, so a refused value leaves the settings as they
    // were; the unit row takes 0 for percent and 1 for pixels.
    RowOf(row.switchKey).SetNumber(&s, 1);
    RowOf(row.unitKey).SetNumber(&s, percent ? 0 : 1);
    row.SetNumber(&s, value);
    return true;
}

// Sets the settings as a setting's option says; false with `error` set when its value is
// refused.
bool ApplySettingOption(const SettingsSchema::Option& option, Reading* r) {
    const Row& row = RowOf(option.rowKey);
    ProcessingSettings& s = r->options->settings;
    std::string text;
    switch (option.kind) {
    case OptionKind::Switch:
        if (!r->NoValue()) {
            return false;
        }
        // A switch writes the fixed number the option carries, and turns on the row's own switch
        // when it has one.
        row.SetNumber(&s, option.sets);
        if (row.switchKey != nullptr) {
            RowOf(row.switchKey).SetNumber(&s, 1);
        }
        // Recorded before the check, so that a negative angle given later can find it.
        r->flagsBySwitch.emplace_back(&row, r->argument);
        return RefuseTwoDirections(row, r);
    case OptionKind::Words:
    case OptionKind::FormatName: {
        if (!r->TakeValue(&text)) {
            return false;
        }
        // A format name is first turned into the table's word for it, so an extension such as
        // "jpg" matches too; an unknown name gives an empty text.
        const std::string typed =
            option.kind == OptionKind::FormatName ? FormatWordOf(text) : Lower(text);
        const std::vector<std::string> words = SettingsSchema::OptionWords(option);
        std::string list;
        for (size_t k = 0; k < words.size(); ++k) {
            if (typed == Lower(words[k])) {
                // Without explicit numbers, the k-th word stands for firstWord + k: with firstWord
                // 0, the third word sets 2.
                row.SetNumber(&s, option.words.empty() ? option.firstWord + int(k)
                                                       : option.words[k].second);
                return true;
            }
            // The list grows only past words that did not match, so on a refusal it names every
            // word.
            list += (list.empty() ? "" : ", ") + words[k];
        }
        return r->Refuse("give one of " + list);
    }
    case OptionKind::Angle: {
        if (!r->TakeValue(&text)) {
            return false;
        }
        // "-90" is 90 the other way; the number itself is checked as the form checks it.
        const bool otherWay = !text.empty() && text[0] == '-' && option.secondKey != nullptr;
        if (otherWay) {
            text.erase(0, 1);
        }
        float angle = 0;
        // A lone "-" has no number left after the sign and is refused as not digits.
        const Verdict verdict = otherWay && text.empty()
                                    ? Verdict::NotDigits
                                    : InputValidation::CheckAngleText(text, &angle);
        if (verdict != Verdict::Accepted) {
            return r->Refuse(verdict == Verdict::NotDigits ? InputValidation::kPleaseInputDigits
                                                           : InputValidation::kAngleRange);
        }
        RowOf(row.switchKey).SetNumber(&s, 1);
        s.*row.floatMember = angle;
        if (otherWay) {
            const Row& direction = RowOf(option.secondKey);
            direction.SetNumber(&s, 0);
            // Recorded as the user wrote it, such as "--rotate -90", for the message of
            // RefuseTwoDirections.
            r->flagsBySign.emplace_back(&direction, r->argument + " -" + text);
            return RefuseTwoDirections(direction, r);
        }
        // A later angle replaces an earlier one, its sign included.
        if (option.secondKey != nullptr) {
            const Row* direction = &RowOf(option.secondKey);
            auto& bySign = r->flagsBySign;
            const auto before = bySign.size();
            std::erase_if(bySign, [&](const auto& set) { return set.first == direction; });
            if (bySign.size() != before) {
                direction->SetNumber(&s, 1);
            }
        }
        return true;
    }
    case OptionKind::ValueWithUnit:
        if (!r->TakeValueWithUnit(&text)) {
            return false;
        }
        // Only resize values count as a way of sizing for the one-way check after the loop.
        if (row.group == SettingsSchema::Group::Resize) {
            r->sizeOptions.push_back(r->argument);
        }
        return ApplyValueWithUnit(option, row, text, r);
    case OptionKind::Edge: {
        int edge = 0;
        std::string message;
        if (!r->TakeValueWithUnit(&text)) {
            return false;
        }
        // An edge is given in pixels only; its mode row takes the option's number, which selects
        // the sizing mode.
        if (!PixelSize(text, option.Least(row), row.most, &edge, &message)) {
            return r->Refuse(message);
        }
        r->sizeOptions.push_back(r->argument);
        RowOf(option.modeKey).SetNumber(&s, option.sets);
        row.SetNumber(&s, edge);
        return true;
    }
    case OptionKind::Box: {
        if (!r->TakeValue(&text)) {
            return false;
        }
        // Split at the first x or X: "1920x1080" gives "1920" and "1080", each checked against its
        // own row's least and most.
        const size_t x = text.find_first_of("xX");
        if (x == std::string::npos) {
            return r->Refuse("give the box as WIDTHxHEIGHT, such as 1920x1080");
        }
        const Row& heightRow = RowOf(option.secondKey);
        int boxWidth = 0;
        int boxHeight = 0;
        std::string message;
        if (!PixelSize(text.substr(0, x), option.Least(row), row.most, &boxWidth, &message) ||
            !PixelSize(text.substr(x + 1), option.Least(heightRow), heightRow.most, &boxHeight,
                       &message)) {
            return r->Refuse(message);
        }
        r->sizeOptions.push_back(r->argument);
        RowOf(option.modeKey).SetNumber(&s, option.sets);
        row.SetNumber(&s, boxWidth);
        heightRow.SetNumber(&s, boxHeight);
        return true;
    }
    case OptionKind::Quality: {
        if (!r->TakeValue(&text)) {
            return false;
        }
        const Row& fromSource = RowOf(option.secondKey);
        // "source" turns quality-from-source on and leaves givenQuality as it was; a number given
        // afterwards turns it off again.
        if (text == "source") {
            fromSource.SetNumber(&s, 1);
            return true;
        }
        int quality = 0;
        const Verdict verdict = InputValidation::CheckValueText(text, row.most, &quality);
        if (verdict != Verdict::Accepted || quality < option.Least(row)) {
            return r->Refuse(NumberMessage(verdict, option.Least(row), row.most));
        }
        // Set once every option is read, into the quality of the format chosen.
        r->givenQuality = quality;
        fromSource.SetNumber(&s, 0);
        return true;
    }
    case OptionKind::Text: {
        if (!r->TakeValue(&text)) {
            return false;
        }
        // The option's own check runs before the row's; the first non-empty message refuses the
        // text, and a null check is skipped.
        for (auto* refuse : {option.refuse, row.refuse}) {
            if (refuse != nullptr) {
                if (const std::string refused = refuse(text); !refused.empty()) {
                    return r->Refuse(refused);
                }
            }
        }
        // Stored through the pointer to the string member that the row names.
        s.*row.stringMember = text;
        return true;
    }
    }
    // Reached only for a kind the switch above does not name.
    return false;
}

// The program's own options, which set no field of the settings (or, as --output-folder,
// more than a field's value): each declared once, with its help and where --help lists it.
struct ProgramOption {
    const char* name;
    const char* alias; // the short form, or null
    const char* valueName;
    // The kind of value that shell completion offers after the option.
    CompletedValue value;
    // --help lists the option after this one (a setting's or a program's option); null: after
    // the option before it in this table.
    const char* after;
    // Lines separated by newlines; OptionsHelp puts each line in the help column, and the first
    // beside the heading where it fits.
    const char* help;
    // Reads the option (and its value); false with `error` set when refused.
    bool (*apply)(Reading* r);
    // The parse ends here with this outcome (--help, --version).
    std::optional<ParseOutcome> ends = std::nullopt;
};

const std::vector<ProgramOption>& ProgramOptions() {
    // Built once on first use. The order matters: FindProgramOption takes the first match, and an
    // option whose `after` is null follows the one before it in --help.
    static const std::vector<ProgramOption> options = {
        {"--preset", nullptr, "NAME", CompletedValue::Free, "--shrink-only",
         "start from the settings of preset NAME (saved from the\n"
         "window's Presets menu or with --save-preset); the\n"
         "other options given change them",
         [](Reading* r) {
             std::string name;
             return r->TakeValue(&name); // applied before the other options
         }},
        {"--save-preset", nullptr, "NAME", CompletedValue::Free, nullptr,
         "write the settings the other options give (on top of\n"
         "--preset, if given) as preset NAME, and exit\n"
         "A preset holds what is done to the picture, how it\n"
         "is saved and how results are named (--name), never\n"
         "where results go: overwriting or --output-folder,\n"
         "--trash and --existing are given each time",
         [](Reading* r) {
             std::string* error = r->error;
             // TakeValue's message already starts with the option name, but ValidName's may not,
             // so the prefix is added only where it is missing.
             if (!r->TakeValue(&r->options->savePreset) ||
                 !Presets::ValidName(r->options->savePreset, error)) {
                 if (!error->empty() && error->rfind("--save-preset", 0) != 0) {
                     *error = "--save-preset: " + *error;
                 }
                 return false;
             }
             return true;
         }},
        {"--output-folder", nullptr, "DIR", CompletedValue::Folder, "--smooth",
         "write each result into DIR under its source name\n"
         "(default: overwrite each source); DIR must exist and\n"
         "be writable. Without any operation, --output-folder\n"
         "or a way of saving other than the default is\n"
         "required (the files would only be saved again). A run\n"
         "whose results would replace their own sources in DIR\n"
         "(DIR is their folder and the names stay) is refused\n"
         "before any file (exit 2)",
         [](Reading* r) {
             std::string folder;
             if (!r->TakeValue(&folder)) {
                 return false;
             }
             if (folder.empty()) {
                 return r->Refuse("the folder is empty");
             }
             // Overwriting is turned off here; whether the folder exists is left to
             // CheckOutputFolder.
             r->options->settings.overwriteOriginal = 0;
             r->options->settings.exportFolder = folder;
             return true;
         }},
        {"--recursive", "-r", "", CompletedValue::None, "--reencode",
         "a FOLDER also gives the images of its subfolders (a\n"
         "FOLDER always gives the images directly inside it);\n"
         "with --output-folder each result keeps its place\n"
         "below FOLDER, subfolders made as needed. The output\n"
         "folder is never read. A subfolder that cannot be read\n"
         "is named on standard error (exit status 1); a link to\n"
         "a folder is not followed, and named there too",
         [](Reading* r) {
             // The flag is set before NoValue, but a refused "=value" ends the parse with an error
             // anyway.
             r->options->recursive = true;
             return r->NoValue();
         }},
        {"--dry-run", nullptr, "", CompletedValue::None, "--trash",
         "print the plan and touch nothing: one line per file,\n"
         "ROUTE<TAB>SOURCE<TAB>TARGET<TAB>REPLACED<TAB>REASON,\n"
         "ROUTE being lossless, encode, copy, untouched or\n"
         "refused; REPLACED what is replaced at TARGET and\n"
         "whether it goes to the Trash (\"-\" for nothing);\n"
         "REASON why a file is refused. Exits as the run\n"
         "would",
         [](Reading* r) {
             r->options->dryRun = true;
             return r->NoValue();
         }},
        {"--files-from", nullptr, "LIST", CompletedValue::File, nullptr,
         "also take the files named in LIST, one path a line\n"
         "(after the FILEs of the command line); \"-\" reads\n"
         "standard input",
         [](Reading* r) {
             if (!r->TakeValue(&r->options->filesFrom)) {
                 return false;
             }
             if (r->options->filesFrom.empty()) {
                 return r->Refuse("the file name is empty");
             }
             return true;
         }},
        {"--null-input", "-0", "", CompletedValue::None, nullptr,
         "the paths in LIST end with NUL instead, as\n"
         "find -print0 writes them",
         [](Reading* r) {
             r->options->filesFromNul = true;
             return r->NoValue();
         }},
        {"--jobs", "-j", "N", CompletedValue::Free, nullptr,
         "files under way at once (1 to 1000; default: as\n"
         "many as help, at most 3): while one file is\n"
         "processed, the next is read and the one before is\n"
         "written. 1 does one file after the other. Results,\n"
         "messages and their order are the same either way",
         [](Reading* r) {
             std::string text;
             if (!r->TakeValue(&text)) {
                 return false;
             }
             int jobs = 0;
             // Only 1 to 1000 is accepted; 0 and text that is not a number get the same message.
             if (InputValidation::CheckValueText(text, 1000, &jobs) != Verdict::Accepted ||
                 jobs < 1) {
                 return r->Refuse("give a number of files from 1 to 1000");
             }
             r->options->jobs = jobs;
             return true;
         }},
        {"--null", "-z", "", CompletedValue::None, nullptr,
         "end each result record with NUL instead of a newline\n"
         "and print its path unchanged, for scripts that split\n"
         "records at NUL",
         [](Reading* r) {
             r->options->nullRecords = true;
             return r->NoValue();
         }},
        {"--help", "-h", "", CompletedValue::None, nullptr, "show this text",
         [](Reading*) { return true; }, ParseOutcome::Help},
        {"--version", nullptr, "", CompletedValue::None, nullptr, "show the version",
         [](Reading*) { return true; }, ParseOutcome::Version},
    };
    return options;
}

const ProgramOption* FindProgramOption(const std::string& name) {
    // Matched by full name or by alias, so "-j" finds --jobs; any "=value" has already been cut
    // off.
    for (const ProgramOption& option : ProgramOptions()) {
        if (name == option.name || (option.alias != nullptr && name == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

// Settings that would fail every file are refused before any file, with the check the
// presets use; the fault is named by the options that set it.
bool RefuseWhatFailsEveryFile(const ProcessingSettings& s, std::string* error) {
    const InputValidation::Refusal refusal = InputValidation::WouldFailEveryFile(s);
    // An empty field list means no file would fail because of the settings.
    if (refusal.fields.empty()) {
        return true;
    }
    std::string names;
    for (const std::string& field : refusal.fields) {
        // Named by the option of the sizing mode in force that sets the field, else by the
        // option that sets it with its unit.
        const SettingsSchema::Option* setBy = nullptr;
        for (const SettingsSchema::Option& option : SettingsSchema::Options()) {
            // An option counts when the field is its row or its second row, such as the height of
            // a box.
            const bool sets = field == option.rowKey ||
                              (option.secondKey != nullptr && field == option.secondKey);
            if (!sets) {
                continue;
            }
            // An option tied to a sizing mode names the field only when that mode is in force, and
            // then ends the search. Otherwise the first value-with-unit option is kept, and a
            // matching mode option found later still replaces it.
            if (option.modeKey != nullptr) {
                if (RowOf(option.modeKey).Number(s) == option.sets) {
                    setBy = &option;
                    break;
                }
            } else if (setBy == nullptr && option.kind == OptionKind::ValueWithUnit) {
                setBy = &option;
            }
        }
        // A field that no option sets is named by its own key.
        names += (names.empty() ? "" : ", ") + (setBy != nullptr ? setBy->name : field);
    }
    *error = names + ": " + refusal.message;
    return false;
}

} // namespace

ParseOutcome ParseBatchOptions(const std::vector<std::string>& arguments, BatchOptions* options,
                               std::string* error) {
    ProcessingSettings& settings = options->settings;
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
    Reading r{arguments, options, error};
    bool onlyFiles = false;
    for (; r.n < arguments.size(); ++r.n) {
        std::string argument = arguments[r.n];
        // Files may stand anywhere among the options: a lone "-" and every argument not starting
        // with "-" is a file, and after "--" every argument is.
        if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
            options->files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        // "--option=value" is the same as "--option value".
        r.value.clear();
        r.hasInlineValue = false;
        // Split at the first "=", so "--preset=a=b" gives the value "a=b".
        if (const size_t equals = argument.find('='); equals != std::string::npos) {
            r.value = argument.substr(equals + 1);
            argument.resize(equals);
            r.hasInlineValue = true;
        }
        r.argument = argument;
        // Setting options are looked up first, so a name that is in both tables is read as a
        // setting.
        if (const SettingsSchema::Option* option = SettingsSchema::FindOption(argument)) {
            if (!ApplySettingOption(*option, &r)) {
                return ParseOutcome::Error;
            }
        } else if (const ProgramOption* own = FindProgramOption(argument)) {
            // --help and --version end the parse as soon as they are read. Options before them are
            // applied and checked and those after are not, so "--bogus --help" is an error while
            // "--help --bogus" shows the help; a preset that fails to load is refused even then,
            // by the first pass.
            if (own->ends) {
                return *own->ends;
            }
            if (!own->apply(&r)) {
                return ParseOutcome::Error;
            }
        } else {
            *error = "unknown option " + argument;
            return ParseOutcome::Error;
        }
    }
    if (r.givenQuality != 0) {
        // Applied after every option, so "--quality 80 --format png" and "--format png --quality
        // 80" both set the quality of the format finally chosen.
        SettingsSchema::ChosenQuality(settings).SetNumber(&settings, r.givenQuality);
    }
    // One sizing rule at a time: a mode uses both value fields of its own, and --width with
    // --height is the one pair that goes together.
    if (settings.resizeMode != 0 && r.sizeOptions.size() > 1) {
        *error = r.sizeOptions[0] + ", " + r.sizeOptions[1] + ": give one way of sizing";
        return ParseOutcome::Error;
    }
    // Checked after the quality and the sizing are settled, so the settings it sees are the final
    // ones.
    if (!RefuseWhatFailsEveryFile(settings, error)) {
        return ParseOutcome::Error;
    }
    // Saving a preset needs no files, so it returns before the file checks.
    if (!options->savePreset.empty()) {
        // What the preset file leaves out (where results go) is Presets::Save's to decide.
        return ParseOutcome::SavePreset;
    }
    // Only whether some source of files was named is checked here, not whether a list holds any
    // path.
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
    // When sources are overwritten, there is no output folder to check.
    if (settings.overwriteOriginal) {
        return true;
    }
    const std::string& folder = settings.exportFolder;
    struct stat st {};
    // stat follows links, so a link to a folder counts as that folder.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "--output-folder: no such folder: " + folder;
        return false;
    }
    // Both write and search permission are needed, since results are created inside the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *error = "--output-folder: cannot write into " + folder;
        return false;
    }
    return true;
}

namespace {

// The words --format takes, as the format table names the formats results can be written
// in (the settings' words for them are checked against these by the tests).
std::vector<std::string> WritableFormatWords() {
    std::vector<std::string> words;
    for (const ImageFormat& format : FormatTable::Formats()) {
        if (format.Writable()) {
            words.push_back(Lower(format.description));
        }
    }
    return words;
}

std::vector<std::string> WordsOf(const SettingsSchema::Option& option) {
    return option.kind == OptionKind::FormatName ? WritableFormatWords()
                                                 : SettingsSchema::OptionWords(option);
}

// "a, b or c"; `last` joins the last two.
std::string JoinWords(const std::vector<std::string>& words, const std::string& separator,
                      const std::string& last) {
    // ["a","b","c"] with ", " and " or " gives "a, b or c"; a single word stays alone, and no
    // words give an empty text.
    std::string text;
    for (size_t k = 0; k < words.size(); ++k) {
        if (k > 0) {
            text += k + 1 == words.size() ? last : separator;
        }
        text += words[k];
    }
    return text;
}

void ReplaceAll(std::string* text, const std::string& marker, const std::string& value) {
    // The search resumes after the value just put in, so a value that contains the marker is not
    // replaced again.
    for (size_t at = text->find(marker); at != std::string::npos;
         at = text->find(marker, at + value.size())) {
        text->replace(at, marker.size(), value);
    }
}

// The lines of a text, a line longer than `width` wrapped at its spaces.
std::string Wrapped(const std::string& line, size_t width) {
    std::string text;
    std::string rest = line;
    while (rest.size() > width) {
        // Cut at the last space at or before `width`; a first word longer than the width has no
        // such space, and the rest is left as one long line.
        const size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut == 0) {
            break;
        }
        text += rest.substr(0, cut) + "\n";
        rest.erase(0, cut + 1);
    }
    return text + rest;
}

// The width of the options' texts in --help: to an 80-column terminal.
constexpr size_t kHelpIndent = 4;
constexpr size_t kHelpColumn = 29;
// This leaves 51 columns of text after the 29 taken by the heading.
constexpr size_t kHelpWidth = 80 - kHelpColumn;

// A setting option's help with its places filled from its row: bounds and defaults are
// never written twice. The lines are the option's own; only a line that takes a list of
// words, whose length the lists decide, is wrapped.
std::string FilledHelp(const SettingsSchema::Option& option, const std::string& help) {
    const Row& row = RowOf(option.rowKey);
    std::vector<std::string> readOnly;
    for (const ImageFormat& format : FormatTable::Formats()) {
        if (!format.Writable()) {
            readOnly.emplace_back(format.description);
        }
    }
    std::string filled;
    size_t start = 0;
    // The <= makes a help ending with a newline, or an empty help, still yield its last, empty
    // line.
    while (start <= help.size()) {
        const size_t end = std::min(help.find('\n', start), help.size());
        std::string text = help.substr(start, end - start);
        // Tested before the markers are replaced, since replacing them removes the text it looks
        // for.
        const bool takesList = text.find("{words}") != std::string::npos ||
                               text.find("{read-only}") != std::string::npos;
        ReplaceAll(&text, "{least}", std::to_string(option.Least(row)));
        ReplaceAll(&text, "{most}", std::to_string(row.most));
        ReplaceAll(&text, "{percent}", std::to_string(row.percentMost));
        ReplaceAll(&text, "{default}", row.DefaultText());
        // {default:KEY} gives the default of another row; an unknown key leaves nothing in its
        // place.
        for (size_t at = text.find("{default:"); at != std::string::npos;
             at = text.find("{default:", at)) {
            const size_t close = text.find('}', at);
            const Row* named = SettingsSchema::Find(text.substr(at + 9, close - at - 9));
            text.replace(at, close - at + 1, named != nullptr ? named->DefaultText() : "");
        }
        ReplaceAll(&text, "{words}", JoinWords(WordsOf(option), ", ", " or "));
        ReplaceAll(&text, "{read-only}", JoinWords(readOnly, ", ", " and "));
        if (start > 0) {
            filled += '\n';
        }
        // Only list lines are wrapped; the other lines keep the breaks the option's help was
        // written with.
        filled += takesList ? Wrapped(text, kHelpWidth) : text;
        start = end + 1;
    }
    return filled;
}

// One entry of --help's option list.
struct HelpEntry {
    std::string heading; // "--width N | N%"
    std::string help;
    std::string note;
    // The option's name, which program options use to place themselves after it.
    const char* name;
};

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty text gives one empty line, so lines[0] exists for every entry, as OptionsHelp
    // needs.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<HelpEntry> HelpEntries() {
    std::vector<HelpEntry> entries;
    for (const SettingsSchema::Option& option : SettingsSchema::Options()) {
        // Options marked sharesHelpLine join the previous heading, as "--a, --b", and share its
        // help.
        if (option.sharesHelpLine && !entries.empty()) {
            entries.back().heading += std::string(", ") + option.name;
            continue;
        }
        std::string heading = option.name;
        if (option.valueName[0] != '\0') {
            std::string value = option.valueName;
            ReplaceAll(&value, "{words}", JoinWords(WordsOf(option), " | ", " | "));
            heading += " " + value;
        }
        entries.push_back({heading, FilledHelp(option, option.help),
                           option.note != nullptr ? option.note : "", option.name});
    }
    // The program's own options, each where it belongs beside the settings' options.
    const char* previous = nullptr;
    for (const ProgramOption& option : ProgramOptions()) {
        // The option goes after the last entry of that name, or to the end when there is none.
        // "--save-preset" has no `after`, so it follows "--preset", which itself goes after
        // "--shrink-only".
        const char* after = option.after != nullptr ? option.after : previous;
        auto at = entries.end();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (after != nullptr && std::string_view(entry->name) == after) {
                at = entry + 1;
            }
        }
        std::string heading = option.alias != nullptr
                                  ? std::string(option.alias) + ", " + option.name
                                  : std::string(option.name);
        if (option.valueName[0] != '\0') {
            heading += std::string(" ") + option.valueName;
        }
        entries.insert(at, {heading, option.help, "", option.name});
        // A program option placed by its own `after` still becomes the anchor for the next option
        // that has none.
        previous = option.name;
    }
    return entries;
}

std::string OptionsHelp() {
    const std::string indent(kHelpIndent, ' ');
    const std::string column(kHelpColumn, ' ');
    std::string text;
    for (const HelpEntry& entry : HelpEntries()) {
        if (!entry.note.empty()) {
            for (const std::string& line : Lines(entry.note)) {
                text += indent + line + "\n";
            }
        }
        const std::vector<std::string> lines = Lines(entry.help);
        size_t first = 0;
        // The heading shares its line with the first help line when two spaces are left before the
        // column, that is, up to 23 characters: "--width N | N%" (14) is padded with 11 spaces.
        if (entry.heading.size() + 2 <= kHelpColumn - kHelpIndent) {
            text += indent + entry.heading +
                    std::string(kHelpColumn - kHelpIndent - entry.heading.size(), ' ') + lines[0] +
                    "\n";
            first = 1;
        } else {
            text += indent + entry.heading + "\n";
        }
        for (size_t k = first; k < lines.size(); ++k) {
            text += column + lines[k] + "\n";
        }
    }
    return text;
}

} // namespace

std::vector<OptionCompletion> BatchOptionCompletions() {
    std::vector<OptionCompletion> completions;
    for (const SettingsSchema::Option& option : SettingsSchema::Options()) {
        // Every setting option starts as a free value offering its words; the kinds below narrow
        // this.
        OptionCompletion completion{{option.name}, CompletedValue::Free, WordsOf(option)};
        if (option.kind == OptionKind::Switch) {
            completion.value = CompletedValue::None;
        } else if (option.kind == OptionKind::Words || option.kind == OptionKind::FormatName) {
            completion.value = CompletedValue::Words;
        } else if (option.kind == OptionKind::Quality) {
            // Quality offers only the word "source"; numbers are typed freely.
            completion.value = CompletedValue::Words;
            completion.words = {"source"};
        }
        completions.push_back(std::move(completion));
    }
    for (const ProgramOption& option : ProgramOptions()) {
        // A program option's completion has no words; its alias is added as a second name.
        OptionCompletion completion{{option.name}, option.value, {}};
        if (option.alias != nullptr) {
            completion.names.emplace_back(option.alias);
        }
        completions.push_back(std::move(completion));
    }
    return completions;
}

std::string BatchHelpText() {
    // The text is fixed except for the format list from FormatTable and the options from
    // OptionsHelp, so bounds, defaults and words come from the tables.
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
)" + OptionsHelp() +
           R"(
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
