#include "Stage.h"
#include "StageCache.h"
#include "StageSizes.h"
#include "image/ToolSamples.h"
#include "image/TwDIB.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

static_assert(std::size(kStages) + 1 == kStageImageCount,
              "the stage cache keeps one image per operation besides the loaded one");

} // namespace

std::span<const Stage* const> Stages() {
    return kStages;
}

const Stage* FindStage(const char* name) {
    for (const Stage* stage : kStages) {
        if (std::strcmp(stage->name, name) == 0) {
            return stage;
        }
    }
    return nullptr;
}

int OrderOf(const Stage& stage) {
    for (size_t k = 0; k < std::size(kStages); ++k) {
        if (kStages[k] == &stage) {
            return int(k) + 1;
        }
    }
    return -1;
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

int StageNames::StageOrder(const std::string& stage) {
    if (stage == kFile) {
        return 0;
    }
    for (size_t k = 0; k < std::size(kStages); ++k) {
        if (stage == kStages[k]->name) {
            return int(k) + 1;
        }
    }
    return -1;
}

const char* StageNames::NameOf(int order) {
    if (order < 1) {
        return kFile;
    }
    return kStages[std::min(size_t(order), std::size(kStages)) - 1]->name;
}

int SampleChain::Width() const {
    return source != nullptr ? source->Width() : base->Width();
}

int SampleChain::Height() const {
    return source != nullptr ? source->Height() : base->Height();
}

std::unique_ptr<ToolSamples::Source> SampleChain::Take() {
    if (source == nullptr) {
        return ToolSamples::Image(base, mirrorHorizontal, mirrorVertical);
    }
    return std::move(source);
}
