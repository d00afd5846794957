#pragma once

#include "ViewMapping.h"
#include "image/CancelToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ProcessingSettings;
struct StageCache;

// The pixels of a processed image that the preview shows, computed before the whole image:
// each screen pixel's value is pulled through the stages from the cached images, with the
// operations' own arithmetic, so it is the byte the full result has at that position.
namespace PreviewSampler {

// A screen's worth of a result that does not exist yet.
struct Sample {
    ViewMapping::Params params; // the result's size and the placement it was taken for
    ViewMapping::Layout layout;
    int width = 0; // of the target area
    int height = 0;
    std::vector<uint32_t> pixels; // 0xffRRGGBB, width x height, top row first
};

// Chooses the placement for the result's size (the view's fit or zoom, scroll position).
using Placement = std::function<ViewMapping::Params(int resultWidth, int resultHeight)>;

// Computes the shown pixels of the result of running the stages from `startOrder` (the
// order of an operation in the stage list, Stage.h) with `settings` on the cached images
// (the stages before startOrder are taken as cached). When a stage would fail, the
// pipeline shows that stage's input, and so does the sample. Null when there is nothing to
// sample: no usable cached input, a stage without a per-pixel form, nothing on screen, or
// `cancel` was set.
//
// Threading: the cache's images must not change during the call; uses the row pool.
std::unique_ptr<Sample> Compute(const StageCache& cache, int startOrder,
                                const ProcessingSettings& settings, const Placement& placement,
                                CancelToken cancel = {});

} // namespace PreviewSampler
