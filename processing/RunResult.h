#pragma once

#include "image/FailureReason.h"

#include <functional>
#include <string>

// What became of a run (a pipeline run, one file's export, one file of a batch): done, or
// failed at a named step with the message for the user and why, or abandoned.
//
// Processing shows nothing: a failure carries its message, composed in the user's language
// from the step's template, and its reason. Whoever asked for the work (the window, the
// command line, the live preview) turns it into what the user sees.
struct RunResult {
    enum class Status { Done, Failed, Cancelled };

    Status status = Status::Done;
    // The step that failed: a stage name ("File" .. "ReSize") or kExportStep.
    std::string stage;
    std::string message;  // the message for the user, with the path in it
    FailureReason reason; // why, where known (a file's reading or writing)
    // Done, and the source it replaced went to the user's Trash.
    bool originalTrashed = false;
    // Done, and another entry it replaced (a file in the way, an earlier result, a link)
    // went to the user's Trash.
    bool otherTrashed = false;
    // Done, but not as asked for: why ("re-encoded: not a whole number of blocks"), for the
    // user beside the file's "OK". Empty otherwise.
    std::string note;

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

// Told of each failure at the moment its step fails, before the run reports the end of its
// slice and goes on: the window shows its message box there, so a batch's box comes before
// the next file's progress, as the user expects. Empty: the failure is only returned.
//
// Threading: called on the thread that runs the work, never while imageLock is held; it may
// wait for the user. A batch that works on several files at once holds each file's failures
// back and tells them at the file's turn, in list order.
using FailureReport = std::function<void(const RunResult& failure)>;
