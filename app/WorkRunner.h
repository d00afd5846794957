#pragma once

#include "processing/ProcessRequest.h"

#include <QMetaObject>
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

class BatchObserver;
class QWidget;
class TwFileListView;
class TwProgressDlg;
struct BatchResult;
struct ProcessingSettingsOwner;

// Runs every request of the window the same way: one worker thread for the request, the
// main window disabled while it works, and the user-interface thread waiting in the
// progress dialog, which shows the worker's progress. Esc in the dialog asks a batch to stop
// before its next file; a preview runs to its end. The work shows nothing itself: the
// requests the runner fills tell each failure, as it happens, to ShowFailure, which shows
// its message box (the worker waits for it), so a file's box comes before the next file.
//
// Threading: Run and the constructor run on the user-interface thread. The worker reads
// `request`, reports through the dialog's progress state and reaches windows only through
// RunOnUiThread. Run returns only after the worker thread has ended, so there is never a
// second worker.
class WorkRunner {
public:
    // The objects every request names, and those its work is taken from: the form's settings
    // and, for a batch, the list's files. They belong to the frame and outlive the runner.
    // `mainWindow` is disabled while a request runs.
    WorkRunner(TwProgressDlg* dialog, QWidget* mainWindow, PreviewView* childView,
               TwFileListView* fileList, const ProcessingSettingsOwner* form);
    ~WorkRunner();
    WorkRunner(const WorkRunner&) = delete;
    WorkRunner& operator=(const WorkRunner&) = delete;

    // The request under way, or the last one.
    ProcessRequest request;

    // Fills the request (the whole progress, the frame's objects, a copy of the form's
    // settings) and runs it. A batch takes the list's files (every one, or the selected ones
    // for kRequestSelected) and tells the list their outcomes (ListStatusObserver).
    int Run(int requestMode, StageIndex stage, const std::string& filePath);
    // Runs `work` as it is, its progress shown in the dialog, a batch's files told to
    // `observer` (none: nobody). Returns 0 at once, starting nothing, while the dialog is
    // already up (QDialog::Accepted otherwise).
    int Run(const ProcessRequest& work, BatchObserver* observer = nullptr);

    // The worker thread's function; a batch's files are told to `observer`, its counts go to
    // `batch` when given.
    static int WorkerProc(ProcessRequest* request, BatchObserver* observer = nullptr,
                          BatchResult* batch = nullptr);

    // Told, on the user-interface thread after every batch, its counts and how long it took.
    std::function<void(const BatchResult& counts, double seconds)> batchFinished;

    // What a request names as its main frame: the main window, switched on the
    // user-interface thread.
    MainFrameControl* MainWindow() { return &windowSwitch; }

    // Whether a request is under way (its dialog up, its worker working).
    bool Busy() const { return busy; }
    bool BatchUnderWay() const { return busy && request.requestMode != kRequestPreview; }
    // Asks the batch under way to stop before its next file, as Esc does.
    void StopBatch();

    // The status bar's line for a finished batch: "N files: K OK, E errors, T s", and the
    // originals and other replaced files moved to the Trash when there were any; for a batch
    // refused as a whole, that nothing was touched and why.
    static QString Summary(const BatchResult& counts, double seconds);

private:
    // The main window as the worker sees it: disabled and enabled again on the
    // user-interface thread, whichever thread asks.
    class WindowSwitch : public MainFrameControl {
    public:
        explicit WindowSwitch(QWidget* window) : window(window) {}
        void EnableMainWindow(bool enable) override;

    private:
        QWidget* window;
    };

    TwProgressDlg* dialog;
    WindowSwitch windowSwitch;
    ProcessRequest frameObjects; // the pointers of every request
    TwFileListView* fileList;
    const ProcessingSettingsOwner* form;
    QMetaObject::Connection escape;
    std::thread worker;
    std::atomic<bool> workerFinished{true};
    bool busy = false;
};
