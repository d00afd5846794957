#pragma once

#include <string>
#include <vector>

// Reads the paths that --files-from names: from the file `source`, or from standard input
// when it is "-". Each path ends with a newline, or with NUL when `nulSeparated` (as
// find -print0 writes them); the last one may end with the input. Empty entries are
// skipped. In newline mode a path is the whole line, spaces and all; a name that holds a
// newline can only be given with NUL separation. False with `error` set when the list
// cannot be read; the paths are appended to `files`.
bool ReadFileList(const std::string& source, bool nulSeparated, std::vector<std::string>* files,
                  std::string* error);
