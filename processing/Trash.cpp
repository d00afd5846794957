#include "Trash.h"

#include "PathParts.h"
#include "text/TextCatalogue.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Trash {

namespace {

using PathParts::FolderOf;
using PathParts::NameOf;

std::string SystemText(int error) {
    return std::strerror(error);
}

// The absolute path of the entry itself (its folder resolved, its own name kept, so that a
// symbolic link is trashed as the link it is).
bool AbsoluteEntryPath(const std::string& path, std::string* out) {
    std::unique_ptr<char, decltype(&std::free)> folder(::realpath(FolderOf(path).c_str(), nullptr),
                                                       &std::free);
    if (!folder) {
        return false;
    }
    const std::string base = folder.get();
    *out = (base == "/" ? "" : base) + "/" + NameOf(path);
    return true;
}

// The folders one move made, taken away again (when still empty) if the move fails, so a
// failed move leaves the file system as it was.
struct MadeFolders {
    std::vector<std::string> paths;
    void Undo() {
        for (auto at = paths.rbegin(); at != paths.rend(); ++at) {
            ::rmdir(at->c_str());
        }
        paths.clear();
    }
};

// A folder made when missing; an existing one must be a real folder (not a link).
bool EnsureFolder(const std::string& path, mode_t mode, MadeFolders* made, std::string* error) {
    if (::mkdir(path.c_str(), mode) == 0) {
        made->paths.push_back(path);
        return true;
    }
    const int failure = errno;
    struct stat st {};
    if (failure == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return true;
    }
    *error = FillText(
        TrText("Trash", "Cannot make the Trash folder %1: %2."),
        {path, failure == EEXIST ? TrText("Trash", "it is not a folder") : SystemText(failure)});
    return false;
}

bool EnsureTrash(const std::string& trash, bool makeParents, MadeFolders* made,
                 std::string* error) {
    if (makeParents) {
        // The home Trash's parents ($HOME/.local/share) may be missing on a fresh account.
        std::string part;
        size_t start = 1;
        while (start < trash.size()) {
            size_t end = trash.find('/', start);
            if (end == std::string::npos) {
                break;
            }
            part = trash.substr(0, end);
            if (::mkdir(part.c_str(), 0700) == 0) {
                made->paths.push_back(part);
            } else if (errno != EEXIST) {
                *error = FillText(TrText("Trash", "Cannot make the Trash folder %1: %2."),
                                  {part, SystemText(errno)});
                return false;
            }
            start = end + 1;
        }
    }
    return EnsureFolder(trash, 0700, made, error) &&
           EnsureFolder(trash + "/files", 0700, made, error) &&
           EnsureFolder(trash + "/info", 0700, made, error);
}

// The top of the filesystem that holds `folder`: the last parent on the same device.
std::string MountTop(const std::string& folder, dev_t device) {
    std::string top = folder;
    while (top != "/") {
        const std::string parent = FolderOf(top);
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += size_t(n);
    }
    return true;
}

} // namespace

std::string HomeTrash() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::string(data) + "/Trash";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/Trash";
}

std::string UrlEncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '_' || u == '.' || u == '~' || u == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

namespace {

// The Trash's `files/` entry made by a hard link; false with errno when the filesystem has
// none to give (FAT, some network filesystems).
bool LinkEntry(const std::string& from, const std::string& to) {
    return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0;
}

bool NoHardLinksHere(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

enum class Way { Rename, Link };

bool PutIntoTrash(const std::string& path, Way way, Moved* moved, std::string* error);

} // namespace

bool MoveToTrash(const std::string& path, Moved* moved, std::string* error) {
    return PutIntoTrash(path, Way::Rename, moved, error);
}

bool LinkIntoTrash(const std::string& path, Moved* moved, std::string* error) {
    return PutIntoTrash(path, Way::Link, moved, error);
}

void Forget(const Moved& moved, const std::string& originalPath) {
    if (moved.linked) {
        ::unlink(moved.trashedFile.c_str());
        ::unlink(moved.infoFile.c_str());
    } else {
        Restore(moved, originalPath);
    }
}

namespace {

bool PutIntoTrash(const std::string& path, Way way, Moved* moved, std::string* error) {
    std::string absolute;
    struct stat source {};
    if (!AbsoluteEntryPath(path, &absolute) || ::lstat(absolute.c_str(), &source) != 0) {
        *error = FillText(TrText("Trash", "Cannot move %1 to the Trash: %2."),
                          {path, SystemText(errno)});
        return false;
    }
    // The home Trash when it lies on the file's filesystem, else that filesystem's own.
    std::string trash = HomeTrash();
    bool home = true;
    struct stat homeStat {};
    const std::string homeBase = FolderOf(trash);
    if (::stat(trash.c_str(), &homeStat) != 0 && ::stat(homeBase.c_str(), &homeStat) != 0) {
        const char* user = std::getenv("HOME");
        if (user == nullptr || ::stat(user, &homeStat) != 0) {
            homeStat.st_dev = dev_t(-1);
        }
    }
    if (homeStat.st_dev != source.st_dev) {
        home = false;
        const std::string top = MountTop(FolderOf(absolute), source.st_dev);
        trash = (top == "/" ? "" : top) + "/.Trash-" + std::to_string(unsigned(::getuid()));
    }
    MadeFolders made;
    if (!EnsureTrash(trash, home, &made, error)) {
        made.Undo();
        return false;
    }
    const std::string name = NameOf(absolute);
    std::string stem = name;
    std::string extension;
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::string info =
        "[Trash Info]\nPath=" + UrlEncodePath(absolute) + "\nDeletionDate=" + LocalTimeNow() + "\n";
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string candidate =
            attempt == 1 ? name : stem + "." + std::to_string(attempt) + extension;
        const std::string infoPath = trash + "/info/" + candidate + ".trashinfo";
        const std::string filesPath = trash + "/files/" + candidate;
        // The info file claims the name; a name whose info is free but whose file is still
        // there (a Trash left half-cleaned) is passed over too.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            *error = FillText(TrText("Trash", "Cannot write into the Trash %1: %2."),
                              {trash, SystemText(errno)});
            made.Undo();
            return false;
        }
        struct stat taken {};
        if (::lstat(filesPath.c_str(), &taken) == 0) {
            ::close(fd);
            ::unlink(infoPath.c_str());
            continue;
        }
        const bool written = WriteAll(fd, info) && ::fsync(fd) == 0;
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(infoPath.c_str());
            *error = FillText(TrText("Trash", "Cannot write into the Trash %1: %2."),
                              {trash, SystemText(writeError)});
            made.Undo();
            return false;
        }
        // A link leaves the file under its name until the result takes it; a filesystem
        // without hard links gets the file itself, renamed.
        bool linked = way == Way::Link && LinkEntry(absolute, filesPath);
        bool put = linked;
        if (!put && (way == Way::Rename || NoHardLinksHere(errno))) {
            put = ::rename(absolute.c_str(), filesPath.c_str()) == 0;
        }
        if (!put) {
            const int renameError = errno;
            ::unlink(infoPath.c_str());
            *error = FillText(TrText("Trash", "Cannot move %1 to the Trash %2: %3."),
                              {path, trash, SystemText(renameError)});
            made.Undo();
            return false;
        }
        if (moved != nullptr) {
            moved->trashedFile = filesPath;
            moved->infoFile = infoPath;
            moved->linked = linked;
        }
        return true;
    }
    *error = FillText(TrText("Trash", "Cannot move %1 to the Trash: no free name for it in %2."),
                      {path, trash});
    made.Undo();
    return false;
}

} // namespace

bool Restore(const Moved& moved, const std::string& originalPath) {
    struct stat st {};
    if (::lstat(originalPath.c_str(), &st) == 0) {
        return false;
    }
    if (::rename(moved.trashedFile.c_str(), originalPath.c_str()) != 0) {
        return false;
    }
    ::unlink(moved.infoFile.c_str());
    return true;
}

} // namespace Trash
