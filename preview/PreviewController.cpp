#include "RequestPreview.h"

#include "FrameServices.h"
#include "ImageLock.h"
#include "PreviewRefresher.h"
#include "StageNames.h"
#include "TwProgressDlg.h"

#include <mutex>

namespace {

void FillRequest(ProcessRequest* request, FrameServices* frame, int mode,
                 const std::string& stageName, const std::string& filePath) {
    request->requestMode = mode;
    request->stageName = stageName;
    request->filePath = filePath;
    request->progressSpan = 100.0f;
    request->progressBase = 0.0f;
    request->mainFrame = frame->MainFrame();
    request->childView = frame->ChildView();
    request->progressDlg = frame->ProgressDialog();
    request->fileListView = frame->FileListView();
    request->configView = frame->ConfigView();
}

void FollowNewImage(InteractivePreview* view) {
    if (view->IsFitToView()) {
        view->OnFitView();
    } else {
        view->SetZoom(view->CurrentZoom());
    }
}

// No refresh may touch the stage images while another run uses them.
void StopBackgroundRefresh(FrameServices* frame) {
    if (frame != nullptr && frame->Refresher() != nullptr) {
        frame->Refresher()->CancelAndWait();
    }
}

} // namespace

const ProcessingSettings* CurrentSettings(FrameServices* frame) {
    ProcessingSettingsOwner* owner = frame ? frame->ConfigView() : nullptr;
    return owner ? &owner->settings : nullptr;
}

void RequestPreview(InteractivePreview* view, const std::string& stageName,
                    const std::string& filePath) {
    const bool settingStage = stageName == StageNames::kRotate || stageName == StageNames::kFlip ||
                              stageName == StageNames::kCutting || stageName == StageNames::kReSize;
    if (settingStage && (view->showOriginal || view->currentFile == "NULL")) {
        return;
    }
    FrameServices* frame = view->host;
    if (stageName == StageNames::kFile && filePath == "NULL") {
        StopBackgroundRefresh(frame);
        {
            std::lock_guard lock(imageLock);
            view->FreeAll();
            // Nothing is shown any more: later requests must not bring the file back.
            view->currentFile = "NULL";
        }
        if (frame != nullptr && frame->Refresher() != nullptr) {
            frame->Refresher()->MarkCacheComplete();
        }
        view->ShowCleared();
        return;
    }
    if (settingStage && frame != nullptr && frame->Refresher() != nullptr &&
        CurrentSettings(frame) != nullptr) {
        PreviewRefresher::ViewState state;
        state.clientWidth = view->ClientWidth();
        state.clientHeight = view->ClientHeight();
        state.fitToView = view->IsFitToView();
        state.zoom = view->CurrentZoom();
        state.scrollX = view->ScrollX();
        state.scrollY = view->ScrollY();
        state.devicePixelRatio = view->DevicePixelRatio();
        frame->Refresher()->Request(view, stageName, *CurrentSettings(frame), state);
        return;
    }
    if (frame != nullptr && frame->ProgressDialog() != nullptr) {
        StopBackgroundRefresh(frame);
        TwProgressDlg* dialog = frame->ProgressDialog();
        FillRequest(&dialog->request, frame, kRequestPreview, stageName, filePath);
        dialog->DoModal();
        if (stageName == StageNames::kFile && frame->Refresher() != nullptr) {
            frame->Refresher()->MarkCacheComplete();
        }
    }
    FollowNewImage(view);
}

void RunBatchRequest(FrameServices* frame, int requestMode) {
    if (frame == nullptr || frame->ProgressDialog() == nullptr) {
        return;
    }
    StopBackgroundRefresh(frame);
    TwProgressDlg* dialog = frame->ProgressDialog();
    FillRequest(&dialog->request, frame, requestMode, StageNames::kFile, "NULL");
    frame->ChildView()->ResetScrolling();
    dialog->DoModal();
    if (frame->Refresher() != nullptr) {
        // Every stage image now belongs to the last file of the batch.
        frame->Refresher()->MarkCacheComplete();
    }
}
