/*
 * Turns the command line's paths into image files, opening folders through the POSIX directory
 * calls. ExpandBatchFolders takes the paths in turn and walks each folder with AddFolder, which
 * enters only real subfolders and, as it goes, adds unreadable folders and links it did not follow
 * to the same FolderExpansion. FolderId compares folders by device and inode, so the results
 * folder is recognised under any spelling of its path.
 */
#include "FolderInput.h"

#include "image/FormatTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// stat follows links, so a link to a folder counts as a folder; a path that cannot be stat'ed does
// not.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The extension is the text after the last dot: "a.tar.jpg" looks up "jpg", and a name with no dot
// is never an image.
bool IsImageName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && FormatTable::OfExtension(name.substr(dot + 1)) != nullptr;
}

// A folder by its device and inode, so that "web", "./web" and a path through a link are
// the same folder.
struct FolderId {
    // False when the path was empty or no folder; Is then returns false for every path, so nothing
    // is skipped.
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool Is(const std::string& path) const {
        struct stat st {};
        return known && ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
    }
};

FolderId IdOf(const std::string& path) {
    FolderId id;
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        id = {true, st.st_dev, st.st_ino};
    }
    return id;
}

void AddFolder(const std::string& folder, const std::string& root, bool recursive,
               const FolderId& skip, FolderExpansion* out) {
    // A folder that cannot be opened is recorded with strerror's reason and gives no files.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        out->unreadable.emplace_back(folder, std::strerror(errno));
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Passes over ".", ".." and every hidden entry.
        if (name.empty() || name[0] == '.') {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat link {};
        // lstat sees a link itself rather than its target; an entry that vanished since readdir is
        // passed over.
        if (::lstat(path.c_str(), &link) != 0) {
            continue;
        }
        if (S_ISDIR(link.st_mode)) {
            folders.push_back(name);
        } else if (S_ISLNK(link.st_mode) && IsFolder(path)) {
            if (recursive) {
                out->linksNotFollowed.push_back(path);
            }
        } else if (IsImageName(name)) {
            files.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir's order is unspecified; sorted byte by byte, "B.jpg" comes before "a.jpg".
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files) {
        out->files.push_back({folder + "/" + name, root});
    }
    if (recursive) {
        for (const std::string& name : folders) {
            const std::string path = folder + "/" + name;
            // Only subfolders are compared with `skip`; a folder given on the command line is
            // walked even when it is that folder.
            if (!skip.Is(path)) {
                AddFolder(path, root, recursive, skip, out);
            }
        }
    }
}

} // namespace

FolderExpansion ExpandBatchFolders(const std::vector<std::string>& paths, bool recursive,
                                   const std::string& skipFolder) {
    FolderExpansion out;
    const FolderId skip = IdOf(skipFolder);
    for (const std::string& path : paths) {
        // Files and missing paths pass on unchanged with no root.
        if (!IsFolder(path)) {
            out.files.push_back({path, ""});
            continue;
        }
        std::string folder = path;
        // Trailing slashes are trimmed so joined paths read "pics/a.jpg", not "pics//a.jpg"; "/"
        // keeps its one slash.
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        const size_t before = out.files.size();
        AddFolder(folder, folder, recursive, skip, &out);
        if (out.files.size() == before) {
            // A folder without a picture is not quietly nothing: it stays an item, which
            // fails as a path that names no file.
            out.files.push_back({path, ""});
            // Its own unreadability is told by that item's failure.
            if (!out.unreadable.empty() && out.unreadable.back().first == folder) {
                out.unreadable.pop_back();
            }
        }
    }
    return out;
}
