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

// What loading a preset found besides its settings.
struct LoadNotes {
    // Lines that could not be used; the fields that could be read are set all the same
    // (the window applies them and tells of the line, the command line refuses the preset).
    bool partly = false;
    // To tell the user once, the preset being applied: it named where results go, which a
    // preset does not hold (older versions wrote them), and they were passed over.
    std::string notice;
};

// Reads the preset onto `settings`: fields it does not name keep their values, and so do
// those that say where results go, whatever it names. False with a message when there is
// no such preset, its file is no preset's (a folder, a pipe, a device, larger than 64 KiB),
// a line of it cannot be used, or a value would fail every file (an enabled size of 0:
// "preset \"web\", line 7: ..."). `settings` is then unchanged, except for lines that cannot
// be used, where the rest is set and `notes->partly` tells that case apart.
bool Load(const std::string& name, ProcessingSettings* settings, std::string* problem,
          LoadNotes* notes = nullptr);

// Writes the preset (what is done to the picture, how it is saved and named, never where
// results go), replacing one of the same name only once the new file is complete.
bool Save(const std::string& name, const ProcessingSettings& settings, std::string* problem);

bool Remove(const std::string& name, std::string* problem);

} // namespace Presets
