#include "Pipeline.h"

#include "ChainedStep.h"
#include "ImageLock.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "ReducedLoad.h"
#include "Stage.h"
#include "StageCache.h"
#include "StageNames.h"
#include "UserMessages.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/RowParallel.h"
#include "settings/ProcessingSettings.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace {

constexpr const char* kLoadFileError = QUILLMAR_TEXT_NOOP("UserMessages", "Load file error : %1");

RunResult RunStages(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
                    const Stage** current);

} // namespace

RunResult RunPipeline(const ProcessRequest& request, PreviewView* view) {
    PipelineControl control;
    return RunPipeline(request, view, &control);
}

// Running out of memory is a failure of the step under way, never the end of the program:
// every image operation reports it as its own failure, and anything else that cannot get
// memory (a path, a message) ends the run here as that step's failure, with the cache
// emptied, the lock released and the failure reported when its message can still be made.
RunResult RunPipeline(const ProcessRequest& request, PreviewView* view, PipelineControl* control) {
    // Until a stage is under way, a failure belongs to the stage the request starts at (the
    // load for "File" and for anything that names no operation).
    const Stage* current = StageAt(request.stage);
    try {
        return RunStages(request, view, control, &current);
    } catch (const std::exception&) {
        {
            std::lock_guard lock(imageLock);
            view->FreeAll();
        }
        RunResult result;
        result.status = RunResult::Status::Failed;
        result.reason.kind = FileFailure::OutOfMemory;
        try {
            result.stage = current != nullptr ? current->name : StageNames::kFile;
            std::string file = request.filePath;
            if (current != nullptr) {
                std::lock_guard lock(imageLock);
                file = view->currentFile;
            }
            result.message =
                FormatUserMessage(current != nullptr ? current->failMessage : kLoadFileError, file);
            ReportFailure(request, result);
        } catch (const std::exception&) {
            // Not even the message can be made; the caller still learns of the failure.
        }
        if (request.progressDlg != nullptr) {
            request.progressDlg->SetProgress(double(request.progressBase) + request.progressSpan);
        }
        return result;
    }
}

namespace {

RunResult RunStages(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
                    const Stage** current) {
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
    const CancelToken cancel = control->cancel;

    StageIndex stage = request.stage;
    std::string filePath = request.filePath;
    if (stage != StageIndex::File && view->originalReduced) {
        // The picture at hand is a batch's reduced one: only the file itself will do.
        stage = StageIndex::File;
        filePath = view->currentFile;
    }
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;
    const ProcessingSettings& requested = request.settings;
    // A reduced load keeps the result's size by resizing to the full picture's result size.
    ProcessingSettings reducedSettings;
    bool reducedLoad = false;
    auto report = [&](double percent) {
        if (progress != nullptr) {
            progress->SetProgress(percent);
        }
    };

    if (progress != nullptr) {
        progress->SetProgressText(stage == StageIndex::File ? filePath : view->currentFile);
    }
    report(B);

    // Anything that is no stage recomputes nothing.
    int startOrder = stage == StageIndex::File || IsOperation(stage) ? int(stage) : -1;
    if (stage == StageIndex::File) {
        view->currentFile = filePath;
        // Every stage image is replaced by this run or freed by its failure: give their
        // memory back before the new picture needs it. The shown image stays until the
        // new one replaces it.
        view->FreeStagesFrom(0);
        unlockAfterDisplay();
        bool loaded = false;
        FailureReason reason;
        LoadReduction reduction;
        if (control->preloaded != nullptr) {
            reduction = control->preloadedReduction;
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
            const MemoryBudget::HeldScope held(view->HeldBytes());
            if (control->resultOnly) {
                reduction = ReducedLoad::For(requested);
            }
            loaded = LoadImageFile(filePath, &view->originalImage, &view->metadata, &reason,
                                   &reduction, cancel);
        }
        if (!loaded && cancel.Requested()) {
            // A newer request replaced this one while the file was being read: nothing to
            // tell. The shown picture stays; the stage images are empty, so the next run
            // reads the file again.
            view->FreeStagesFrom(0);
            control->cancelled = true;
            return RunResult::Cancelled();
        }
        if (!loaded) {
            lockForDisplay();
            view->FreeAll();
            lock.unlock();
            RunResult failed = RunResult::Failed(
                StageNames::kFile, FormatUserMessage(kLoadFileError, filePath), std::move(reason));
            ReportFailure(request, failed);
            report(B + S);
            return failed;
        }
        reducedLoad = loaded && reduction.reduced;
        view->originalReduced = reducedLoad;
        view->resultFromSource = false;
        if (reducedLoad) {
            reducedSettings = ReducedLoad::Adjusted(requested, reduction);
        }
        if (view->showOriginal) {
            lockForDisplay();
            view->displayImage.CopyFrom(&view->originalImage);
            view->FreeStagesFrom(1);
            report(B + S);
            return RunResult::Done();
        }
        startOrder = 1;
    }
    unlockAfterDisplay();
    const ProcessingSettings& settings = reducedLoad ? reducedSettings : requested;
    const std::span<const Stage* const> stages = Stages();
    const int order = view->FirstOrderToRun(startOrder);
    // An enabled stage is recomputed when the run starts at it or before it.
    auto recompute = [&](int stageOrder) { return order >= 1 && order <= stageOrder; };
    // The stage images this run rewrites go before the first new one is made, so the old
    // and new pictures are never held together.
    for (size_t k = 0; k < stages.size(); ++k) {
        if (stages[k]->enabled(settings) && recompute(int(k) + 1)) {
            view->stageImages[k + 1].Free();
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
                const bool whole = RowParallel::For(
                    shown->Height(), 256,
                    [&](int begin, int end) {
                        std::memcpy(copy.Row(begin), shown->Row(begin),
                                    rowBytes * size_t(end - begin));
                    },
                    cancel);
                if (!whole) {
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
    // A failed stage: show its input, free its image and every later one, then report the
    // failure, with the lock released. An abandoned one only frees: its image is half-written,
    // and the next run recomputes from its stage.
    auto fail = [&](const Stage& failed, size_t failedOrder, FailureReason reason) {
        if (cancel.Requested()) {
            view->FreeStagesFrom(failedOrder);
            control->cancelled = true;
            if (lock.owns_lock()) {
                lock.unlock();
            }
            return RunResult::Cancelled();
        }
        if (!publish(input)) {
            view->FreeStagesFrom(failedOrder);
            control->cancelled = true;
            return RunResult::Cancelled();
        }
        view->FreeStagesFrom(failedOrder);
        const std::string file = view->currentFile;
        lock.unlock();
        RunResult result = RunResult::Failed(
            failed.name, FormatUserMessage(failed.failMessage, file), std::move(reason));
        ReportFailure(request, result);
        report(B + S);
        return result;
    };

    bool chained = false;
    for (size_t k = 0; k < stages.size(); ++k) {
        const Stage& step = *stages[k];
        const int stepOrder = int(k) + 1;
        report(B + step.progressBefore * S);
        if (!chained && ChainedStep::StartsAt(step) && recompute(stepOrder) &&
            control->resultOnly && ChainedStep::Run(settings, view, input, cancel)) {
            chained = true;
            view->turnedAndCutSkipped = true;
            input = &view->resizedImage;
        }
        if (chained && ChainedStep::Covers(step)) {
            continue;
        }
        if (step.enabled(settings)) {
            *current = &step;
            TwDIB* target = &view->stageImages[size_t(stepOrder)];
            int64_t newWidth = 0;
            int64_t newHeight = 0;
            if (recompute(stepOrder)) {
                if (!step.resultSize(settings, input->Width(), input->Height(), &newWidth,
                                     &newHeight)) {
                    // The settings make no picture of this one (a cut that leaves nothing).
                    return fail(step, size_t(stepOrder), {});
                }
                if (!view->MakeRoomFor(target, newWidth, newHeight)) {
                    return fail(step, size_t(stepOrder),
                                FailureReason::Of(FileFailure::OutOfMemory));
                }
                StepOutcome applied = step.apply(settings, input, target, cancel);
                if (!applied) {
                    return fail(step, size_t(stepOrder), applied.Reason());
                }
            }
            input = target;
        }
        if (!chained && ChainedStep::IsLastSkipped(step)) {
            // The turned and cut images are whole here (an abandoned or failed stage returned
            // above), so a later run may start from them again.
            view->turnedAndCutSkipped = false;
        }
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
        return RunResult::Cancelled();
    }
    report(B + S);
    return RunResult::Done();
}

} // namespace
