/*
 * Turns a ProcessingSettings record into "name = value" lines and back by walking the schema's
 * rows, so this file holds no field of its own. Write takes each row's text in the rows' order.
 * Read sends each line through SetField, which works on a copy, so a refused line leaves the
 * record as it was. Once every line is read, KeepUnitBounds checks the value/unit pairs, because a
 * unit flag may come after its value. In Preset scope, rows marked as placement are left out in
 * both directions.
 */
#include "SettingsText.h"

#include "InputValidation.h"
#include "SettingsSchema.h"
#include "text/TextCatalogue.h"

#include <sstream>

namespace SettingsText {

namespace {

using S = ProcessingSettings;
using SettingsSchema::Row;
using SettingsSchema::Rows;

// Null for a name that has no row; Read uses this to choose between "unknown setting" and "cannot
// take".
const Row* Find(const std::string& name) {
    return SettingsSchema::Find(name);
}

// Strips spaces, tabs and carriage returns from both ends, so lines ending in CR LF read the same
// as LF ones; a blank line gives "". Example: "  a = 1\r" gives "a = 1".
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    // The length runs from the first kept character to the last one, inclusive.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A percentage beyond its unit's bound (say 5000 % after the unit flag was read as percent)
// is not a value the form would take: that field goes back to what it was. A sizing mode
// counts the sizes in pixels whatever their unit flags say, as the form does.
// `field`: the name of the field named in `problem`.
void KeepUnitBounds(const S& before, S* s, std::string* problem, std::string* field) {
    // Runs once after every line is read. A value that fit the bound while its flag still said
    // pixels can be over the bound once a later line sets percent.
    for (const Row& value : Rows()) {
        if (value.unitKey == nullptr) {
            continue;
        }
        const int bound = value.UnitBound(*s);
        if (value.Number(*s) > bound) {
            // The unit flag goes back before its value, so the pair returns together; putting back
            // only the value could leave a pixel count marked as a percentage.
            SettingsSchema::Find(value.unitKey)->Copy(before, s);
            value.Copy(before, s);
            // Only the first problem is named; a line problem found earlier keeps its message, and
            // `field` then stays empty.
            if (problem != nullptr && problem->empty()) {
                *problem = FillText(TrText("SettingsText", "%1: %2"),
                                    {value.key, InputValidation::BoundMessage(bound)});
                *field = value.key;
            }
        }
    }
}

} // namespace

// False for names that have no row.
bool IsPlacement(const std::string& name) {
    const Row* row = Find(name);
    return row != nullptr && row->placement;
}

void TakePlacement(const ProcessingSettings& from, ProcessingSettings* to) {
    for (const Row& row : Rows()) {
        if (row.placement) {
            row.Copy(from, to);
        }
    }
}

// Rows() gives the order; Preset scope drops the placement rows, so Write with that scope never
// writes them.
std::vector<std::pair<std::string, std::string>> Fields(const ProcessingSettings& settings,
                                                        Scope scope) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const Row& row : Rows()) {
        if (scope == Scope::Preset && row.placement) {
            continue;
        }
        fields.emplace_back(row.key, row.Text(settings));
    }
    return fields;
}

// A refused name or value returns before the copy is committed, so `settings` changes either fully
// or not at all.
bool SetField(ProcessingSettings* settings, const std::string& name, const std::string& value) {
    const Row* row = Find(name);
    ProcessingSettings changed = *settings;
    if (row == nullptr || !row->SetText(&changed, value)) {
        return false;
    }
    *settings = std::move(changed);
    return true;
}

// Each field becomes one line, "key = text" followed by a newline, in the order Fields gives.
std::string Write(const ProcessingSettings& settings, Scope scope) {
    std::string text;
    for (const auto& [name, value] : Fields(settings, scope)) {
        text += name + " = " + value + "\n";
    }
    return text;
}

bool Read(const std::string& text, ProcessingSettings* settings, std::string* problem, Scope scope,
          ReadNotes* notes) {
    // KeepUnitBounds takes values from this snapshot when a pair must go back.
    const ProcessingSettings before = *settings;
    ReadNotes found;
    std::string first;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // The count includes blank and comment lines, so problemLine and the lines map match the
    // text's own line numbers.
    while (std::getline(lines, line)) {
        ++number;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // Only the first '=' splits the line, so a value may itself contain '='. A line with no
        // '=' takes the whole trimmed line as its name and is always a problem.
        const size_t equals = trimmed.find('=');
        const std::string name = Trimmed(trimmed.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? std::string() : Trimmed(trimmed.substr(equals + 1));
        // Needs an '=': a placement name standing alone still goes on to be reported as a problem.
        if (equals != std::string::npos && scope == Scope::Preset && IsPlacement(name)) {
            found.skippedPlacement = true;
            continue;
        }
        if (equals == std::string::npos || !SetField(settings, name, value)) {
            if (first.empty()) {
                first =
                    Find(name) == nullptr
                        ? FillText(TrText("SettingsText", "unknown setting \"%1\""), {name})
                        : FillText(TrText("SettingsText", "%1: cannot take \"%2\""), {name, value});
                // Only the first bad line is remembered; later ones are still skipped without a
                // message.
                found.problemLine = number;
            }
            continue;
        }
        // A later line for the same name overwrites this, so the map holds the last line that set
        // each field.
        found.lines[name] = number;
    }
    std::string beyondBound;
    KeepUnitBounds(before, settings, &first, &beyondBound);
    // beyondBound is set only when no line problem came first; when it is empty the lookup fails
    // and problemLine stays as it was.
    if (const auto at = found.lines.find(beyondBound); at != found.lines.end()) {
        found.problemLine = at->second; // the value's line, which went back
    }
    if (problem != nullptr) {
        *problem = first;
    }
    if (notes != nullptr) {
        *notes = std::move(found);
    }
    // True only when no line was refused and no value/unit pair had to go back.
    return first.empty();
}

} // namespace SettingsText
