#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FailureReason;

// What stands under a name, as lstat sees it: a symbolic link is the link itself. A batch's
// plan notes it for every target, and the writer compares it again just before it replaces
// the entry, so that a file that appeared or changed meanwhile is never replaced.
struct FileIdentity {
    bool exists = false;
    bool isLink = false;
    bool isRegular = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0; // the modification time, in nanoseconds
    uint32_t mode = 0;      // the permission bits

    // The entry at `path` now (exists false when there is none or it cannot be seen).
    static FileIdentity Of(const std::string& path);
    // The same entry, unchanged: device, inode, size and modification time.
    bool SameAs(const FileIdentity& now) const;
};

// Keeps the entry a write replaces, just before the new file takes its name (the Trash).
// Both calls come with every signal of the thread held, between the check of the target
// and the rename, so that a signal can never fall between keeping and replacing.
class ReplaceKeeper {
public:
    virtual ~ReplaceKeeper() = default;
    // Keeps the entry at `target`; false stops the write (nothing is replaced), with why.
    virtual bool Keep(const std::string& target, FailureReason* reason) = 0;
    // The rename failed after Keep: the entry must be as it was before Keep.
    virtual void Undo(const std::string& target) = 0;
};

// Where a write may put its file, as a batch's plan decided before the first file.
struct WritePlacement {
    enum class Expect {
        // Whatever is there is replaced; a symbolic link at the path is followed and the
        // file it leads to replaced (the link stays).
        Anything,
        // Nothing is there: the file takes the name only while it is free (a link, or
        // renameat2 with RENAME_NOREPLACE), never replacing what appeared meanwhile.
        Nothing,
        // `entry` is there, unchanged: it is replaced itself (a symbolic link too, never
        // followed) after `keeper`, when given, has kept it.
        Entry,
    };
    Expect expect = Expect::Anything;
    FileIdentity entry;
    ReplaceKeeper* keeper = nullptr;
};

// Writes a file so that the file that was there before is never damaged, and no temporary
// file is left behind. Where the filesystem allows, the data goes into an unnamed file in
// the target's folder (O_TMPFILE), which is flushed to disk and only then given a name:
// the target's own when it is new, else a temporary name that is at once renamed over the
// target. Elsewhere a named temporary file is written, flushed and renamed over the target;
// while it exists it is listed for RemovePendingTemporaryFiles(). On any failure the
// temporary file is removed and the old file stays exactly as it was. A replaced file keeps
// its permission bits (and, for root, its owner); when the path is a symbolic link, the
// file it points to is replaced and the link stays. Once the file is in place, the folder
// is flushed too, so that the new name survives a power cut.
//
// A target that exists but has no owner write permission counts as read-only and is not
// replaced, even for root, as a read-only file would not be on other systems.
//
// On failure `reason` (when given) says why: the errno value of the call that failed (no
// space, a read-only filesystem, no permission, a missing folder), or a read-only target.
//
// Threading: reentrant; each call works on its own temporary file.
//
// With a `placement` other than Anything the target is what the placement says (see
// WritePlacement): a target that is no longer as planned fails with
// FileFailure::TargetChanged and is left as it is.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                         FailureReason* reason = nullptr,
                         const WritePlacement* placement = nullptr);

// Removes any temporary file that a write in progress has named. Async-signal-safe, so a
// signal handler that ends the program at once can call it before _exit().
void RemovePendingTemporaryFiles();

// Makes every catchable signal that would end the program (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGPIPE, SIGALRM, SIGUSR1/2, SIGXCPU, SIGVTALRM) first remove the pending
// temporary files and then end the program as it would have; signals the program was
// started with ignored stay ignored. SIGXFSZ is ignored, so that a file beyond the size
// limit is a failed write. A program may install its own handler for some of them
// afterwards, as long as that one cleans up too before it ends the program.
void InstallTemporaryFileCleanup();

// For tests: the steps of a write that a test can make fail as if the disk had reported an
// error (EIO): putting the data on disk, putting the file in place under its name, putting
// the folder's new entry on disk.
enum class WriteStep { None, Flush, Rename, FolderFlush };
// Makes `step` fail for every target whose path contains `pathPart`; WriteStep::None ends
// it. A failure of the folder's flush comes after the file is in place: the write reports
// it, but the new content has replaced the old.
void InjectWriteFailureForTests(WriteStep step, const std::string& pathPart);

// For tests: turns the unnamed way off, as on a filesystem that does not offer it.
void SetUnnamedTemporaryFiles(bool allowed);
