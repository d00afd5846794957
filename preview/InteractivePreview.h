#pragma once

#include "processing/StageCache.h"

// What a preview request needs of the preview view beyond its stage images: its zoom mode,
// so that the view follows a new image.
//
// Threading: user-interface thread.
class InteractivePreview : public PreviewView {
public:
    virtual bool IsFitToView() const = 0;
    // A photo newly opened is shown fitted to the view, whatever the zoom was before.
    virtual bool FitsNewPhotos() const = 0;
    virtual float CurrentZoom() const = 0;
    virtual void OnFitView() = 0;
    virtual bool SetZoom(float zoom) = 0;
    // Scroll sizes of 0 x 0 and the position (0, 0), as a batch starts.
    virtual void ResetScrolling() = 0;
    // What a sample of a result must be placed like.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual int ScrollX() const = 0;
    virtual int ScrollY() const = 0;
    virtual double DevicePixelRatio() const = 0;
    // The shown image has gone: paint the empty preview now.
    virtual void ShowCleared() = 0;
};
