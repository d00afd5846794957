#pragma once

#include <string>

// Reading a settings file (a preset, the window's remembered form) whose name may stand for
// anything: a link to /dev/zero, a pipe, a folder, a file of gigabytes. The file is opened
// without waiting (a pipe with no writer would block a plain open forever) and taken only
// when it is a regular file of at most kMaxBytes; anything else is refused with a message
// that says what it is, and is never read. Settings files are a few kilobytes; nothing
// larger was written by this program.
//
// Threading: file access only; any thread.
namespace SettingsFile {

inline constexpr long kMaxBytes = 64 * 1024;

enum class Outcome {
    Read,    // a settings file: its text is in `text`
    Missing, // nothing is there (also a link that leads nowhere)
    Refused, // something is there that is not a settings file, or it cannot be read
};

// Reads the whole file; `problem` says why when it is refused.
Outcome Read(const std::string& path, std::string* text, std::string* problem);

// The same verdict without keeping the text, for a file another reader then opens.
Outcome Check(const std::string& path, std::string* problem);

} // namespace SettingsFile
