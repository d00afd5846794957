/*
 * Reads a path list in 64 KiB blocks and splits it on its one separator byte into the non-empty
 * entries it appends to `files`.
 */
#include "FileListInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadFileList(const std::string& source, bool nulSeparated, std::vector<std::string>* files,
                  std::string* error) {
    const bool standardInput = source == "-";
    // Standard input is used as it is and never closed here; a named file is opened in binary
    // mode, so its bytes come through unchanged.
    FILE* in = standardInput ? stdin : std::fopen(source.c_str(), "rb");
    if (in == nullptr) {
        *error = "--files-from: cannot read " + source + ": " + std::strerror(errno);
        return false;
    }
    const char separator = nulSeparated ? '\0' : '\n';
    std::string entry;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (size_t n = 0; n < got; ++n) {
            if (buffer[n] == separator) {
                // "a\n\nb\n" gives "a" and "b": empty entries and a final separator add nothing.
                if (!entry.empty()) {
                    files->push_back(entry);
                }
                entry.clear();
            } else {
                entry += buffer[n];
            }
        }
    }
    // fread returns 0 both at end of input and on error, so the error is checked after the loop.
    // On failure the entries already found stay in `files`; the unfinished last one is dropped.
    const bool failed = std::ferror(in) != 0;
    if (!standardInput) {
        std::fclose(in);
    }
    if (failed) {
        *error = "--files-from: cannot read " + source;
        return false;
    }
    // The last path may end with the input instead of a separator.
    if (!entry.empty()) {
        files->push_back(entry);
    }
    return true;
}
