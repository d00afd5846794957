/*
 * Holds the pipeline's fixed order in one table and answers every question about the stages from
 * it. It maps between StageIndex, names and descriptors; tells whether any stage is on or changes
 * the picture; chains the result size; and gives the preview sampler its current source through
 * SampleChain. StageIndex counts the operations from 1, and File is handled apart from the table.
 */
#include "Stage.h"
#include "StageCache.h"
#include "StageNames.h"
#include "StageSizes.h"
#include "image/ToolSamples.h"
#include "image/TwDIB.h"

#include <cstdint>
#include <iterator>

// Each operation's descriptor, defined in the operation's own file.
extern const Stage kFlipStage;
extern const Stage kRotateStage;
extern const Stage kCutStage;
extern const Stage kResizeStage;

namespace {

// The pipeline's order. A new operation is its own file, its declaration above and its
// place here.
constexpr const Stage* kStages[] = {&kFlipStage, &kRotateStage, &kCutStage, &kResizeStage};

// Adding a stage to the table without raising kStageImageCount stops the build here.
static_assert(std::size(kStages) + 1 == kStageImageCount,
              "the stage cache keeps one image per operation besides the loaded one");

// The operations the code names by their index are at those indices.
static_assert(kStages[int(StageIndex::Flip) - 1] == &kFlipStage &&
                  kStages[int(StageIndex::Rotate) - 1] == &kRotateStage &&
                  kStages[int(StageIndex::Cutting) - 1] == &kCutStage &&
                  kStages[int(StageIndex::ReSize) - 1] == &kResizeStage,
              "StageIndex names each operation at its place in the list");

} // namespace

std::span<const Stage* const> Stages() {
    return kStages;
}

const Stage* StageAt(StageIndex stage) {
    const int order = int(stage);
    // Indices are 1-based, so Cutting reads kStages[2]; any value outside 1 to the table's size
    // gives null.
    return order >= 1 && size_t(order) <= std::size(kStages) ? kStages[order - 1] : nullptr;
}

StageIndex IndexOf(const Stage& stage) {
    for (size_t k = 0; k < std::size(kStages); ++k) {
        if (kStages[k] == &stage) {
            return StageIndex(int(k) + 1);
        }
    }
    // Descriptors are compared by address, so one outside the table gives None even if its name
    // matches.
    return StageIndex::None;
}

bool AnyStageEnabled(const ProcessingSettings& settings) {
    for (const Stage* stage : kStages) {
        if (stage->enabled(settings)) {
            return true;
        }
    }
    return false;
}

bool ResultSize(const ProcessingSettings& settings, int width, int height, int* resultWidth,
                int* resultHeight) {
    // Sizes are kept in 64 bits because a stage may grow them past int. Each one is checked
    // against INT32_MAX before being passed on as int, and disabled stages leave the size as it
    // is.
    int64_t w = width;
    int64_t h = height;
    for (const Stage* stage : kStages) {
        if (!stage->enabled(settings)) {
            continue;
        }
        int64_t nextWidth = 0;
        int64_t nextHeight = 0;
        if (w > INT32_MAX || h > INT32_MAX ||
            !stage->resultSize(settings, int(w), int(h), &nextWidth, &nextHeight)) {
            return false;
        }
        w = nextWidth;
        h = nextHeight;
    }
    // The last enabled stage's result is checked here, since no later stage checks it.
    if (w > INT32_MAX || h > INT32_MAX) {
        return false;
    }
    *resultWidth = int(w);
    *resultHeight = int(h);
    return true;
}

bool AnyStageChanges(const ProcessingSettings& settings, int width, int height) {
    for (const Stage* stage : kStages) {
        // The resize is the last stage, so a picture no earlier stage touched reaches it
        // at its loaded size.
        if (stage->enabled(settings) &&
            (stage != &kResizeStage || StageSizes::ResizeChangesPicture(settings, width, height))) {
            return true;
        }
    }
    return false;
}

StageIndex StageIndexNamed(std::string_view name) {
    if (name == StageNames::kFile) {
        return StageIndex::File;
    }
    for (const Stage* stage : kStages) {
        if (name == stage->name) {
            // A match is by the descriptor's name, so "Cutting" gives the cut's index; an unknown
            // or empty name gives None.
            return IndexOf(*stage);
        }
    }
    return StageIndex::None;
}

const char* StageName(StageIndex stage) {
    if (stage == StageIndex::File) {
        return StageNames::kFile;
    }
    const Stage* operation = StageAt(stage);
    // None, and any other index that is not an operation, give an empty string, never null.
    return operation != nullptr ? operation->name : "";
}

bool IsOperation(StageIndex stage) {
    return StageAt(stage) != nullptr;
}

int SampleChain::Width() const {
    return source != nullptr ? source->Width() : base->Width();
}

int SampleChain::Height() const {
    return source != nullptr ? source->Height() : base->Height();
}

std::unique_ptr<ToolSamples::Source> SampleChain::Take() {
    if (source == nullptr) {
        // Before any per-pixel stage has set a source, the base image is wrapped with the flip's
        // mirroring. Otherwise the source is handed over and left null, so Width reads the base
        // image until the caller stores a new source.
        return ToolSamples::Image(base, mirrorHorizontal, mirrorVertical);
    }
    return std::move(source);
}
