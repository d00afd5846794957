#include "ChainedStep.h"

#include "Stage.h"
#include "StageCache.h"
#include "StageSizes.h"
#include "image/TwTool.h"
#include "settings/ProcessingSettings.h"

namespace ChainedStep {

bool StartsAt(const Stage& stage) {
    return IndexOf(stage) == StageIndex::Rotate;
}

bool Covers(const Stage& stage) {
    const StageIndex index = IndexOf(stage);
    return index == StageIndex::Rotate || index == StageIndex::Cutting ||
           index == StageIndex::ReSize;
}

bool IsLastSkipped(const Stage& stage) {
    return IndexOf(stage) == StageIndex::Cutting;
}

bool Run(const ProcessingSettings& settings, StageCache* cache, const TwDIB* input,
         CancelToken cancel) {
    // The step's resize is the bilinear one; a smooth resize runs as its own stage after
    // the turn and the cut.
    if (!settings.rotateEnabled || !StageSizes::ResizeEnabled(settings) || settings.resizeSmooth ||
        input->BitCount() != 24) {
        return false;
    }
    int turnedWidth = 0;
    int turnedHeight = 0;
    TwTool::RotatedSize(input->Width(), input->Height(), settings.rotateClockwise,
                        settings.rotateAngle, &turnedWidth, &turnedHeight);
    StageSizes::Margins m;
    if (turnedWidth <= 0 || turnedHeight <= 0 ||
        (StageSizes::CutEnabled(settings) &&
         !StageSizes::CutLeavesPicture(settings, turnedWidth, turnedHeight, &m))) {
        return false;
    }
    const int cutWidth = turnedWidth - m.left - m.right;
    const int cutHeight = turnedHeight - m.top - m.bottom;
    int newWidth = 0;
    int newHeight = 0;
    // A resize that leaves the cut picture as it is has no place in the step: the turn and
    // the cut run as their own stages, and the resize passes their result on.
    if (!StageSizes::ResizeTarget(settings, cutWidth, cutHeight, &newWidth, &newHeight) ||
        !StageSizes::ResizeChangesPicture(settings, cutWidth, cutHeight) ||
        !cache->MakeRoomFor(&cache->resizedImage, newWidth, newHeight)) {
        return false;
    }
    return TwTool::RotateCutResize(input, &cache->resizedImage, settings.rotateClockwise,
                                   settings.rotateAngle, m.left, m.top, m.right, m.bottom, newWidth,
                                   newHeight, cancel);
}

} // namespace ChainedStep
