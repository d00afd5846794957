#include "PreviewSampler.h"

#include "Stage.h"
#include "StageCache.h"
#include "image/RowParallel.h"
#include "image/ToolSamples.h"
#include "settings/ProcessingSettings.h"

#include <cstdint>

namespace PreviewSampler {

namespace {

// The stage chain from startOrder on, over the newest cached image before it. A stage that
// fails ends the chain before it: the pipeline then shows that stage's input. Null when a
// stage has no per-pixel form here.
std::unique_ptr<ToolSamples::Source> BuildChain(const StageCache& cache, int startOrder,
                                                const ProcessingSettings& s) {
    const std::span<const Stage* const> stages = Stages();
    SampleChain chain;
    // The cached result that the first recomputed stage reads.
    chain.base = &cache.originalImage;
    for (size_t k = 0; k + 1 < size_t(startOrder) && k < stages.size(); ++k) {
        if (stages[k]->enabled(s)) {
            chain.base = &cache.stageImages[k + 1];
        }
    }
    for (size_t k = size_t(startOrder) - 1; k < stages.size(); ++k) {
        if (!stages[k]->enabled(s)) {
            continue;
        }
        const SampleStep step = stages[k]->sample(s, &chain);
        if (step == SampleStep::NoPerPixelForm) {
            return nullptr;
        }
        if (step == SampleStep::StageFails) {
            break;
        }
    }
    return chain.Take();
}

} // namespace

std::unique_ptr<Sample> Compute(const StageCache& cache, int startOrder,
                                const ProcessingSettings& settings, const Placement& placement,
                                CancelToken cancel) {
    // A batch's reduced picture is not the photo: its run loads the file again, and shows
    // the result when done.
    if (startOrder < 1 || startOrder > int(Stages().size()) || cache.originalReduced) {
        return nullptr;
    }
    const std::unique_ptr<ToolSamples::Source> chain =
        BuildChain(cache, cache.FirstOrderToRun(startOrder), settings);
    if (chain == nullptr) {
        return nullptr;
    }
    auto sample = std::make_unique<Sample>();
    sample->params = placement(chain->Width(), chain->Height());
    const ViewMapping::Samples map = ViewMapping::Map(sample->params);
    if (!map.Drawn()) {
        return nullptr;
    }
    sample->layout = map.layout;
    sample->width = int(map.columns.size());
    sample->height = int(map.rows.size());
    sample->pixels.resize(size_t(sample->width) * size_t(sample->height));

    // Each distinct column is computed once; zoomed in, neighbouring screen columns repeat it.
    std::vector<int> distinct;
    std::vector<int> slot(map.columns.size());
    for (size_t x = 0; x < map.columns.size(); ++x) {
        if (distinct.empty() || distinct.back() != map.columns[x]) {
            distinct.push_back(map.columns[x]);
        }
        slot[x] = int(distinct.size()) - 1;
    }
    const int count = int(distinct.size());
    const int width = sample->width;
    const bool whole = RowParallel::For(
        sample->height, 8,
        [&](int begin, int end) {
            std::vector<uint8_t> bgr(size_t(count) * 3);
            int computedRow = -1;
            for (int y = begin; y < end; ++y) {
                const int row = map.rows[size_t(y)];
                if (row != computedRow) {
                    chain->Row(row, distinct.data(), count, bgr.data());
                    computedRow = row;
                }
                uint32_t* out = sample->pixels.data() + size_t(y) * size_t(width);
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = bgr.data() + 3 * slot[size_t(x)];
                    out[x] = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                }
            }
        },
        cancel);
    if (!whole) {
        return nullptr;
    }
    return sample;
}

} // namespace PreviewSampler
