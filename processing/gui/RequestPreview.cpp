/*
 * Turns a preview or batch command into the request held by the frame's progress dialog and runs
 * that dialog modally. The registered FrameServices supplies the dialog and the views. After a
 * preview request, the view re-applies its zoom.
 */
#include "RequestPreview.h"

#include "FrameServices.h"
#include "ImageLock.h"
#include "StageNames.h"
#include "TwProgressDlg.h"

#include <mutex>

namespace {

void FillRequest(ProcessRequest* request, FrameServices* frame, int mode,
                 const std::string& stageName, const std::string& filePath) {
    request->requestMode = mode;
    request->stageName = stageName;
    request->filePath = filePath;
    // The request covers the whole progress range, from 0 to 100.
    request->progressSpan = 100.0f;
    request->progressBase = 0.0f;
    request->mainFrame = frame->MainFrame();
    request->childView = frame->ChildView();
    request->progressDlg = frame->ProgressDialog();
    request->fileListView = frame->FileListView();
    request->configView = frame->ConfigView();
}

} // namespace

void RequestPreview(InteractivePreview* view, const std::string& stageName,
                    const std::string& filePath) {
    const bool settingStage = stageName == StageNames::kRotate || stageName == StageNames::kFlip ||
                              stageName == StageNames::kCutting || stageName == StageNames::kReSize;
    // While the original is shown, or no file is loaded ("NULL"), a setting change cannot alter
    // the screen, so no pipeline runs.
    if (settingStage && (view->showOriginal || view->currentFile == "NULL")) {
        return;
    }
    if (stageName == StageNames::kFile && filePath == "NULL") {
        // The stage images are freed under imageLock so this cannot interleave with any other
        // holder of that lock.
        std::lock_guard lock(imageLock);
        view->FreeAll();
        return;
    }
    FrameServices* frame = FrameServices::Main();
    if (frame != nullptr && frame->ProgressDialog() != nullptr) {
        TwProgressDlg* dialog = frame->ProgressDialog();
        FillRequest(&dialog->request, frame, kRequestPreview, stageName, filePath);
        dialog->DoModal();
    }
    // This runs even when no frame or dialog is registered, so the view is re-fitted or re-zoomed
    // in every case but the two early returns.
    if (view->IsFitToView()) {
        view->OnFitView();
    } else {
        view->SetZoom(view->CurrentZoom());
    }
}

void RunBatchRequest(int requestMode) {
    FrameServices* frame = FrameServices::Main();
    if (frame == nullptr || frame->ProgressDialog() == nullptr) {
        return;
    }
    TwProgressDlg* dialog = frame->ProgressDialog();
    FillRequest(&dialog->request, frame, requestMode, StageNames::kFile, "NULL");
    // Scrolling is reset before the dialog runs, so the batch starts from a 0 x 0 view.
    frame->ChildView()->ResetScrolling();
    dialog->DoModal();
}
