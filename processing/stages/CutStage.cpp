/*
 * Defines the cut stage's descriptor. Its size check, full run and preview sampler each start by
 * asking StageSizes::CutLeavesPicture for the margins, so all three agree on whether any picture
 * is left and on its size.
 */
#include "Stage.h"
#include "StageSizes.h"
#include "image/ToolSamples.h"
#include "image/TwDIB.h"
#include "image/TwTool.h"
#include "settings/ProcessingSettings.h"
#include "text/TextCatalogue.h"

// Removes margins at the four edges, by pixels or by percent of the input's size.
namespace {

bool Enabled(const ProcessingSettings& s) {
    return StageSizes::CutEnabled(s);
}

bool ResultSize(const ProcessingSettings& s, int width, int height, int64_t* newWidth,
                int64_t* newHeight) {
    StageSizes::Margins m;
    if (!StageSizes::CutLeavesPicture(s, width, height, &m)) {
        return false;
    }
    *newWidth = int64_t(width) - m.left - m.right;
    *newHeight = int64_t(height) - m.top - m.bottom;
    return true;
}

StepOutcome Apply(const ProcessingSettings& s, const TwDIB* source, TwDIB* target,
                  CancelToken cancel) {
    StageSizes::Margins m;
    if (!StageSizes::CutLeavesPicture(s, source->Width(), source->Height(), &m)) {
        return StepOutcome::Failed(FileFailure::None); // the message says it: nothing is left
    }
    return OperationOutcome(TwTool::Cut(source, target, m.left, m.top, m.right, m.bottom, cancel));
}

SampleStep Sample(const ProcessingSettings& s, SampleChain* chain) {
    StageSizes::Margins m;
    if (!StageSizes::CutLeavesPicture(s, chain->Width(), chain->Height(), &m)) {
        // The sampler reports that the stage fails, just as Apply does when the margins leave
        // nothing.
        return SampleStep::StageFails;
    }
    chain->source = ToolSamples::Cut(chain->Take(), m.left, m.top, m.right, m.bottom);
    // A null sampled source means the cut has no per-pixel form here, which is not a failure of
    // the stage.
    return chain->source != nullptr ? SampleStep::Added : SampleStep::NoPerPixelForm;
}

} // namespace

// The message template is only marked for the catalogue here, with "%1" left for the reason.
extern const Stage kCutStage = {
    "Cutting", // the name users and messages see
    QUILLMAR_TEXT_NOOP("UserMessages", "Cut process error : %1"),
    0.6,
    Enabled,
    ResultSize,
    Apply,
    Sample,
};
