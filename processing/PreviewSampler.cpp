#include "PreviewSampler.h"

#include "ProcessingSettings.h"
#include "RowParallel.h"
#include "StageCache.h"
#include "StageNames.h"
#include "StageSizes.h"
#include "ToolSamples.h"

#include <cstdint>

namespace PreviewSampler {

namespace {

constexpr int kFlipOrder = 1;
constexpr int kRotateOrder = 2;
constexpr int kCuttingOrder = 3;
constexpr int kReSizeOrder = 4;

// The stage chain from startOrder on, over the newest cached image before it. A stage that
// fails ends the chain before it: the pipeline then shows that stage's input.
std::unique_ptr<ToolSamples::Source> BuildChain(const StageCache& cache, int startOrder,
                                                const ProcessingSettings& s) {
    // The cached result that the first recomputed stage reads.
    const TwDIB* base = &cache.originalImage;
    if (startOrder > kFlipOrder && s.flipEnabled) {
        base = &cache.flippedImage;
    }
    if (startOrder > kRotateOrder && s.rotateEnabled) {
        base = &cache.rotatedImage;
    }
    if (startOrder > kCuttingOrder && StageSizes::CutEnabled(s)) {
        base = &cache.cutImage;
    }
    if (startOrder > kReSizeOrder && StageSizes::ResizeEnabled(s)) {
        base = &cache.resizedImage;
    }
    const bool flipHere = startOrder <= kFlipOrder && s.flipEnabled;
    const bool mirrorH = flipHere && s.flipHorizontal;
    const bool mirrorV = flipHere && s.flipVertical;

    std::unique_ptr<ToolSamples::Source> chain;
    if (startOrder <= kRotateOrder && s.rotateEnabled) {
        chain = ToolSamples::Rotate(base, mirrorH, mirrorV, s.rotateClockwise != 0, s.rotateAngle);
        if (chain == nullptr) {
            return ToolSamples::Image(base, mirrorH, mirrorV);
        }
    } else {
        chain = ToolSamples::Image(base, mirrorH, mirrorV);
    }
    if (chain == nullptr) {
        return nullptr;
    }
    if (startOrder <= kCuttingOrder && StageSizes::CutEnabled(s)) {
        StageSizes::Margins m;
        const int width = chain->Width();
        const int height = chain->Height();
        if (!StageSizes::CutMargins(s, width, height, &m) ||
            int64_t(width) - m.left - m.right <= 0 || int64_t(height) - m.top - m.bottom <= 0 ||
            m.left < 0 || m.right < 0 || m.top < 0 || m.bottom < 0) {
            return chain;
        }
        chain = ToolSamples::Cut(std::move(chain), m.left, m.top, m.right, m.bottom);
    }
    if (startOrder <= kReSizeOrder && StageSizes::ResizeEnabled(s)) {
        int newWidth = 0;
        int newHeight = 0;
        if (!StageSizes::ResizeTarget(s, chain->Width(), chain->Height(), &newWidth, &newHeight)) {
            return chain;
        }
        chain = ToolSamples::Resize(std::move(chain), newWidth, newHeight);
    }
    return chain;
}

} // namespace

std::unique_ptr<Sample> Compute(const StageCache& cache, int startOrder,
                                const ProcessingSettings& settings, const Placement& placement) {
    if (startOrder < kFlipOrder || startOrder > kReSizeOrder) {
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
    RowParallel::For(sample->height, 8, [&](int begin, int end) {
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
    });
    if (RowParallel::Cancelled()) {
        return nullptr;
    }
    return sample;
}

} // namespace PreviewSampler
