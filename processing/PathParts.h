#pragma once

#include <string>

// The folder and the name of a path, as the batch's planning and the Trash split them.
namespace PathParts {

// "." for a bare name, "/" for a file at the root.
inline std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace PathParts
