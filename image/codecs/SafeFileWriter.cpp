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
#include <sys/syscall.h>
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

// Gives `from` the name `target` only while that name is free: renameat2 with
// RENAME_NOREPLACE, or, where the filesystem does not offer it, a hard link (which fails on
// an existing name just the same) and the removal of the old name.
bool RenameIntoFreeName(const std::string& from, const std::string& target) {
    if (Injected(WriteStep::Rename, target)) {
        return false;
    }
#ifdef SYS_renameat2
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), kNoReplace) ==
        0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    if (::link(from.c_str(), target.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// How a complete file takes its target's name, as the write's placement says.
struct Placing {
    WritePlacement::Expect expect = WritePlacement::Expect::Anything;
    const FileIdentity* entry = nullptr;
    ReplaceKeeper* keeper = nullptr;
};

// Renames the complete temporary file over `target`. With an expected entry, the entry is
// compared once more, kept (the Trash) and replaced with every signal held, so that no
// signal falls between keeping and replacing. `*changed` tells a target that was not as
// planned.
bool PutInPlace(const std::string& temporary, const std::string& target, const Placing& placing,
                bool* changed, FailureReason* keepFailure) {
    *changed = false;
    switch (placing.expect) {
    case WritePlacement::Expect::Anything:
        return RenameInto(temporary, target);
    case WritePlacement::Expect::Nothing:
        if (RenameIntoFreeName(temporary, target)) {
            return true;
        }
        *changed = errno == EEXIST;
        return false;
    case WritePlacement::Expect::Entry:
        break;
    }
    const SignalsHeld held;
    if (!placing.entry->SameAs(FileIdentity::Of(target))) {
        *changed = true;
        errno = EEXIST;
        return false;
    }
    if (placing.keeper != nullptr && !placing.keeper->Keep(target, keepFailure)) {
        errno = 0; // the keeper's own reason says why
        return false;
    }
    if (RenameInto(temporary, target)) {
        return true;
    }
    const int error = errno;
    if (placing.keeper != nullptr) {
        placing.keeper->Undo(target);
    }
    errno = error;
    return false;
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
                 size_t size, const Placing& placing, bool* changed, FailureReason* keepFailure,
                 int* error) {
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
    const bool freeName = placing.expect == WritePlacement::Expect::Nothing;
    if (!WriteAll(fd, data, size) || !FinishFile(fd, exists, existing, target)) {
        *error = errno;
    } else {
        // A link never replaces a name: it is how a new file takes a free one.
        const bool mayLink =
            freeName || (placing.expect == WritePlacement::Expect::Anything && !exists);
        const bool linked =
            mayLink && !Injected(WriteStep::Rename, target) && linkAs(target.c_str());
        if (linked) {
            // A new file appears complete under its name at once.
            result = 1;
        } else if (mayLink && errno != EEXIST) {
            // No /proc to link through: write the named way.
            *error = errno;
            result = errno == ENOENT ? -1 : 0;
        } else if (freeName) {
            // Something took the name after the run was planned: it stays.
            *changed = true;
            *error = EEXIST;
        } else {
            // A name may not be linked over an existing file: link the complete file under
            // a temporary name, then rename that over the target. Only between these two
            // calls does the temporary name exist.
            PendingSlot* slot = RegisterPending(temporary);
            if (linkAs(temporary.c_str())) {
                result = PutInPlace(temporary, target, placing, changed, keepFailure) ? 1 : 0;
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
                size_t size, const Placing& placing, bool* changed, FailureReason* keepFailure,
                int* error) {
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
    if (ok && !PutInPlace(temporary, target, placing, changed, keepFailure)) {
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

FileIdentity FileIdentity::Of(const std::string& path) {
    FileIdentity identity;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return identity;
    }
    identity.exists = true;
    identity.isLink = S_ISLNK(st.st_mode);
    identity.isRegular = S_ISREG(st.st_mode);
    identity.device = uint64_t(st.st_dev);
    identity.inode = uint64_t(st.st_ino);
    identity.size = int64_t(st.st_size);
    identity.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    identity.mode = uint32_t(st.st_mode & 07777);
    return identity;
}

bool FileIdentity::SameAs(const FileIdentity& now) const {
    return exists && now.exists && device == now.device && inode == now.inode && size == now.size &&
           modifiedNs == now.modifiedNs && isLink == now.isLink;
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                         FailureReason* reason, const WritePlacement* placement) {
    Placing placing;
    if (placement != nullptr) {
        placing.expect = placement->expect;
        placing.entry = &placement->entry;
        placing.keeper = placement->keeper;
    }
    const bool planned = placing.expect != WritePlacement::Expect::Anything;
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
        // A planned target is the entry under the name itself: a link there is never
        // followed.
        if (planned) {
            target = path;
        } else if (!ResolveTarget(path, &target)) {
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
    bool exists = false;
    switch (placing.expect) {
    case WritePlacement::Expect::Anything:
        exists = ::stat(target.c_str(), &existing) == 0;
        break;
    case WritePlacement::Expect::Nothing:
        if (::lstat(target.c_str(), &existing) == 0) {
            SetFailure(reason, FailureReason::Of(FileFailure::TargetChanged));
            return false;
        }
        break;
    case WritePlacement::Expect::Entry:
        if (!placing.entry->SameAs(FileIdentity::Of(target)) ||
            ::lstat(target.c_str(), &existing) != 0) {
            SetFailure(reason, FailureReason::Of(FileFailure::TargetChanged));
            return false;
        }
        // A link replaced as the entry it is: the new file has no permissions to keep.
        exists = !S_ISLNK(existing.st_mode);
        break;
    }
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
    bool changed = false;
    FailureReason keepFailure;
    const int unnamed = WriteUnnamed(folder, target, exists, existing, temporary, data, size,
                                     placing, &changed, &keepFailure, &error);
    bool written = unnamed == 1;
    if (unnamed < 0) {
        error = EIO;
        written = WriteNamed(folder, target, exists, existing, std::move(temporary), data, size,
                             placing, &changed, &keepFailure, &error);
    }
    if (!written) {
        if (changed) {
            SetFailure(reason, FailureReason::Of(FileFailure::TargetChanged));
        } else if (keepFailure.kind != FileFailure::None || !keepFailure.note.empty()) {
            SetFailure(reason, std::move(keepFailure));
        } else {
            SetFailure(reason, FailureReason::FromErrno(error));
        }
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
