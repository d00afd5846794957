#include "Pipeline.h"

#include "ImageCodec.h"
#include "ImageLock.h"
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

} // namespace

int RunPipeline(const ProcessRequest& request, PreviewView* view) {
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
        if (!LoadImageFile(filePath, &view->originalImage)) {
            view->FreeAll();
            lock.unlock();
            ShowUserMessage(FormatUserMessage("Load file error : %s", filePath));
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
    if (settings.cutLeftEnabled || settings.cutRightEnabled || settings.cutTopEnabled ||
        settings.cutBottomEnabled) {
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
            if (!representable || !TwTool::Cut(input, &view->cutImage, left, top, right, bottom)) {
                return fail("Cut process error : %s", {&view->cutImage, &view->resizedImage});
            }
        }
        input = &view->cutImage;
    }

    report(B + 0.8 * S);
    if (settings.resizeWidthEnabled || settings.resizeHeightEnabled) {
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
