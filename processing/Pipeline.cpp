#include "Pipeline.h"

#include "ImageCodec.h"
#include "ImageLock.h"
#include "MemoryBudget.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "RowParallel.h"
#include "StageCache.h"
#include "StageNames.h"
#include "StageSizes.h"
#include "TwTool.h"
#include "UserMessages.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kFlipOrder = 1;
constexpr int kRotateOrder = 2;
constexpr int kCuttingOrder = 3;
constexpr int kReSizeOrder = 4;
constexpr const char* kLoadFileError = "Load file error : %s";

// Bytes held by the six images of the cache.
uint64_t HeldBytes(const StageCache& cache) {
    return cache.displayImage.BlockSize() + cache.originalImage.BlockSize() +
           cache.flippedImage.BlockSize() + cache.rotatedImage.BlockSize() +
           cache.cutImage.BlockSize() + cache.resizedImage.BlockSize();
}

// The memory rule of a stage (MemoryBudget.h): its new image of width x height pixels,
// counted twice for the copy the run publishes, beside every image the cache still holds.
// The stage's own target is freed first, as the stage replaces it anyway.
bool StageFits(const StageCache& cache, TwDIB* target, int64_t width, int64_t height) {
    target->Free();
    if (width <= 0 || height <= 0) {
        return true; // the stage refuses such a size itself, with nothing allocated
    }
    const MemoryBudget::HeldScope held(HeldBytes(cache));
    return MemoryBudget::Allows(2 * MemoryBudget::ImageBytes(uint64_t(width), uint64_t(height)));
}

int RunStages(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
              const char** failMessage);

// Rotation, cut and resize in one step into resizedImage (TwTool::RotateCutResize), when
// both the rotation and the resize are enabled. False, with nothing changed but
// resizedImage freed, when the step cannot be taken: the stages then run one by one and
// meet any failure at the stage that has it, with that stage's message.
bool RotateCutResizeAtOnce(const ProcessingSettings& settings, StageCache* view,
                           const TwDIB* input) {
    if (!settings.rotateEnabled || !StageSizes::ResizeEnabled(settings) ||
        input->BitCount() != 24) {
        return false;
    }
    int turnedWidth = 0;
    int turnedHeight = 0;
    TwTool::RotatedSize(input->Width(), input->Height(), settings.rotateClockwise,
                        settings.rotateAngle, &turnedWidth, &turnedHeight);
    StageSizes::Margins m;
    if (StageSizes::CutEnabled(settings) &&
        !StageSizes::CutMargins(settings, turnedWidth, turnedHeight, &m)) {
        return false;
    }
    int newWidth = 0;
    int newHeight = 0;
    const int64_t cutWidth = int64_t(turnedWidth) - m.left - m.right;
    const int64_t cutHeight = int64_t(turnedHeight) - m.top - m.bottom;
    if (turnedWidth <= 0 || turnedHeight <= 0 || cutWidth <= 0 || cutHeight <= 0 || m.left < 0 ||
        m.top < 0 || m.right < 0 || m.bottom < 0 ||
        !StageSizes::ResizeTarget(settings, int(cutWidth), int(cutHeight), &newWidth, &newHeight) ||
        !StageFits(*view, &view->resizedImage, newWidth, newHeight)) {
        return false;
    }
    return TwTool::RotateCutResize(input, &view->resizedImage, settings.rotateClockwise,
                                   settings.rotateAngle, m.left, m.top, m.right, m.bottom, newWidth,
                                   newHeight);
}

} // namespace

int RunPipeline(const ProcessRequest& request, PreviewView* view) {
    PipelineControl control;
    return RunPipeline(request, view, &control);
}

// Running out of memory is a failure of the step under way, never the end of the program:
// every image operation reports it as its own failure, and anything else that cannot get
// memory (a path, a message) ends the run here as that step's failure, with the cache
// emptied, the lock released and the message shown when it can still be made.
int RunPipeline(const ProcessRequest& request, PreviewView* view, PipelineControl* control) {
    // Until a stage is under way, a failure belongs to the stage the request starts at.
    const char* failMessage = kLoadFileError;
    const std::pair<const char*, const char*> stageMessages[] = {
        {StageNames::kFlip, "Flip process error : %s"},
        {StageNames::kRotate, "Rotate process error : %s"},
        {StageNames::kCutting, "Cut process error : %s"},
        {StageNames::kReSize, "Resize process error : %s"},
    };
    for (const auto& [stageName, message] : stageMessages) {
        if (request.stageName == stageName) {
            failMessage = message;
        }
    }
    try {
        return RunStages(request, view, control, &failMessage);
    } catch (const std::exception&) {
        {
            std::lock_guard lock(imageLock);
            view->FreeAll();
        }
        try {
            std::string file = request.filePath;
            if (failMessage != kLoadFileError) {
                std::lock_guard lock(imageLock);
                file = view->currentFile;
            }
            ShowUserMessage(FormatUserMessage(failMessage, file));
        } catch (const std::exception&) {
            // Not even the message can be made; the caller still learns of the failure.
        }
        if (request.progressDlg != nullptr) {
            request.progressDlg->SetProgress(double(request.progressBase) + request.progressSpan);
        }
        return 0;
    }
}

namespace {

int RunStages(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
              const char** failMessage) {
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
        // Every stage image is replaced by this run or freed by its failure: give their
        // memory back before the new picture needs it. The shown image stays until the
        // new one replaces it.
        for (TwDIB* image : {&view->originalImage, &view->flippedImage, &view->rotatedImage,
                             &view->cutImage, &view->resizedImage}) {
            image->Free();
        }
        unlockAfterDisplay();
        bool loaded = false;
        FailureReason reason;
        if (control->preloaded != nullptr) {
            loaded = control->preloadedOk;
            if (loaded) {
                view->originalImage.Swap(*control->preloaded);
                if (control->preloadedMetadata != nullptr) {
                    view->metadata = std::move(*control->preloadedMetadata);
                }
            } else {
                view->metadata.Clear();
                reason = control->preloadedReason;
            }
        } else {
            const MemoryBudget::HeldScope held(HeldBytes(*view));
            loaded = LoadImageFile(filePath, &view->originalImage, &view->metadata, &reason);
        }
        if (!loaded) {
            lockForDisplay();
            view->FreeAll();
            lock.unlock();
            ShowUserMessage(FormatUserMessage(kLoadFileError, filePath), reason.Text());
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
    const int order = view->FirstOrderToRun(StageNames::StageOrder(stage));
    // An enabled stage is recomputed when the run starts at it or before it.
    auto recompute = [&](int stageOrder) { return order >= kFlipOrder && order <= stageOrder; };
    // The stage images this run rewrites go before the first new one is made, so the old
    // and new pictures are never held together.
    const std::pair<bool, TwDIB*> rewritten[] = {
        {settings.flipEnabled && recompute(kFlipOrder), &view->flippedImage},
        {settings.rotateEnabled && recompute(kRotateOrder), &view->rotatedImage},
        {StageSizes::CutEnabled(settings) && recompute(kCuttingOrder), &view->cutImage},
        {StageSizes::ResizeEnabled(settings) && recompute(kReSizeOrder), &view->resizedImage},
    };
    for (const auto& [freed, image] : rewritten) {
        if (freed) {
            image->Free();
        }
    }

    TwDIB* input = &view->originalImage;
    // Makes `shown` what the view shows. A batch copies under the lock it holds anyway. The
    // live preview copies outside the lock, in bands it can abandon, and swaps the copy in:
    // a paint never waits for a whole copy, and an abandoned copy leaves the last complete
    // picture up. False when abandoned.
    auto publish = [&](const TwDIB* shown) {
        if (!control->holdLockForRun && shown->BitCount() == 24 && !shown->IsEmpty()) {
            TwDIB copy;
            if (copy.Create(shown->Width(), shown->Height(), 24)) {
                const size_t rowBytes = size_t(shown->RowStride());
                RowParallel::For(shown->Height(), 256, [&](int begin, int end) {
                    std::memcpy(copy.Row(begin), shown->Row(begin), rowBytes * size_t(end - begin));
                });
                if (RowParallel::Cancelled()) {
                    return false;
                }
                lockForDisplay();
                view->displayImage.Swap(copy);
                return true; // the old picture is released with `copy`
            }
        }
        lockForDisplay();
        view->displayImage.CopyFrom(shown);
        return true;
    };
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
        if (!publish(input)) {
            for (TwDIB* image : freed) {
                image->Free();
            }
            control->cancelled = true;
            return 0;
        }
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
        *failMessage = "Flip process error : %s";
        if (recompute(kFlipOrder) &&
            (!StageFits(*view, &view->flippedImage, input->Width(), input->Height()) ||
             !TwTool::Flip(input, &view->flippedImage, settings.flipHorizontal,
                           settings.flipVertical))) {
            return fail("Flip process error : %s", {&view->flippedImage, &view->rotatedImage,
                                                    &view->cutImage, &view->resizedImage});
        }
        input = &view->flippedImage;
    }

    report(B + 0.4 * S);
    const bool chained = recompute(kRotateOrder) && control->resultOnly &&
                         RotateCutResizeAtOnce(settings, view, input);
    if (chained) {
        view->turnedAndCutSkipped = true;
        input = &view->resizedImage;
    }
    if (settings.rotateEnabled && !chained) {
        *failMessage = "Rotate process error : %s";
        int newWidth = 0;
        int newHeight = 0;
        TwTool::RotatedSize(input->Width(), input->Height(), settings.rotateClockwise,
                            settings.rotateAngle, &newWidth, &newHeight);
        if (recompute(kRotateOrder) &&
            (!StageFits(*view, &view->rotatedImage, newWidth, newHeight) ||
             !TwTool::Rotate(input, &view->rotatedImage, settings.rotateClockwise,
                             settings.rotateAngle))) {
            return fail("Rotate process error : %s",
                        {&view->rotatedImage, &view->cutImage, &view->resizedImage});
        }
        input = &view->rotatedImage;
    }

    report(B + 0.6 * S);
    if (StageSizes::CutEnabled(settings) && !chained) {
        *failMessage = "Cut process error : %s";
        if (recompute(kCuttingOrder)) {
            StageSizes::Margins m;
            if (!StageSizes::CutMargins(settings, input->Width(), input->Height(), &m) ||
                !StageFits(*view, &view->cutImage, int64_t(input->Width()) - m.left - m.right,
                           int64_t(input->Height()) - m.top - m.bottom) ||
                !TwTool::Cut(input, &view->cutImage, m.left, m.top, m.right, m.bottom)) {
                return fail("Cut process error : %s", {&view->cutImage, &view->resizedImage});
            }
        }
        input = &view->cutImage;
    }
    if (!chained) {
        // The turned and cut images are whole here (an abandoned or failed stage returned
        // above), so a later run may start from them again.
        view->turnedAndCutSkipped = false;
    }

    report(B + 0.8 * S);
    if (StageSizes::ResizeEnabled(settings) && !chained) {
        *failMessage = "Resize process error : %s";
        if (recompute(kReSizeOrder)) {
            int newWidth = 0;
            int newHeight = 0;
            if (!StageSizes::ResizeTarget(settings, input->Width(), input->Height(), &newWidth,
                                          &newHeight) ||
                !StageFits(*view, &view->resizedImage, newWidth, newHeight) ||
                !TwTool::Resize(input, &view->resizedImage, newWidth, newHeight)) {
                return fail("Resize process error : %s", {&view->resizedImage});
            }
        }
        input = &view->resizedImage;
    }

    report(B + 0.9 * S);
    if (chained) {
        // Every later run starts at the rotation and makes resizedImage again, so the result
        // itself becomes the shown image instead of a copy of it.
        lockForDisplay();
        view->displayImage.Swap(view->resizedImage);
        view->resizedImage.Free();
    } else if (!publish(input)) {
        control->cancelled = true;
        return 0;
    }
    report(B + S);
    return 1;
}

} // namespace
