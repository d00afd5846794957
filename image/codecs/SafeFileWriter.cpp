#include "SafeFileWriter.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Temporary files being written, for RemovePendingTemporaryFiles(). A slot's state is 0
// (free), 1 (being filled) or 2 (holds a path); the signal-safe cleanup only reads slots in
// state 2.
struct PendingSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
std::array<PendingSlot, 16> pendingSlots;

PendingSlot* RegisterPending(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return nullptr;
    }
    for (auto& slot : pendingSlots) {
        int expected = 0;
        if (slot.state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state.store(2);
            return &slot;
        }
    }
    return nullptr;
}

void Unregister(PendingSlot* slot) {
    if (slot != nullptr) {
        slot->state.store(0);
    }
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links (also dangling ones) to the path of the file to replace.
bool ResolveTarget(const std::string& path, std::string* resolved) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *resolved = current;
            return true;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) {
            return false;
        }
        target[n] = '\0';
        if (target[0] == '/') {
            current = target;
        } else {
            current = ParentOf(current) + "/" + target;
        }
    }
    return false; // a loop of links
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string TemporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random(std::random_device{}() ^ uint64_t(::getpid()) << 32);
    char name[64];
    std::snprintf(name, sizeof name, "/.quillmar-%08x%04x.tmp", unsigned(random()),
                  counter.fetch_add(1) & 0xFFFFu);
    return folder + name;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size) {
    std::string target;
    if (path.empty() || !ResolveTarget(path, &target)) {
        return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & S_IWUSR) == 0 ||
            ::access(target.c_str(), W_OK) != 0) {
            return false;
        }
    }

    const std::string folder = ParentOf(target);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = TemporaryName(folder);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    PendingSlot* slot = RegisterPending(temporary);

    bool ok = WriteAll(fd, data, size);
    if (ok && exists) {
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
        if (ok && ::geteuid() == 0) {
            // Only root can give the file back to its owner; a failure here is harmless.
            [[maybe_unused]] const int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
        }
    }
    // The data must be on disk before the rename makes it the file, or a crash could leave
    // an empty file where the photograph was.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
    }
    Unregister(slot);
    return ok;
}

void RemovePendingTemporaryFiles() {
    for (auto& slot : pendingSlots) {
        if (slot.state.load() == 2) {
            ::unlink(slot.path);
        }
    }
}
