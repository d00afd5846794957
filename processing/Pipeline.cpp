#include "Pipeline.h"

#include "ImageCodec.h"
#include "ImageLock.h"
#include "MemoryBudget.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "StageNames.h"
#include "TwTool.h"
#include "UserMessages.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The position of a stage name in the pipeline; -1 for anything that is not one of the
// five names exactly.
int StageOrder(const std::string& stage) {
    const char* names[] = {StageNames::kFile, StageNames::kFlip, StageNames::kRotate,
                           StageNames::kCutting, StageNames::kReSize};
    for (int order = 0; order < 5; ++order) {
        if (stage == names[order]) {
            return order;
        }
    }
    return -1;
}

constexpr int kFlipOrder = 1;
constexpr int kRotateOrder = 2;
constexpr int kCuttingOrder = 3;
constexpr int kReSizeOrder = 4;
constexpr double kMaxNewSize = 20000;
constexpr const char* kLoadFileError = "Load file error : %s";

// A cut margin in pixels: the value itself by pixel, else the integer product of the
// dimension and the percentage times 0.01, truncated. False when the margin cannot be
// represented (only settings the form would refuse get there).
bool CutAmount(int enabled, int byPixel, int value, int dimension, int* amount) {
    if (!enabled) {
        *amount = 0;
        return true;
    }
    if (byPixel) {
        *amount = value;
        return true;
    }
    const double pixels = double(int64_t(dimension) * value) * 0.01;
    if (!(pixels >= INT_MIN && pixels <= INT_MAX)) {
        return false;
    }
    *amount = int(pixels);
    return true;
}

// A new size by its own settings: the value by pixel, else the integer product of the
// dimension and the percentage times 0.01, truncated.
double OwnSize(int byPixel, int value, int dimension) {
    return byPixel ? double(value) : std::trunc(double(int64_t(dimension) * value) * 0.01);
}

// The factor by which a dimension set by pixel or percent changes its side.
double FollowRatio(int byPixel, int value, int dimension) {
    return byPixel ? value / double(dimension) : value * 0.01;
}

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

int RunStages(const ProcessRequest& request, PreviewView* view, const char** failMessage);

} // namespace

// Running out of memory is a failure of the step under way, never the end of the program:
// every image operation reports it as its own failure, and anything else that cannot get
// memory (a path, a message) ends the run here as that step's failure, with the cache
// emptied, the lock released and the message shown when it can still be made.
int RunPipeline(const ProcessRequest& request, PreviewView* view) {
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
        return RunStages(request, view, &failMessage);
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

int RunStages(const ProcessRequest& request, PreviewView* view, const char** failMessage) {
    std::unique_lock lock(imageLock);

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
        // Every image is replaced by this run or freed by its failure: give their memory
        // back before the new picture needs it.
        view->FreeAll();
        if (!LoadImageFile(filePath, &view->originalImage)) {
            view->FreeAll();
            lock.unlock();
            ShowUserMessage(FormatUserMessage(kLoadFileError, filePath));
            report(B + S);
            return 0;
        }
        if (view->showOriginal) {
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
    const int order = StageOrder(stage);
    // An enabled stage is recomputed when the run starts at it or before it.
    auto recompute = [&](int stageOrder) { return order >= kFlipOrder && order <= stageOrder; };
    const bool cutEnabled = settings.cutLeftEnabled || settings.cutRightEnabled ||
                            settings.cutTopEnabled || settings.cutBottomEnabled;
    const bool resizeEnabled = settings.resizeWidthEnabled || settings.resizeHeightEnabled;
    // The images this run rewrites (its stages and the published copy) go before the first
    // new one is made, so the old and new pictures are never held together.
    if (order >= kFlipOrder) {
        const std::pair<bool, TwDIB*> rewritten[] = {
            {settings.flipEnabled && recompute(kFlipOrder), &view->flippedImage},
            {settings.rotateEnabled && recompute(kRotateOrder), &view->rotatedImage},
            {cutEnabled && recompute(kCuttingOrder), &view->cutImage},
            {resizeEnabled && recompute(kReSizeOrder), &view->resizedImage},
            {true, &view->displayImage},
        };
        for (const auto& [freed, image] : rewritten) {
            if (freed) {
                image->Free();
            }
        }
    }

    TwDIB* input = &view->originalImage;
    // A failed stage: show its input, free its image and every later one, then tell the
    // user, with the lock released.
    auto fail = [&](const char* message, std::initializer_list<TwDIB*> freed) {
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
    if (settings.rotateEnabled) {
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
    if (cutEnabled) {
        *failMessage = "Cut process error : %s";
        if (recompute(kCuttingOrder)) {
            const int W = input->Width();
            const int H = input->Height();
            int left = 0;
            int right = 0;
            int top = 0;
            int bottom = 0;
            const bool representable =
                CutAmount(settings.cutLeftEnabled, settings.cutLeftByPixel, settings.cutLeftValue,
                          W, &left) &&
                CutAmount(settings.cutRightEnabled, settings.cutRightByPixel,
                          settings.cutRightValue, W, &right) &&
                CutAmount(settings.cutTopEnabled, settings.cutTopByPixel, settings.cutTopValue, H,
                          &top) &&
                CutAmount(settings.cutBottomEnabled, settings.cutBottomByPixel,
                          settings.cutBottomValue, H, &bottom);
            if (!representable ||
                !StageFits(*view, &view->cutImage, int64_t(W) - left - right,
                           int64_t(H) - top - bottom) ||
                !TwTool::Cut(input, &view->cutImage, left, top, right, bottom)) {
                return fail("Cut process error : %s", {&view->cutImage, &view->resizedImage});
            }
        }
        input = &view->cutImage;
    }

    report(B + 0.8 * S);
    if (resizeEnabled) {
        *failMessage = "Resize process error : %s";
        if (recompute(kReSizeOrder)) {
            const int W = input->Width();
            const int H = input->Height();
            double newWidth = OwnSize(settings.resizeWidthByPixel, settings.resizeWidthValue, W);
            double newHeight = OwnSize(settings.resizeHeightByPixel, settings.resizeHeightValue, H);
            if (!settings.resizeWidthEnabled) {
                newWidth = std::trunc(
                    FollowRatio(settings.resizeHeightByPixel, settings.resizeHeightValue, H) * W);
            } else if (!settings.resizeHeightEnabled) {
                newHeight = std::trunc(
                    FollowRatio(settings.resizeWidthByPixel, settings.resizeWidthValue, W) * H);
            }
            // A follower of an empty input divides by zero and is not a number; such a size
            // and any size outside 1..20000 fail before anything is converted or resized.
            const bool sizeOk = newWidth >= 1 && newWidth <= kMaxNewSize && newHeight >= 1 &&
                                newHeight <= kMaxNewSize;
            if (!sizeOk ||
                !StageFits(*view, &view->resizedImage, int64_t(newWidth), int64_t(newHeight)) ||
                !TwTool::Resize(input, &view->resizedImage, int(newWidth), int(newHeight))) {
                return fail("Resize process error : %s", {&view->resizedImage});
            }
        }
        input = &view->resizedImage;
    }

    report(B + 0.9 * S);
    view->displayImage.CopyFrom(input);
    report(B + S);
    return 1;
}

} // namespace
