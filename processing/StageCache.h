#pragma once

#include "PhotoMetadata.h"
#include "StageNames.h"
#include "TwDIB.h"

#include <string>

// The six stage images of the preview and the file they come from. The preview view owns
// one; the pipeline writes it on the worker thread. Every member is read and written only
// while imageLock is held.
struct StageCache {
    TwDIB displayImage;  // what the view paints
    TwDIB originalImage; // as loaded by "File"
    TwDIB flippedImage;
    TwDIB rotatedImage;
    TwDIB cutImage;
    TwDIB resizedImage;
    // The path of the image shown; "NULL" until a file has been loaded.
    std::string currentFile = "NULL";
    // What that file carries besides its pixels (EXIF, XMP, IPTC, ICC profile), written
    // into its result. Set by the "File" stage with `originalImage`.
    PhotoMetadata metadata;
    // Set: the view shows the loaded image unprocessed.
    bool showOriginal = true;
    // Set: the last run made its result without the turned and the cut image (a batch's
    // chained step, see PipelineControl::resultOnly) and handed the result itself to
    // displayImage; those three are empty although their stages are enabled, and a run
    // that would start after the rotation starts at it. Cleared only once a run has made
    // both again: a run abandoned or failed before then leaves them missing still.
    bool turnedAndCutSkipped = false;

    // The stage order (StageNames::StageOrder) a run asked to start at `order` starts at.
    int FirstOrderToRun(int order) const {
        const int rotate = StageNames::StageOrder(StageNames::kRotate);
        return turnedAndCutSkipped && order > rotate ? rotate : order;
    }

    void FreeAll() {
        displayImage.Free();
        originalImage.Free();
        flippedImage.Free();
        rotatedImage.Free();
        cutImage.Free();
        resizedImage.Free();
        turnedAndCutSkipped = false;
    }
};

// What the processing code needs of the preview view: its stage images and a way to show
// the newest result fitted to the window.
//
// Threading: the batch calls FitAndRepaint on the worker thread; a window implementation
// must carry it out on the user-interface thread and return only when it is done. It is
// never called while imageLock is held by the calling thread.
class PreviewView : public StageCache {
public:
    virtual ~PreviewView() = default;
    virtual void FitAndRepaint() = 0;
};
