#pragma once

#include "processing/ProcessRequest.h"

#include <QMetaObject>
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

class QWidget;
class TwProgressDlg;
struct BatchResult;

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
    // The objects every request names; they belong to the frame and outlive the runner.
    // `mainWindow` is disabled while a request runs.
    WorkRunner(TwProgressDlg* dialog, QWidget* mainWindow, PreviewView* childView,
               BatchFileList* fileListView, ProcessingSettingsOwner* configView);
    ~WorkRunner();
    WorkRunner(const WorkRunner&) = delete;
    WorkRunner& operator=(const WorkRunner&) = delete;

    // The request under way, or the last one.
    ProcessRequest request;

    // Fills the request (the whole progress, the frame's objects) and runs it.
    int Run(int requestMode, const std::string& stageName, const std::string& filePath);
    // Runs `work` as it is, its progress shown in the dialog. Returns 0 at once, starting
    // nothing, while the dialog is already up (QDialog::Accepted otherwise).
    int Run(const ProcessRequest& work);

    // The worker thread's function; a batch's counts go to `batch` when given.
    static int WorkerProc(ProcessRequest* request, BatchResult* batch = nullptr);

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
    QMetaObject::Connection escape;
    std::thread worker;
    std::atomic<bool> workerFinished{true};
    bool busy = false;
};
