#pragma once

#include "RunResult.h"
#include "StageIndex.h"
#include "settings/ProcessingSettings.h"

#include <string>
#include <vector>

class MainFrameControl;
class PreviewView;
class ProgressState;

// What the worker does with a request.
enum RequestMode : int {
    kRequestPreview = 0,  // one image, for the preview: RunPipeline
    kRequestSelected = 1, // the selected files of the list: RunBatch over them
    kRequestAll = 2,      // all files of the list: RunBatch over them
};

// One file of a batch, as it was queued.
struct BatchFile {
    std::string path; // the source file
    // The folder the file was added with, whose subfolders its result keeps below the export
    // folder; empty for a file added on its own.
    std::string root;
};

// One unit of work. Copied field by field; the pointers own nothing (their objects belong
// to the main frame, or to the command-line program, and outlive every request). What the
// work is done with is in the request itself: whoever makes it copies the settings and the
// files, so the worker never reads a window, and a window changed meanwhile changes nothing.
struct ProcessRequest {
    StageIndex stage = StageIndex::None; // the first stage the pipeline recomputes
    std::string filePath = "NULL";
    float progressSpan = 100.0f;
    float progressBase = 0.0f;
    int requestMode = kRequestPreview;
    MainFrameControl* mainFrame = nullptr;
    PreviewView* childView = nullptr;
    ProgressState* progressDlg = nullptr;
    // The settings of the work, as they were when the request was made.
    ProcessingSettings settings;
    // A batch's files, in the order they are processed (the list's order); each outcome is
    // told by the file's place here (BatchObserver.h). Empty for a preview.
    std::vector<BatchFile> files;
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
// export): the defaults, then the stage, the file, the mode, the three pointers and the
// settings of `from`, and where its failures go. The progress slice is the caller's to set;
// the batch's files are not copied.
inline ProcessRequest PartOf(const ProcessRequest& from) {
    ProcessRequest part;
    part.stage = from.stage;
    part.filePath = from.filePath;
    part.requestMode = from.requestMode;
    part.mainFrame = from.mainFrame;
    part.childView = from.childView;
    part.progressDlg = from.progressDlg;
    part.settings = from.settings;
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
