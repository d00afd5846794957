#pragma once

#include <string>

class BatchFileList;
class MainFrameControl;
class PreviewView;
class ProgressState;
struct ProcessingSettingsOwner;

// What the worker does with a request.
enum RequestMode : int {
    kRequestPreview = 0,  // one image, for the preview: RunPipeline
    kRequestSelected = 1, // the selected items of the file list: RunBatchSelected
    kRequestAll = 2,      // all items of the file list: RunBatchAll
};

// One unit of work. Copied field by field; the pointers own nothing (their objects belong
// to the main frame, or to the command-line program, and outlive every request).
struct ProcessRequest {
    std::string stageName = "0";
    std::string filePath = "NULL";
    float progressSpan = 100.0f;
    float progressBase = 0.0f;
    int requestMode = kRequestPreview;
    MainFrameControl* mainFrame = nullptr;
    PreviewView* childView = nullptr;
    ProgressState* progressDlg = nullptr;
    BatchFileList* fileListView = nullptr;
    ProcessingSettingsOwner* configView = nullptr;
};

// The main window as the worker sees it: disabled while a run goes on.
//
// Threading: called on the worker thread; a window implementation carries it out on the
// user-interface thread.
class MainFrameControl {
public:
    virtual ~MainFrameControl() = default;
    virtual void EnableMainWindow(bool enable) = 0;
};
