#include "FolderInput.h"

#include "image/FormatTable.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsImageName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && FormatTable::OfExtension(name.substr(dot + 1)) != nullptr;
}

void AddFolder(const std::string& folder, const std::string& root, bool recursive,
               std::vector<BatchInputFile>* out) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0) {
            continue;
        }
        if (S_ISDIR(link.st_mode)) {
            folders.push_back(name);
        } else if (!S_ISLNK(link.st_mode) || !IsFolder(path)) {
            if (IsImageName(name)) {
                files.push_back(name);
            }
        }
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files) {
        out->push_back({folder + "/" + name, root});
    }
    if (recursive) {
        for (const std::string& name : folders) {
            AddFolder(folder + "/" + name, root, recursive, out);
        }
    }
}

} // namespace

std::vector<BatchInputFile> ExpandBatchFolders(const std::vector<std::string>& paths,
                                               bool recursive) {
    std::vector<BatchInputFile> out;
    for (const std::string& path : paths) {
        if (!IsFolder(path)) {
            out.push_back({path, ""});
            continue;
        }
        std::string folder = path;
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        const size_t before = out.size();
        AddFolder(folder, folder, recursive, &out);
        if (out.size() == before) {
            // A folder without a picture is not quietly nothing: it stays an item, which
            // fails as a path that names no file.
            out.push_back({path, ""});
        }
    }
    return out;
}
