#include "Stage.h"
#include "image/ToolSamples.h"
#include "image/TwDIB.h"
#include "image/TwTool.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

// Turns by any angle into an image just large enough for the turned picture.
namespace {

bool Enabled(const ProcessingSettings& s) {
    return s.rotateEnabled;
}

bool ResultSize(const ProcessingSettings& s, int width, int height, int64_t* newWidth,
                int64_t* newHeight) {
    int w = 0;
    int h = 0;
    TwTool::RotatedSize(width, height, s.rotateClockwise, s.rotateAngle, &w, &h);
    *newWidth = w;
    *newHeight = h;
    return w > 0 && h > 0;
}

StepOutcome Apply(const ProcessingSettings& s, const TwDIB* source, TwDIB* target,
                  CancelToken cancel) {
    return OperationOutcome(
        TwTool::Rotate(source, target, s.rotateClockwise, s.rotateAngle, cancel));
}

// The per-pixel rotation reads a whole image (mirrored as the flip before it would).
SampleStep Sample(const ProcessingSettings& s, SampleChain* chain) {
    if (chain->source != nullptr) {
        return SampleStep::NoPerPixelForm;
    }
    auto turned = ToolSamples::Rotate(chain->base, chain->mirrorHorizontal, chain->mirrorVertical,
                                      s.rotateClockwise != 0, s.rotateAngle);
    if (turned == nullptr) {
        return SampleStep::StageFails;
    }
    chain->source = std::move(turned);
    return SampleStep::Added;
}

} // namespace

extern const Stage kRotateStage = {
    "Rotate", // the name users and messages see
    QUILLMAR_TEXT_NOOP("UserMessages", "Rotate process error : %1"),
    0.4,
    Enabled,
    ResultSize,
    Apply,
    Sample,
};
