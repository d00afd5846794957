#include "Stage.h"
#include "image/TwDIB.h"
#include "image/TwTool.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

// Mirrors left to right and/or top to bottom.
namespace {

bool Enabled(const ProcessingSettings& s) {
    return s.flipEnabled;
}

bool ResultSize(const ProcessingSettings&, int width, int height, int64_t* newWidth,
                int64_t* newHeight) {
    *newWidth = width;
    *newHeight = height;
    return true;
}

StepOutcome Apply(const ProcessingSettings& s, const TwDIB* source, TwDIB* target,
                  CancelToken cancel) {
    return OperationOutcome(TwTool::Flip(source, target, s.flipHorizontal, s.flipVertical, cancel));
}

// The sampler reads the cached image mirrored, which costs nothing per pixel; after another
// operation there is no image to read that way.
SampleStep Sample(const ProcessingSettings& s, SampleChain* chain) {
    if (chain->source != nullptr) {
        return SampleStep::NoPerPixelForm;
    }
    chain->mirrorHorizontal = s.flipHorizontal;
    chain->mirrorVertical = s.flipVertical;
    return SampleStep::Added;
}

} // namespace

extern const Stage kFlipStage = {
    "Flip", // the name users and messages see
    QUILLMAR_TEXT_NOOP("UserMessages", "Flip process error : %1"),
    0.2,
    Enabled,
    ResultSize,
    Apply,
    Sample,
};
