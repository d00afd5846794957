#include "Stage.h"
#include "StageSizes.h"
#include "image/ToolSamples.h"
#include "image/TwDIB.h"
#include "image/TwTool.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

// Scales to a new width and height, by pixels or by percent, one side following the other
// when only one is given, or by the long edge, the short edge or a box; bilinear, or
// filtered when smoothing is chosen. A picture the sizing leaves at its size (see
// StageSizes::ResizeChangesPicture) passes through as it is, in the full run and in the
// sampler alike, so the preview never shows a resampled copy the result does not have.
namespace {

bool Enabled(const ProcessingSettings& s) {
    return StageSizes::ResizeEnabled(s);
}

bool ResultSize(const ProcessingSettings& s, int width, int height, int64_t* newWidth,
                int64_t* newHeight) {
    int w = 0;
    int h = 0;
    if (!StageSizes::ResizeTarget(s, width, height, &w, &h)) {
        return false;
    }
    *newWidth = w;
    *newHeight = h;
    return true;
}

StepOutcome Apply(const ProcessingSettings& s, const TwDIB* source, TwDIB* target,
                  CancelToken cancel) {
    int w = 0;
    int h = 0;
    if (!StageSizes::ResizeChangesPicture(s, source->Width(), source->Height())) {
        return OperationOutcome(target->CopyFrom(source));
    }
    if (!StageSizes::ResizeTarget(s, source->Width(), source->Height(), &w, &h)) {
        return StepOutcome::Failed(FileFailure::None); // the message says it: no such size
    }
    return OperationOutcome(s.resizeSmooth ? TwTool::ResizeSmooth(source, target, w, h, cancel)
                                           : TwTool::Resize(source, target, w, h, cancel));
}

SampleStep Sample(const ProcessingSettings& s, SampleChain* chain) {
    int w = 0;
    int h = 0;
    if (!StageSizes::ResizeTarget(s, chain->Width(), chain->Height(), &w, &h)) {
        return SampleStep::StageFails;
    }
    if (!StageSizes::ResizeChangesPicture(s, chain->Width(), chain->Height())) {
        return SampleStep::Added; // the chain already gives the input, which is the result
    }
    chain->source = s.resizeSmooth ? ToolSamples::ResizeSmooth(chain->Take(), w, h)
                                   : ToolSamples::Resize(chain->Take(), w, h);
    return chain->source != nullptr ? SampleStep::Added : SampleStep::NoPerPixelForm;
}

} // namespace

extern const Stage kResizeStage = {
    "ReSize", // the name users and messages see
    QUILLMAR_TEXT_NOOP("UserMessages", "Resize process error : %1"),
    0.8,
    Enabled,
    ResultSize,
    Apply,
    Sample,
};
