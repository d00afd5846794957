#pragma once

#include "StageCache.h"

class BatchFileList;
class MainFrameControl;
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
};

// The main frame as the requests and commands find it: the one progress dialog and the
// three views. The frame registers itself when it is built, as the application's main
// window; tests can register their own.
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

    static FrameServices* Main();
    static void SetMain(FrameServices* frame);
};
