#pragma once

#include "ProcessingSettings.h"

#include <string>
#include <vector>

// Named sets of settings, shared by the window and quillmar-batch: one readable text file
// each (SettingsText's lines), NAME.preset in $XDG_CONFIG_HOME/quillmar/presets (by default
// ~/.config/quillmar/presets).
//
// Threading: file access only; call from one thread at a time.
namespace Presets {

std::string Folder();

// A name is a file name of its own: not empty, at most 100 bytes, no "/", not starting
// with ".", no control characters.
bool ValidName(const std::string& name, std::string* problem);

// The presets there are, sorted.
std::vector<std::string> Names();

// Reads the preset onto `settings` (fields it does not name keep their values). False with
// a message when there is no such preset or a line of it cannot be used; the fields that
// could be read are set all the same, and `partly`, when given, tells that case apart.
bool Load(const std::string& name, ProcessingSettings* settings, std::string* problem,
          bool* partly = nullptr);

// Writes the preset, replacing one of the same name only once the new file is complete.
bool Save(const std::string& name, const ProcessingSettings& settings, std::string* problem);

bool Remove(const std::string& name, std::string* problem);

} // namespace Presets
