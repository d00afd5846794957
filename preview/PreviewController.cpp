#include "PreviewController.h"

#include "InteractivePreview.h"
#include "PreviewRefresher.h"
#include "processing/ImageLock.h"
#include "processing/ProcessRequest.h"
#include "settings/ProcessingSettings.h"

#include <mutex>

namespace {

void FollowNewImage(InteractivePreview* view) {
    if (view->IsFitToView()) {
        view->OnFitView();
    } else {
        view->SetZoom(view->CurrentZoom());
    }
}

} // namespace

PreviewController::PreviewController(const ProcessingSettingsOwner* settings, ModalRun modalRun,
                                     QObject* parent)
    : QObject(parent), settings(settings), modalRun(std::move(modalRun)),
      refresher(new PreviewRefresher(this)) {}

void PreviewController::StopBackgroundRefresh() {
    refresher->CancelAndWait();
}

void PreviewController::RequestPreview(InteractivePreview* view, StageIndex stage,
                                       const std::string& filePath) {
    const bool settingStage = IsOperation(stage);
    if (settingStage && (view->showOriginal || view->currentFile == "NULL")) {
        return;
    }
    if (stage == StageIndex::File && filePath == "NULL") {
        StopBackgroundRefresh();
        {
            std::lock_guard lock(imageLock);
            view->FreeAll();
            // Nothing is shown any more: later requests must not bring the file back.
            view->currentFile = "NULL";
        }
        refresher->MarkCacheComplete();
        view->ShowCleared();
        return;
    }
    if (settingStage && settings != nullptr) {
        PreviewRefresher::ViewState state;
        state.clientWidth = view->ClientWidth();
        state.clientHeight = view->ClientHeight();
        state.fitToView = view->IsFitToView();
        state.zoom = view->CurrentZoom();
        state.scrollX = view->ScrollX();
        state.scrollY = view->ScrollY();
        state.devicePixelRatio = view->DevicePixelRatio();
        refresher->Request(view, stage, settings->settings, state);
        return;
    }
    const std::string shownBefore = view->currentFile;
    if (modalRun) {
        StopBackgroundRefresh();
        modalRun(kRequestPreview, stage, filePath);
        if (stage == StageIndex::File) {
            refresher->MarkCacheComplete();
        }
    }
    // Another photo than the one shown starts fitted; the same one shown again (the display
    // mode switched, the file reopened) keeps the zoom the user chose for it.
    if (stage == StageIndex::File && view->FitsNewPhotos() && view->currentFile != shownBefore &&
        view->currentFile != "NULL") {
        view->OnFitView();
        return;
    }
    FollowNewImage(view);
}

void PreviewController::RunBatchRequest(InteractivePreview* view, int requestMode) {
    if (!modalRun) {
        return;
    }
    StopBackgroundRefresh();
    view->ResetScrolling();
    modalRun(requestMode, StageIndex::File, "NULL");
    // Every stage image now belongs to the last file of the batch.
    refresher->MarkCacheComplete();
}
