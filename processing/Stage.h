#pragma once

#include "StageIndex.h"
#include "image/CancelToken.h"
#include "image/FailureReason.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TwDIB;
struct ProcessingSettings;
namespace ToolSamples {
class Source;
}

// What the preview's sampler has built of a result so far: the cached image it starts
// from (mirrored on the fly, which costs nothing per pixel), or a chain of per-pixel forms
// over it.
struct SampleChain {
    const TwDIB* base = nullptr;
    bool mirrorHorizontal = false;
    bool mirrorVertical = false;
    std::unique_ptr<ToolSamples::Source> source; // null: still the base itself

    int Width() const;
    int Height() const;
    // The chain as one source; the base (as mirrored) when no stage has been added yet.
    std::unique_ptr<ToolSamples::Source> Take();
};

// How a stage's per-pixel form joined the sampler's chain.
enum class SampleStep {
    Added,         // the chain now gives the stage's result
    StageFails,    // the stage would fail for this input: the result is its input, as shown
    NoPerPixelForm // the stage cannot be sampled here: no sample, the full run shows it
};

// One operation of the pipeline, described once. The pipeline, the preview's sampler, the
// export and the batch loop over the stage list instead of naming the operations; what an
// operation is lies in its descriptor and its own file (stages/).
//
// Memory: a stage holds one image, its result, in its slot of the stage cache
// (StageCache::stageImages at its order). Before `apply` the pipeline asks the budget for
// that image counted twice (StageCache::MakeRoomFor); an operation with working buffers
// of its own checks them itself.
struct Stage {
    // The name users and messages see ("Flip"); the code knows the stage by its index, its
    // place in the list (StageIndex.h).
    const char* name;
    // The message the user is shown when the stage fails ("Flip process error : %s", with
    // the file's path).
    const char* failMessage;
    // Where the progress of a run's slice stands as the stage begins, as a share of it.
    double progressBefore;
    // Whether the settings ask for the stage at all; a stage that is not enabled passes
    // its input on unchanged.
    bool (*enabled)(const ProcessingSettings& settings);
    // The size of the result for an input of width x height. False when the stage fails
    // for this input (it is then refused before anything is allocated).
    bool (*resultSize)(const ProcessingSettings& settings, int width, int height, int64_t* newWidth,
                       int64_t* newHeight);
    // Makes the result over the whole image (`target` is recreated, never `source`), or
    // says why it could not: for a size `resultSize` allowed, only for want of memory (or
    // because the run was abandoned, which the pipeline tells by its token).
    StepOutcome (*apply)(const ProcessingSettings& settings, const TwDIB* source, TwDIB* target,
                         CancelToken cancel);
    // Adds the stage's per-pixel form to the sampler's chain: the same arithmetic as
    // `apply`, pixel by pixel, so each sampled byte is the byte the result has there.
    SampleStep (*sample)(const ProcessingSettings& settings, SampleChain* chain);
};

// An image operation's answer as a stage's outcome: an operation given a size its stage
// allowed says no only where its memory was not there.
inline StepOutcome OperationOutcome(bool made) {
    return made ? StepOutcome::Done() : StepOutcome::Failed(FileFailure::OutOfMemory);
}

// The operations in pipeline order: Stages()[k] has the index k + 1 ("File" is 0).
std::span<const Stage* const> Stages();

// The operation at `stage`, or null (the load and None are no operation).
const Stage* StageAt(StageIndex stage);

// The size the enabled operations make of a picture of width x height, each stage's size
// rule in turn as the pipeline applies them; false when a stage can make none.
bool ResultSize(const ProcessingSettings& settings, int width, int height, int* resultWidth,
                int* resultHeight);

// The index of a stage of the list.
StageIndex IndexOf(const Stage& stage);

// Whether the settings enable any operation at all.
bool AnyStageEnabled(const ProcessingSettings& settings);

// Whether any operation changes a loaded picture of width x height: an enabled stage
// does, except a resize that leaves the picture at its size (StageSizes).
bool AnyStageChanges(const ProcessingSettings& settings, int width, int height);
