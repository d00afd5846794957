#include "LosslessPreview.h"

#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "SaveDecisions.h"
#include "Stage.h"
#include "StageCache.h"
#include "StageNames.h"
#include "UserMessages.h"
#include "image/MemoryBudget.h"
#include "image/Orientation.h"
#include "settings/ProcessingSettings.h"

#include <cstring>
#include <mutex>

namespace LosslessPreview {

namespace {

constexpr const char* kLoadFileError = QUILLMAR_TEXT_NOOP("UserMessages", "Load file error : %1");

// The EXIF orientation whose upright turn is `turn`: the reduced picture takes the same
// turn as the blocks through the loader's own turning.
int OrientationTurnedBy(JpegTurn turn) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        if (TurnForOrientation(orientation) == turn) {
            return orientation;
        }
    }
    return 1;
}

// The rows and columns from the top left (left, top, width, height) of `image`, bottom-up
// as every picture is stored.
bool CutOut(const TwDIB& image, int left, int top, int width, int height, TwDIB* out) {
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > image.Width() ||
        top + height > image.Height() || !out->Create(width, height, 24)) {
        return false;
    }
    const int bottomRow = image.Height() - top - height; // storage order counts from the bottom
    for (int row = 0; row < height; ++row) {
        std::memcpy(out->Row(row), image.Row(bottomRow + row) + size_t(left) * 3,
                    size_t(width) * 3);
    }
    return true;
}

// The reduced picture of the result: the upright reduced source turned as the blocks are,
// then cut where the blocks are cut. The cut falls on whole blocks of the full picture, and a
// block is one pixel at 1/8 (a few at 1/2 and 1/4), so the reduced cut is exact.
bool MakeReducedResult(const TwDIB& upright, const LoadReduction& load, JpegTurn turn,
                       const JpegCut& cut, TwDIB* result) {
    TwDIB turned;
    if (!turned.CopyFrom(&upright) || !TurnUpright(OrientationTurnedBy(turn), &turned)) {
        return false;
    }
    const bool swaps = TurnSwapsSides(turn);
    const int fullWidth = swaps ? load.fullHeight : load.fullWidth;
    const int fullHeight = swaps ? load.fullWidth : load.fullHeight;
    JpegKeep keep{0, 0, fullWidth, fullHeight};
    if (cut && !cut(fullWidth, fullHeight, &keep)) {
        return false;
    }
    if (keep.width == fullWidth && keep.height == fullHeight) {
        result->Swap(turned);
        return true;
    }
    // The reduction is the same on both sides: a power of two that gives the reduced size.
    int factor = 1;
    while (factor < 8 && (fullWidth + factor - 1) / factor != turned.Width()) {
        factor *= 2;
    }
    auto scaled = [&](int start, int length, int whole, int reduced, int* from, int* size) {
        *from = start / factor;
        const int end = start + length == whole ? reduced : (start + length) / factor;
        *size = end - *from;
    };
    int left = 0;
    int width = 0;
    int top = 0;
    int height = 0;
    scaled(keep.left, keep.width, fullWidth, turned.Width(), &left, &width);
    scaled(keep.top, keep.height, fullHeight, turned.Height(), &top, &height);
    return CutOut(turned, left, top, width, height, result);
}

} // namespace

LoadReduction Reduction() {
    LoadReduction load;
    load.smallestWanted = [](int fullWidth, int fullHeight, int* leastWidth, int* leastHeight) {
        *leastWidth = (fullWidth + 7) / 8;
        *leastHeight = (fullHeight + 7) / 8;
        return true;
    };
    return load;
}

RunResult Run(const ProcessRequest& request, PreviewView* view, PipelineControl* control,
              const PlannedFile& plan) {
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;
    auto report = [&](double percent) {
        if (progress != nullptr) {
            progress->SetProgress(percent);
        }
    };
    std::unique_lock lock(imageLock, std::defer_lock);
    auto lockForDisplay = [&] {
        if (control->holdLockForRun && !lock.owns_lock()) {
            lock.lock();
        }
    };
    if (progress != nullptr) {
        progress->SetProgressText(request.filePath);
    }
    report(B);
    lockForDisplay();
    view->currentFile = request.filePath;
    view->FreeStagesFrom(0);
    if (lock.owns_lock()) {
        lock.unlock();
    }

    TwDIB shown;
    TwDIB original;
    if (control->pictureSeen) {
        bool loaded = false;
        FailureReason reason;
        LoadReduction load = Reduction();
        PhotoMetadata metadata;
        if (control->preloaded != nullptr) {
            load = control->preloadedReduction;
            loaded = control->preloadedOk;
            reason = control->preloadedReason;
            if (loaded) {
                original.Swap(*control->preloaded);
            }
        } else {
            const MemoryBudget::HeldScope held(view->HeldBytes());
            loaded = LoadImageFile(request.filePath, &original, &metadata, &reason, &load);
        }
        if (!loaded) {
            lockForDisplay();
            view->FreeAll();
            if (lock.owns_lock()) {
                lock.unlock();
            }
            RunResult failed = RunResult::Failed(
                StageNames::kFile, FormatUserMessage(kLoadFileError, request.filePath),
                std::move(reason));
            ReportFailure(request, failed);
            report(B + S);
            return failed;
        }
        // A picture that cannot be turned or cut here (no memory for the copy) is only not
        // shown: the result does not depend on it.
        if (!MakeReducedResult(original, load, plan.losslessTurn, LosslessCutFor(request.settings),
                               &shown)) {
            shown.Free();
        }
    }
    for (const Stage* step : Stages()) {
        report(B + step->progressBefore * S);
    }
    report(B + 0.9 * S);
    lockForDisplay();
    view->displayImage.Swap(shown);
    view->originalImage.Swap(original);
    // Not the photo (reduced, or none, and no stage images): a later run loads the file again.
    view->originalReduced = true;
    view->turnedAndCutSkipped = false;
    view->resultFromSource = true;
    view->metadata.Clear();
    if (lock.owns_lock()) {
        lock.unlock();
    }
    report(B + S);
    return RunResult::Done();
}

} // namespace LosslessPreview
