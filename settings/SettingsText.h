#pragma once

#include "ProcessingSettings.h"

#include <string>
#include <utility>
#include <vector>

// Every field of ProcessingSettings once, by name, as readable text ("resize.width = 1920").
// What the window remembers between starts and what a preset holds are written and read
// through this one list, so a new setting is remembered and can be part of a preset once
// it has its line in SettingsText.cpp.
//
// Threading: pure functions.
namespace SettingsText {

// Each field's name and value, in the form's order.
std::vector<std::pair<std::string, std::string>> Fields(const ProcessingSettings& settings);

// Sets the field of that name from its text. False, with the field unchanged, for a name
// that is not a field or a value that is not one the form would take.
bool SetField(ProcessingSettings* settings, const std::string& name, const std::string& value);

// All fields, one "name = value" line each.
std::string Write(const ProcessingSettings& settings);

// Reads lines as Write writes them onto `settings`; empty lines and lines starting with "#"
// are skipped. A line that cannot be used (unknown name, bad value) leaves its field as it
// was and is named in `problem` (the first one); the others are still read. False when
// there was such a line.
bool Read(const std::string& text, ProcessingSettings* settings, std::string* problem);

} // namespace SettingsText
