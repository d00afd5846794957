#pragma once

#include "StageCache.h"

class BatchFileList;
class FrameServices;
class MainFrameControl;
class PreviewRefresher;
class TwProgressDlg;
struct ProcessingSettingsOwner;

// What a preview request needs of the preview view beyond its stage images: its zoom mode,
// so that the view follows a new image.
//
// Threading: user-interface thread.
class InteractivePreview : public PreviewView {
public:
    virtual bool IsFitToView() const = 0;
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

    // The frame that owns the view and runs its requests; set by that frame.
    FrameServices* host = nullptr;
};

// The main frame as the requests and commands find it: the one progress dialog, the live
// preview's refresher and the three views. The frame hands itself to the preview view as
// its host; nothing looks it up.
//
// Threading: user-interface thread.
class FrameServices {
public:
    virtual ~FrameServices() = default;
    virtual TwProgressDlg* ProgressDialog() = 0;
    virtual MainFrameControl* MainFrame() = 0;
    virtual InteractivePreview* ChildView() = 0;
    virtual BatchFileList* FileListView() = 0;
    virtual ProcessingSettingsOwner* ConfigView() = 0;
    virtual PreviewRefresher* Refresher() = 0;
};
