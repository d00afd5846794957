/*
 * Decides which file a path names by asking the file system rather than comparing text: a file
 * that exists is keyed by device and inode, and one still to be written by its folder's real path
 * plus its name, after the name's own links are followed. Those keys also let a list of paths
 * point each duplicate back to its first occurrence. Making a path absolute is textual, apart from
 * reading the working folder.
 */
#include "PathIdentity.h"

#include "PathParts.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PathParts::FolderOf;
using PathParts::NameOf;

bool RealPath(const std::string& path, std::string* real) {
    // With a null buffer realpath allocates the result; the unique_ptr frees it on every return.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) {
        return false;
    }
    *real = resolved.get();
    return true;
}

// The path of the file a write to `path` replaces or creates: the links of the name itself
// followed (a dangling one included, as the writer follows it), then the folder resolved.
std::string ResolvedLocation(const std::string& path) {
    std::string current = path;
    // The cap of 40 ends a loop of links; the last link reached is then resolved as a plain name.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) {
            break;
        }
        target[n] = '\0';
        // A relative target is read against the link's own folder, so "/a/b" pointing to "c"
        // becomes "/a/c".
        current = target[0] == '/' ? std::string(target) : FolderOf(current) + "/" + target;
    }
    const std::string name = NameOf(current);
    std::string real;
    if (name.empty() || name == "." || name == "..") {
        return RealPath(current, &real) ? real : current;
    }
    if (!RealPath(FolderOf(current), &real)) {
        return current; // a folder that does not exist: the save will fail on it
    }
    // A file at the root would otherwise come out as "//x"; the empty prefix gives "/x".
    return (real == "/" ? "" : real) + "/" + name;
}

} // namespace

std::string RealPathOf(const std::string& path) {
    std::string real;
    return RealPath(path, &real) ? real : std::string();
}

std::string ResolvedFileKey(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return "inode:" + std::to_string(uint64_t(st.st_dev)) + ":" +
               std::to_string(uint64_t(st.st_ino));
    }
    return "path:" + ResolvedLocation(path);
}

std::string AbsolutePathAsGiven(const std::string& path) {
    std::string full = path;
    if (path.empty() || path[0] != '/') {
        std::string cwd;
        if (!RealPath(".", &cwd)) {
            return path;
        }
        full = cwd + "/" + path;
    }
    std::string tidy;
    size_t start = 0;
    // Using <= handles the part after the last slash; "a/./b" with working folder "/w" gives
    // "/w/a/b".
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) {
            end = full.size();
        }
        const std::string part = full.substr(start, end - start);
        if (!part.empty() && part != ".") {
            tidy += "/" + part;
        }
        start = end + 1;
    }
    return tidy.empty() ? "/" : tidy;
}

std::vector<int> EarlierSameFile(const std::vector<std::string>& paths) {
    std::vector<int> earlier(paths.size(), -1);
    std::map<std::string, int> first;
    for (size_t i = 0; i < paths.size(); ++i) {
        // emplace keeps the first index for a key, so every later duplicate points to that first
        // path.
        const auto [at, inserted] = first.emplace(ResolvedFileKey(paths[i]), int(i));
        if (!inserted) {
            earlier[i] = at->second;
        }
    }
    return earlier;
}
