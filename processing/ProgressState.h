#pragma once

#include <atomic>
#include <mutex>
#include <string>

// How far a run has come and whether the user asked a batch to stop; shared by the worker
// (which reports) and the progress dialog or the terminal (which show and cancel).
//
// Threading: progressPercent, workerRunning and cancelRequested are atomic; the text is
// exchanged under a small lock of its own. None of them needs imageLock.
class ProgressState {
public:
    virtual ~ProgressState() = default;

    std::atomic<float> progressPercent{0.0f};
    std::atomic<bool> workerRunning{false};
    std::atomic<bool> cancelRequested{false};

    // Stores the percentage limited to 0..100, as a 32-bit float. Virtual so that tests
    // can watch every report.
    virtual void SetProgress(double percent);
    // The value SetProgress stores for `percent`; the batch computes each file's start from
    // it before the files before it have ended.
    static float Limited(double percent);

    // Virtual so that a batch running files ahead can hold a file's reports back.
    virtual void SetProgressText(const std::string& text);
    std::string ProgressText() const;

private:
    mutable std::mutex textMutex;
    std::string progressText;
};

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "progress values must be lock-free: a signal handler sets cancelRequested");
