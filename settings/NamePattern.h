#pragma once

#include <string>

// The export name pattern: the name a result gets before its extension. Tokens in braces
// are replaced, everything else is kept as written:
//   {name}   the source's name without its extension (the default pattern: today's names)
//   {ext}    the source's extension, without the dot
//   {n}      the file's position in the run, from 1; {n:3} zero-padded to 3 digits
//   {width}  {height}  the result's size in pixels
//   {date}   the photo's capture date, YYYY-MM-DD
// The source's extension is then appended (".jpg"), so a result keeps its format's name.
//
// Threading: pure functions; any thread.
namespace NamePattern {

inline constexpr const char* kDefault = "{name}";

struct Fields {
    std::string name; // the source's file name without the extension
    std::string ext;  // its extension, without the dot ("" when none)
    int position = 1;
    int width = 0;
    int height = 0;
    std::string date;
};

// Empty when the pattern can be used; otherwise the message the form and the command line
// show: a character no file name can hold ("/", NUL), an unknown or unclosed token, or a
// pattern that leaves no name.
std::string Check(const std::string& pattern);

// Whether the pattern names this token ("width", "height", "date", "n").
bool Uses(const std::string& pattern, const std::string& token);

// The result's file name: the pattern expanded, then "." and the extension when there is
// one. Only for a pattern Check accepted.
std::string FileName(const std::string& pattern, const Fields& fields);

// Splits a file name as FileName() joins it: the last dot parts the extension off, unless
// it is the first character (".hidden" has no extension).
void SplitName(const std::string& fileName, std::string* name, std::string* ext);

} // namespace NamePattern
