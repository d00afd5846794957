#pragma once

#include "RunResult.h"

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
    // Where each failure of the work goes as it happens (RunResult.h); the work itself shows
    // nothing.
    FailureReport reportFailure;
};

// Tells the request's failure report of `failure`, when it has one.
inline void ReportFailure(const ProcessRequest& request, const RunResult& failure) {
    if (request.reportFailure) {
        request.reportFailure(failure);
    }
}

// A request for a part of the work of `from` (one file of a batch, the pipeline of one
// export): the defaults, then the stage, the file, the mode and the five pointers of
// `from`, and where its failures go. The progress slice is the caller's to set; the file
// list is not copied.
inline ProcessRequest PartOf(const ProcessRequest& from) {
    ProcessRequest part;
    part.stageName = from.stageName;
    part.filePath = from.filePath;
    part.requestMode = from.requestMode;
    part.mainFrame = from.mainFrame;
    part.childView = from.childView;
    part.progressDlg = from.progressDlg;
    part.configView = from.configView;
    part.reportFailure = from.reportFailure;
    return part;
}

// The main window as the worker sees it: disabled while a run goes on.
//
// Threading: called on the worker thread; a window implementation carries it out on the
// user-interface thread.
class MainFrameControl {
public:
    virtual ~MainFrameControl() = default;
    virtual void EnableMainWindow(bool enable) = 0;
};
