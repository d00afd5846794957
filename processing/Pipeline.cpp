#include "Pipeline.h"

#include "ImageCodec.h"
#include "ImageLock.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "RowParallel.h"
#include "StageCache.h"
#include "StageNames.h"
#include "StageSizes.h"
#include "TwTool.h"
#include "UserMessages.h"

#include <initializer_list>

namespace {

constexpr int kFlipOrder = 1;
constexpr int kRotateOrder = 2;
constexpr int kCuttingOrder = 3;
constexpr int kReSizeOrder = 4;

} // namespace

int RunPipeline(const ProcessRequest& request, PreviewView* view) {
    PipelineControl control;
    return RunPipeline(request, view, &control);
}

int RunPipeline(const ProcessRequest& request, PreviewView* view, PipelineControl* control) {
    control->cancelled = false;
    std::unique_lock lock(imageLock, std::defer_lock);
    // A batch holds the lock for the whole run; the live preview only while it changes what
    // the view shows.
    auto lockForDisplay = [&] {
        if (!lock.owns_lock()) {
            lock.lock();
        }
    };
    auto unlockAfterDisplay = [&] {
        if (!control->holdLockForRun && lock.owns_lock()) {
            lock.unlock();
        }
    };
    lockForDisplay();
    const RowParallel::ScopedCancellation cancellation(control->cancel);

    std::string stage = request.stageName;
    const std::string filePath = request.filePath;
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;
    const ProcessingSettings& settings = request.configView->settings;
    auto report = [&](double percent) {
        if (progress != nullptr) {
            progress->SetProgress(percent);
        }
    };

    if (progress != nullptr) {
        progress->SetProgressText(stage == StageNames::kFile ? filePath : view->currentFile);
    }
    report(B);

    if (stage == StageNames::kFile) {
        view->currentFile = filePath;
        unlockAfterDisplay();
        if (!LoadImageFile(filePath, &view->originalImage)) {
            lockForDisplay();
            view->FreeAll();
            lock.unlock();
            ShowUserMessage(FormatUserMessage("Load file error : %s", filePath));
            report(B + S);
            return 0;
        }
        if (view->showOriginal) {
            lockForDisplay();
            view->displayImage.CopyFrom(&view->originalImage);
            view->flippedImage.Free();
            view->rotatedImage.Free();
            view->cutImage.Free();
            view->resizedImage.Free();
            report(B + S);
            return 1;
        }
        stage = StageNames::kFlip;
    }
    unlockAfterDisplay();
    const int order = StageNames::StageOrder(stage);
    // An enabled stage is recomputed when the run starts at it or before it.
    auto recompute = [&](int stageOrder) { return order >= kFlipOrder && order <= stageOrder; };

    TwDIB* input = &view->originalImage;
    // A failed stage: show its input, free its image and every later one, then tell the
    // user, with the lock released. An abandoned one only frees: its image is half-written,
    // and the next run recomputes from its stage.
    auto fail = [&](const char* message, std::initializer_list<TwDIB*> freed) {
        if (control->cancel != nullptr && control->cancel->load()) {
            for (TwDIB* image : freed) {
                image->Free();
            }
            control->cancelled = true;
            if (lock.owns_lock()) {
                lock.unlock();
            }
            return 0;
        }
        lockForDisplay();
        view->displayImage.CopyFrom(input);
        for (TwDIB* image : freed) {
            image->Free();
        }
        const std::string file = view->currentFile;
        lock.unlock();
        ShowUserMessage(FormatUserMessage(message, file));
        report(B + S);
        return 0;
    };
    report(B + 0.2 * S);
    if (settings.flipEnabled) {
        if (recompute(kFlipOrder) &&
            !TwTool::Flip(input, &view->flippedImage, settings.flipHorizontal,
                          settings.flipVertical)) {
            return fail("Flip process error : %s", {&view->flippedImage, &view->rotatedImage,
                                                    &view->cutImage, &view->resizedImage});
        }
        input = &view->flippedImage;
    }

    report(B + 0.4 * S);
    if (settings.rotateEnabled) {
        if (recompute(kRotateOrder) &&
            !TwTool::Rotate(input, &view->rotatedImage, settings.rotateClockwise,
                            settings.rotateAngle)) {
            return fail("Rotate process error : %s",
                        {&view->rotatedImage, &view->cutImage, &view->resizedImage});
        }
        input = &view->rotatedImage;
    }

    report(B + 0.6 * S);
    if (StageSizes::CutEnabled(settings)) {
        if (recompute(kCuttingOrder)) {
            StageSizes::Margins m;
            if (!StageSizes::CutMargins(settings, input->Width(), input->Height(), &m) ||
                !TwTool::Cut(input, &view->cutImage, m.left, m.top, m.right, m.bottom)) {
                return fail("Cut process error : %s", {&view->cutImage, &view->resizedImage});
            }
        }
        input = &view->cutImage;
    }

    report(B + 0.8 * S);
    if (StageSizes::ResizeEnabled(settings)) {
        if (recompute(kReSizeOrder)) {
            int newWidth = 0;
            int newHeight = 0;
            if (!StageSizes::ResizeTarget(settings, input->Width(), input->Height(), &newWidth,
                                          &newHeight) ||
                !TwTool::Resize(input, &view->resizedImage, newWidth, newHeight)) {
                return fail("Resize process error : %s", {&view->resizedImage});
            }
        }
        input = &view->resizedImage;
    }

    report(B + 0.9 * S);
    lockForDisplay();
    view->displayImage.CopyFrom(input);
    report(B + S);
    return 1;
}
