#include "WorkRunner.h"

#include "filelist/ListStatusObserver.h"
#include "filelist/TwFileListView.h"
#include "processing/BatchRunner.h"
#include "processing/Pipeline.h"
#include "processing/StageCache.h"
#include "processing/UserMessages.h"
#include "settings/ProcessingSettings.h"
#include "ui/GuiMessagePresenter.h"
#include "ui/TwProgressDlg.h"
#include "ui/UiThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QWidget>

WorkRunner::WorkRunner(TwProgressDlg* dialog, QWidget* mainWindow, PreviewView* childView,
                       TwFileListView* fileList, const ProcessingSettingsOwner* form)
    : dialog(dialog), windowSwitch(mainWindow), fileList(fileList), form(form) {
    frameObjects.mainFrame = &windowSwitch;
    frameObjects.childView = childView;
    // The work shows nothing itself: each failure becomes a message box as it happens
    // (on the worker, which waits for the box), before the work goes on.
    frameObjects.reportFailure = ShowFailure;
    escape =
        QObject::connect(dialog, &TwProgressDlg::escapePressed, dialog, [this] { StopBatch(); });
}

void WorkRunner::WindowSwitch::EnableMainWindow(bool enable) {
    RunOnUiThread(window, [this, enable] { window->setEnabled(enable); });
}

void WorkRunner::StopBatch() {
    if (busy && request.requestMode != kRequestPreview) {
        dialog->cancelRequested.store(true);
    }
}

QString WorkRunner::Summary(const BatchResult& counts, double seconds) {
    if (!counts.refusal.empty()) {
        // Its message has been shown; the status bar keeps it in view.
        return QCoreApplication::translate("WorkRunner", "Batch not started, no file touched: %1")
            .arg(QString::fromStdString(counts.refusal));
    }
    QString line = QCoreApplication::translate("WorkRunner", "%1 files: %2 OK, %3 errors, %4 s")
                       .arg(counts.taken)
                       .arg(counts.succeeded)
                       .arg(counts.failed)
                       .arg(QLocale().toString(seconds, 'f', 1));
    if (counts.Undone() > 0) {
        line += QCoreApplication::translate("WorkRunner", ", %1 not done (stopped)")
                    .arg(counts.Undone());
    }
    if (counts.trashed > 0) {
        line +=
            counts.trashed == 1
                ? QCoreApplication::translate("WorkRunner", "; 1 original moved to the Trash.")
                : QCoreApplication::translate("WorkRunner", "; %1 originals moved to the Trash.")
                      .arg(counts.trashed);
    }
    // Earlier results and other files a result took the place of: in the Trash too.
    if (counts.otherTrashed > 0) {
        line += QLatin1String(counts.trashed > 0 ? " " : "; ");
        line +=
            counts.otherTrashed == 1
                ? QCoreApplication::translate("WorkRunner", "1 replaced file moved to the Trash.")
                : QCoreApplication::translate("WorkRunner", "%n replaced files moved to the Trash.",
                                              nullptr, counts.otherTrashed);
    }
    return line;
}

WorkRunner::~WorkRunner() {
    QObject::disconnect(escape);
    if (worker.joinable()) {
        worker.join();
    }
}

int WorkRunner::Run(int requestMode, StageIndex stage, const std::string& filePath) {
    ProcessRequest work = frameObjects;
    work.requestMode = requestMode;
    work.stage = stage;
    work.filePath = filePath;
    work.progressSpan = 100.0f;
    work.progressBase = 0.0f;
    work.settings = form->settings;
    if (requestMode == kRequestPreview) {
        return Run(work);
    }
    // The batch works on the files as they are listed now; the list cannot change while it
    // runs (the window is disabled), so the rows stay the files' rows.
    std::vector<int> rows;
    work.files = fileList->BatchFiles(requestMode == kRequestSelected, &rows);
    ListStatusObserver listStatus(fileList, std::move(rows));
    return Run(work, &listStatus);
}

int WorkRunner::Run(const ProcessRequest& work, BatchObserver* observer) {
    if (dialog->isVisible()) {
        return 0;
    }
    // A worker from the previous run may still be finishing its last call.
    if (worker.joinable()) {
        worker.join();
    }
    request = work;
    request.progressDlg = dialog;
    dialog->workerRunning.store(true);
    dialog->cancelRequested.store(false);
    workerFinished.store(false);
    busy = true;
    const bool batch = request.requestMode != kRequestPreview;
    if (batch) {
        GuiMessagePresenter::BeginBatch();
    }
    // The dialog does not block the main window: it is disabled before the dialog shows,
    // not only once the worker gets to it.
    if (request.mainFrame != nullptr) {
        request.mainFrame->EnableMainWindow(false);
    }
    QElapsedTimer clock;
    clock.start();
    BatchResult counts;
    worker = std::thread([this, observer, &counts] {
        WorkerProc(&request, observer, &counts);
        workerFinished.store(true);
    });
    const int result = dialog->DoModal();
    // The worker's last step (enabling the main window) is carried out by this thread;
    // keep handling events until it is done, then the thread can be joined.
    while (!workerFinished.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    worker.join();
    const double seconds = double(clock.elapsed()) / 1000.0;
    if (batch) {
        GuiMessagePresenter::EndBatch();
    }
    busy = false;
    if (batch && batchFinished) {
        batchFinished(counts, seconds);
    }
    return result;
}

int WorkRunner::WorkerProc(ProcessRequest* request, BatchObserver* observer, BatchResult* batch) {
    BatchResult counts;
    if (request->mainFrame != nullptr) {
        request->mainFrame->EnableMainWindow(false);
    }
    switch (request->requestMode) {
    case kRequestPreview:
        RunPipeline(*request, request->childView);
        break;
    case kRequestSelected:
    case kRequestAll:
        counts = RunBatch(*request, observer);
        break;
    default:
        break;
    }
    if (batch != nullptr) {
        *batch = counts;
    }
    request->progressDlg->workerRunning.store(false);
    if (request->mainFrame != nullptr) {
        request->mainFrame->EnableMainWindow(true);
    }
    return 0;
}
