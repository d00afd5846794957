#pragma once

#include <string>
#include <utility>

// Why reading or writing a file failed. The step that fails shows its own message ("Load
// file error : path"); this is what goes into that message's details, so that a missing
// file, a file without read permission and a damaged photo no longer read the same.
enum class FileFailure {
    None,
    Missing,          // the file, or a folder on its path, does not exist
    PermissionDenied, // no right to read the file, or to write into its folder
    NotAFile,         // a folder, a device, a pipe
    Empty,            // a file of zero bytes
    UnknownFormat,    // not a picture in any format of the format table
    NoEncoder,        // no format can be written under the name's extension
    Damaged,          // truncated or corrupt data
    TooLarge,         // beyond the size or pixel limit, or the file-size limit of the system
    OutOfMemory,      // over the memory budget of the run
    DiskFull,         // no space left on the device, or the disk quota is used up
    ReadOnlySystem,   // the filesystem is mounted read-only
    ReadOnlyFile,     // the file to replace has no write permission
    EncodeFailed,     // the encoder refused the picture
    NothingToWrite,   // an empty picture
    TargetInUse,      // another file of the same run is written there, or reads it
    TargetChanged,    // the target appeared or changed after the run was planned
    System,           // another system error: `systemError` tells which
};

struct FailureReason {
    FileFailure kind = FileFailure::None;
    int systemError = 0; // the errno value when the system refused, else 0
    std::string note;    // an addition for people (such as the other file's path), may be empty

    // The reason for a failed system call, classified by its errno value.
    static FailureReason FromErrno(int error);
    static FailureReason Of(FileFailure kind) { return {kind, 0, {}}; }

    // One or two sentences for people, such as "No space left on the device." followed by
    // the system's own wording of the errno value where there is one.
    std::string Text() const;
};

// Stores `value` where `reason` points, when it points anywhere: the codecs take their
// reason as an optional out-parameter.
inline void SetFailure(FailureReason* reason, FailureReason value) {
    if (reason != nullptr) {
        *reason = std::move(value);
    }
}

// What a step that can fail gives back: done, or failed with its reason. A failure's reason
// may be of kind None where the step's own message says all there is (a cut that leaves no
// picture).
class [[nodiscard]] StepOutcome {
public:
    StepOutcome() = default; // done
    static StepOutcome Done() { return {}; }
    static StepOutcome Failed(FailureReason why) {
        StepOutcome outcome;
        outcome.ok = false;
        outcome.why = std::move(why);
        return outcome;
    }
    static StepOutcome Failed(FileFailure kind) { return Failed(FailureReason::Of(kind)); }

    bool Ok() const { return ok; }
    explicit operator bool() const { return ok; }
    // Why it failed; of kind None when it did not.
    const FailureReason& Reason() const { return why; }

private:
    bool ok = true;
    FailureReason why;
};
