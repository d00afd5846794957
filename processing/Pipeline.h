#pragma once

#include "RunResult.h"
#include "image/CancelToken.h"
#include "image/FailureReason.h"
#include "image/ImageCodec.h"

class TwDIB;
struct PhotoMetadata;
struct ProcessRequest;
class PreviewView;

// Turns one image into its processed form: the load ("File"), then each operation of the
// stage list (Stage.h) writing its own image of the view's stage cache, then publishes the
// result in displayImage. It restarts from the request's stage and takes earlier results
// from the cache. The result is done when displayImage holds the new result; failed, with
// the stage, the message and the reason, when a step failed (told to the request's failure
// report as it failed, before the end of the slice is reported); cancelled when abandoned
// (PipelineControl::cancel). It shows nothing itself.
//
// Threading: runs on the worker thread. A batch's run holds imageLock from start to end;
// a live preview's only while it changes displayImage or currentFile (PipelineControl).
// Either releases it before it reports a failure.
RunResult RunPipeline(const ProcessRequest& request, PreviewView* view);

// How a run of the live preview differs from a batch's: it can be abandoned, and it holds
// imageLock only while it changes what the view shows (displayImage, currentFile), so the
// user-interface thread can paint and measure the shown image while the stages are
// computed. The stage images other than displayImage belong to the one worker that runs.
struct PipelineControl {
    // Set by another thread: the run stops between bands of rows, frees the images of the
    // stage under way and of every later one, reports nothing and returns a cancelled result
    // with `cancelled` set. displayImage keeps the last complete result.
    CancelToken cancel;
    bool holdLockForRun = true;
    // Set by a batch, which wants displayImage alone: a rotation followed by a resize is
    // then made in one step that computes only the turned pixels the resize reads, and the
    // turned and cut images stay empty and the result moves to displayImage without a copy
    // (StageCache::turnedAndCutSkipped). Same result, same reports; where the step cannot
    // be taken the stages run one by one.
    bool resultOnly = false;
    // Whether the view's pictures are seen (PreviewView::ShowsPictures): a batch's file whose
    // result is made from the file's own blocks is then shown from a reduced picture, and
    // not decoded at all where no one looks (LosslessPreview.h).
    bool pictureSeen = true;
    bool cancelled = false;
    // A batch that reads files ahead hands the "File" stage the picture it has decoded
    // already (taken over by the run) with the metadata read beside it, and whether that
    // decoding succeeded and why not; the run then does not read the file itself.
    // Everything else, failures included, is as after a load of its own.
    TwDIB* preloaded = nullptr;
    PhotoMetadata* preloadedMetadata = nullptr;
    bool preloadedOk = false;
    FailureReason preloadedReason;
    // How that picture was decoded: reduced or not, and the full picture's size.
    LoadReduction preloadedReduction;
};

RunResult RunPipeline(const ProcessRequest& request, PreviewView* view, PipelineControl* control);
