#include "SafeFileWriter.h"

#include "../FailureReason.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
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

// Holds back the signals of the calling thread while it lives.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous;
};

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
            if (n == 0) {
                errno = ENOENT;
            }
            return false;
        }
        target[n] = '\0';
        if (target[0] == '/') {
            current = target;
        } else {
            current = ParentOf(current) + "/" + target;
        }
    }
    errno = ELOOP; // a loop of links
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC; // a write that takes nothing has run out of room
            }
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

// A failure that a test asks for: the given step fails, as if the disk had reported an
// error, for the targets whose path contains the given text.
std::mutex injectedMutex;
WriteStep injectedStep = WriteStep::None;
std::string injectedPathPart;

bool Injected(WriteStep step, const std::string& target) {
    std::lock_guard lock(injectedMutex);
    if (injectedStep != step || target.find(injectedPathPart) == std::string::npos) {
        return false;
    }
    errno = EIO;
    return true;
}

// Renames with the test's failure, if one is asked for.
bool RenameInto(const std::string& from, const std::string& target) {
    return !Injected(WriteStep::Rename, target) && ::rename(from.c_str(), target.c_str()) == 0;
}

// Puts the folder's new entry on disk, so that after a power cut the name leads to the new
// file (the file's own data is on disk already). A filesystem that cannot flush a folder
// (EINVAL) keeps its entries by itself.
bool FlushFolder(const std::string& folder, const std::string& target) {
    if (Injected(WriteStep::FolderFlush, target)) {
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno == EACCES; // a folder we may write into but not read: nothing to do
    }
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return flushed;
}

// Gives the written file the permission bits (and, for root, the owner) of the file it
// replaces, then puts its data on disk: a crash after the rename must never leave an empty
// file where the photograph was.
bool FinishFile(int fd, bool exists, const struct stat& existing, const std::string& target) {
    if (exists) {
        if (::fchmod(fd, existing.st_mode & 07777) != 0) {
            return false;
        }
        if (::geteuid() == 0) {
            // Only root can give the file back to its owner; a failure here is harmless.
            [[maybe_unused]] const int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
        }
    }
    return !Injected(WriteStep::Flush, target) && ::fsync(fd) == 0;
}

std::atomic<bool> unnamedAllowed{true};

// The unnamed way: the file has no name in the folder until it is complete, so no signal,
// crash or power cut can leave a temporary file behind. Returns 1 when written, 0 on a
// failure, -1 when the filesystem (or the kernel) cannot do it.
// On a failure `*error` holds the errno value of the call that failed.
int WriteUnnamed(const std::string& folder, const std::string& target, bool exists,
                 const struct stat& existing, const std::string& temporary, const uint8_t* data,
                 size_t size, int* error) {
    if (!unnamedAllowed.load()) {
        return -1;
    }
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : 0;
    }
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    auto linkAs = [&](const char* name) {
        return ::linkat(AT_FDCWD, procPath, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
    };
    int result = 0;
    if (!WriteAll(fd, data, size) || !FinishFile(fd, exists, existing, target)) {
        *error = errno;
    } else {
        if (!exists && !Injected(WriteStep::Rename, target) && linkAs(target.c_str())) {
            // A new file appears complete under its name at once.
            result = 1;
        } else if (!exists && errno != EEXIST) {
            // No /proc to link through: write the named way.
            *error = errno;
            result = errno == ENOENT ? -1 : 0;
        } else {
            // A name may not be linked over an existing file: link the complete file under
            // a temporary name, then rename that over the target. Only between these two
            // calls does the temporary name exist.
            PendingSlot* slot = RegisterPending(temporary);
            if (linkAs(temporary.c_str())) {
                result = RenameInto(temporary, target) ? 1 : 0;
                if (result == 0) {
                    *error = errno;
                    ::unlink(temporary.c_str());
                }
            } else {
                *error = errno;
                result = errno == ENOENT ? -1 : 0;
            }
            Unregister(slot);
        }
    }
    ::close(fd);
    return result;
}

bool WriteNamed(const std::string& folder, const std::string& target, bool exists,
                const struct stat& existing, std::string temporary, const uint8_t* data,
                size_t size, int* error) {
    int fd = -1;
    PendingSlot* slot = nullptr;
    {
        // A signal between making the file and noting its name would strand the file: the
        // signals wait the few microseconds until the name is noted.
        const SignalsHeld held;
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            if (attempt > 0) {
                temporary = TemporaryName(folder);
            }
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) {
                *error = errno;
                return false;
            }
        }
        if (fd < 0) {
            *error = EEXIST;
            return false;
        }
        slot = RegisterPending(temporary);
    }
    bool ok = WriteAll(fd, data, size) && FinishFile(fd, exists, existing, target);
    if (!ok) {
        *error = errno;
    }
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    if (ok && !RenameInto(temporary, target)) {
        *error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
    }
    Unregister(slot);
    return ok;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                         FailureReason* reason) {
    // Every string is made before the first file exists, so running out of memory can
    // never strand a temporary file.
    std::string target;
    std::string folder;
    std::string temporary;
    try {
        if (path.empty()) {
            SetFailure(reason, FailureReason::FromErrno(ENOENT));
            return false;
        }
        if (!ResolveTarget(path, &target)) {
            SetFailure(reason, FailureReason::FromErrno(errno));
            return false;
        }
        folder = ParentOf(target);
        temporary = TemporaryName(folder);
    } catch (const std::exception&) {
        SetFailure(reason, FailureReason::Of(FileFailure::OutOfMemory));
        return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode)) {
            SetFailure(reason, FailureReason::Of(FileFailure::NotAFile));
            return false;
        }
        if ((existing.st_mode & S_IWUSR) == 0) {
            SetFailure(reason, FailureReason::Of(FileFailure::ReadOnlyFile));
            return false;
        }
        if (::access(target.c_str(), W_OK) != 0) {
            SetFailure(reason, FailureReason::FromErrno(errno));
            return false;
        }
    }
    int error = EIO;
    const int unnamed =
        WriteUnnamed(folder, target, exists, existing, temporary, data, size, &error);
    bool written = unnamed == 1;
    if (unnamed < 0) {
        error = EIO;
        written =
            WriteNamed(folder, target, exists, existing, std::move(temporary), data, size, &error);
    }
    if (!written) {
        SetFailure(reason, FailureReason::FromErrno(error));
        return false;
    }
    if (!FlushFolder(folder, target)) {
        SetFailure(reason, FailureReason::FromErrno(errno));
        return false;
    }
    return true;
}

void InjectWriteFailureForTests(WriteStep step, const std::string& pathPart) {
    std::lock_guard lock(injectedMutex);
    injectedStep = step;
    injectedPathPart = pathPart;
}

void RemovePendingTemporaryFiles() {
    for (auto& slot : pendingSlots) {
        if (slot.state.load() == 2) {
            ::unlink(slot.path);
        }
    }
}

void SetUnnamedTemporaryFiles(bool allowed) {
    unnamedAllowed.store(allowed);
}

namespace {

// Signals that end the program by default and can be caught.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM};

void RemoveAndEnd(int signal) {
    const int saved = errno;
    RemovePendingTemporaryFiles();
    // The handler was reset on entry (SA_RESETHAND): the signal raised again ends the
    // program as it would have, once this handler returns.
    ::raise(signal);
    errno = saved;
}

} // namespace

void InstallTemporaryFileCleanup() {
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        // A signal the program was started with ignored (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    // A file beyond the size limit is a failed write to clean up, not the program's end.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}
