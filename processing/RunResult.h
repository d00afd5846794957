#pragma once

#include "image/FailureReason.h"

#include <string>

// What became of a run (a pipeline run, one file's export, one file of a batch): done, or
// failed at a named step with the message the user was shown and why, or abandoned.
//
// The step that fails has shown its message already (see UserMessages.h); the result is
// how its callers learn what happened without reading it back from a window.
struct RunResult {
    enum class Status { Done, Failed, Cancelled };

    Status status = Status::Done;
    // The step that failed: a stage name ("File" .. "ReSize") or kExportStep.
    std::string stage;
    std::string message;  // the message shown, with the path in it
    FailureReason reason; // why, where known (a file's reading or writing)
    // Done, and the source it replaced went to the user's Trash.
    bool originalTrashed = false;
    // Done, and another entry it replaced (a file in the way, an earlier result, a link)
    // went to the user's Trash.
    bool otherTrashed = false;

    static constexpr const char* kExportStep = "Export";

    static RunResult Done() { return {}; }
    // A failure; without a stage for one whose step is not known (a file that could not even
    // be started for want of memory).
    static RunResult Failed(std::string stage = {}, std::string message = {},
                            FailureReason reason = {}) {
        RunResult result;
        result.status = Status::Failed;
        result.stage = std::move(stage);
        result.message = std::move(message);
        result.reason = std::move(reason);
        return result;
    }
    static RunResult Cancelled() {
        RunResult result;
        result.status = Status::Cancelled;
        return result;
    }

    bool Ok() const { return status == Status::Done; }
    explicit operator bool() const { return Ok(); }
};
