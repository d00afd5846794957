#pragma once

#include "FailureReason.h"

#include <atomic>

class TwDIB;
struct PhotoMetadata;
struct ProcessRequest;
class PreviewView;

// Turns one image into its processed form: load, flip, rotate, cut, resize, each stage
// writing its own image of the view's stage cache, then publishes the result in
// displayImage. It restarts from the request's stage and takes earlier results from the
// cache. Returns 1 when displayImage holds the new result, 0 when a step failed (the
// failure has then been shown to the user).
//
// Threading: runs on the worker thread and holds imageLock for the whole run; it releases
// the lock before it shows any message.
int RunPipeline(const ProcessRequest& request, PreviewView* view);

// How a run of the live preview differs from a batch's: it can be abandoned, and it holds
// imageLock only while it changes what the view shows (displayImage, currentFile), so the
// user-interface thread can paint and measure the shown image while the stages are
// computed. The stage images other than displayImage belong to the one worker that runs.
struct PipelineControl {
    // Set by another thread: the run stops between bands of rows, frees the images of the
    // stage under way and of every later one, shows nothing and returns 0 with `cancelled`
    // set. displayImage keeps the last complete result.
    const std::atomic<bool>* cancel = nullptr;
    bool holdLockForRun = true;
    // Set by a batch, which wants displayImage alone: a rotation followed by a resize is
    // then made in one step that computes only the turned pixels the resize reads, and the
    // turned and cut images stay empty and the result moves to displayImage without a copy
    // (StageCache::turnedAndCutSkipped). Same result, same reports; where the step cannot
    // be taken the stages run one by one.
    bool resultOnly = false;
    bool cancelled = false;
    // A batch that reads files ahead hands the "File" stage the picture it has decoded
    // already (taken over by the run) with the metadata read beside it, and whether that
    // decoding succeeded and why not; the run then does not read the file itself.
    // Everything else, messages included, is as after a load of its own.
    TwDIB* preloaded = nullptr;
    PhotoMetadata* preloadedMetadata = nullptr;
    bool preloadedOk = false;
    FailureReason preloadedReason;
};

int RunPipeline(const ProcessRequest& request, PreviewView* view, PipelineControl* control);
