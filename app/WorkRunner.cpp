#include "WorkRunner.h"

#include "processing/BatchRunner.h"
#include "processing/Pipeline.h"
#include "processing/StageCache.h"
#include "settings/ProcessingSettings.h"
#include "ui/TwProgressDlg.h"

#include <QCoreApplication>

WorkRunner::WorkRunner(TwProgressDlg* dialog, MainFrameControl* mainFrame, PreviewView* childView,
                       BatchFileList* fileListView, ProcessingSettingsOwner* configView)
    : dialog(dialog) {
    frameObjects.mainFrame = mainFrame;
    frameObjects.childView = childView;
    frameObjects.fileListView = fileListView;
    frameObjects.configView = configView;
    escape = QObject::connect(dialog, &TwProgressDlg::escapePressed, dialog, [this] {
        if (request.requestMode != kRequestPreview) {
            this->dialog->cancelRequested.store(true);
        }
    });
}

WorkRunner::~WorkRunner() {
    QObject::disconnect(escape);
    if (worker.joinable()) {
        worker.join();
    }
}

int WorkRunner::Run(int requestMode, const std::string& stageName, const std::string& filePath) {
    ProcessRequest work = frameObjects;
    work.requestMode = requestMode;
    work.stageName = stageName;
    work.filePath = filePath;
    work.progressSpan = 100.0f;
    work.progressBase = 0.0f;
    return Run(work);
}

int WorkRunner::Run(const ProcessRequest& work) {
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
    BatchResult counts;
    worker = std::thread([this, &counts] {
        WorkerProc(&request, &counts);
        workerFinished.store(true);
    });
    const int result = dialog->DoModal();
    // The worker's last step (enabling the main window) is carried out by this thread;
    // keep handling events until it is done, then the thread can be joined.
    while (!workerFinished.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    worker.join();
    const ProcessingSettings* settings =
        request.configView != nullptr ? &request.configView->settings : nullptr;
    if (request.requestMode != kRequestPreview && batchReport && settings != nullptr &&
        settings->overwriteOriginal && settings->moveOriginalsToTrash) {
        batchReport(std::to_string(counts.trashed) +
                    (counts.trashed == 1 ? " original" : " originals") + " moved to the Trash.");
    }
    return result;
}

int WorkRunner::WorkerProc(ProcessRequest* request, BatchResult* batch) {
    BatchResult counts;
    if (request->mainFrame != nullptr) {
        request->mainFrame->EnableMainWindow(false);
    }
    switch (request->requestMode) {
    case kRequestPreview:
        RunPipeline(*request, request->childView);
        break;
    case kRequestSelected:
        counts = RunBatchSelected(*request, request->fileListView);
        break;
    case kRequestAll:
        counts = RunBatchAll(*request, request->fileListView);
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
