#pragma once

#include "ProcessingSettings.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Every field of ProcessingSettings once, by name, as readable text ("resize.width = 1920").
// What the window remembers between starts and what a preset holds are written and read
// through the settings' rows (SettingsSchema.h), so a new setting is remembered and can be
// part of a preset once it has its row there.
//
// Threading: pure functions.
namespace SettingsText {

// Which fields a text holds. The window's remembered form holds them all. A preset holds
// what is done to the picture, how it is saved and how results are named, never where
// results go (the mode, the export folder, the Trash, what becomes of a file already at a
// target): a preset applied must not turn an export into an overwrite, nor take the Trash
// away, behind the user's back.
enum class Scope { Everything, Preset };

// Whether the field of that name says where results go (and so is never in a preset).
bool IsPlacement(const std::string& name);

// Copies the fields that say where results go from `from` onto `to`, the others untouched.
void TakePlacement(const ProcessingSettings& from, ProcessingSettings* to);

// Each field's name and value, in the form's order.
std::vector<std::pair<std::string, std::string>> Fields(const ProcessingSettings& settings,
                                                        Scope scope = Scope::Everything);

// Sets the field of that name from its text. False, with the field unchanged, for a name
// that is not a field or a value that is not one the form would take.
bool SetField(ProcessingSettings* settings, const std::string& name, const std::string& value);

// The fields of the scope, one "name = value" line each.
std::string Write(const ProcessingSettings& settings, Scope scope = Scope::Everything);

// What Read found besides the values.
struct ReadNotes {
    // The line (counted from 1) that last set each field, by the field's name.
    std::map<std::string, int> lines;
    // The line of the problem Read names, 0 when there is none.
    int problemLine = 0;
    // The text named fields outside the scope (where results go, in a preset); they were
    // passed over, not read.
    bool skippedPlacement = false;
};

// Reads lines as Write writes them onto `settings`; empty lines and lines starting with "#"
// are skipped, and so are the fields outside `scope`. A line that cannot be used (unknown
// name, bad value) leaves its field as it was and is named in `problem` (the first one);
// the others are still read. False when there was such a line.
bool Read(const std::string& text, ProcessingSettings* settings, std::string* problem,
          Scope scope = Scope::Everything, ReadNotes* notes = nullptr);

} // namespace SettingsText
