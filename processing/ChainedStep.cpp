#include "ChainedStep.h"

#include "Stage.h"
#include "StageCache.h"
#include "StageSizes.h"
#include "image/TwTool.h"
#include "settings/ProcessingSettings.h"

#include <cstring>

namespace ChainedStep {

namespace {

bool Named(const Stage& stage, const char* name) {
    return std::strcmp(stage.name, name) == 0;
}

} // namespace

bool StartsAt(const Stage& stage) {
    return Named(stage, StageNames::kRotate);
}

bool Covers(const Stage& stage) {
    return Named(stage, StageNames::kRotate) || Named(stage, StageNames::kCutting) ||
           Named(stage, StageNames::kReSize);
}

bool IsLastSkipped(const Stage& stage) {
    return Named(stage, StageNames::kCutting);
}

bool Run(const ProcessingSettings& settings, StageCache* cache, const TwDIB* input,
         CancelToken cancel) {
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
        !cache->MakeRoomFor(&cache->resizedImage, newWidth, newHeight)) {
        return false;
    }
    return TwTool::RotateCutResize(input, &cache->resizedImage, settings.rotateClockwise,
                                   settings.rotateAngle, m.left, m.top, m.right, m.bottom, newWidth,
                                   newHeight, cancel);
}

} // namespace ChainedStep
