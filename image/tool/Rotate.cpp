#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "RotateGeometry.h"
#include "RotatedRows.h"
#include "ToolGuard.h"

#include <algorithm>
#include <vector>

namespace {

// Target columns per strip: the source pixels a strip of this width reads along one row
// (about half as many source rows, two cache lines each) stay in the first-level cache
// for the next row, which reads nearly the same ones. Whole rows at a time would touch
// thousands of source rows per row and wait for memory at nearly every pixel.
constexpr int kStripColumns = 256;

} // namespace

static bool RotateImage(const TwDIB* source, TwDIB* target, bool clockwise, float angle,
                        CancelToken cancel) {
    if (target == nullptr) {
        return false;
    }
    const int width = source ? source->Width() : 0;
    const int height = source ? source->Height() : 0;
    const RotateGeometry geometry(width, height, clockwise, angle);
    if (geometry.newWidth <= 0 || geometry.newHeight <= 0) {
        return false;
    }
    if (!target->Create(geometry.newWidth, geometry.newHeight, uint16_t(source->BitCount()))) {
        return false;
    }
    const RotatedRows rows(*source, geometry);
    const int newWidth = geometry.newWidth;
    std::vector<int> columns(static_cast<size_t>(newWidth));
    for (int j = 0; j < newWidth; ++j) {
        columns[size_t(j)] = j;
    }
    std::vector<double> jc(columns.size());
    std::vector<double> js(columns.size());
    rows.ColumnTerms(columns.data(), newWidth, jc.data(), js.data());
    const size_t bytes = size_t(rows.PixelBytes());
    RowParallel::For(
        geometry.newHeight, 64,
        [&](int begin, int end) {
            RowScratch scratch(kStripColumns);
            for (int first = 0; first < newWidth; first += kStripColumns) {
                const int count = std::min(kStripColumns, newWidth - first);
                for (int i = begin; i < end; ++i) {
                    if (i + 4 < end) {
                        // Four rows ahead: on their way while these are made.
                        rows.Prefetch(i + 4, jc.data() + first, js.data() + first, count);
                    }
                    rows.Compute(i, jc.data() + first, js.data() + first, count, scratch.xs.data(),
                                 scratch.ys.data(), target->Row(i) + size_t(first) * bytes);
                }
            }
        },
        cancel);
    // An abandoned run leaves a half-written target, which is not a result.
    return !cancel.Requested();
}

void TwTool::RotatedSize(int width, int height, bool clockwise, float angle, int* newWidth,
                         int* newHeight) {
    const RotateGeometry geometry(width, height, clockwise, angle);
    *newWidth = geometry.newWidth;
    *newHeight = geometry.newHeight;
}

bool TwTool::Rotate(const TwDIB* source, TwDIB* target, bool clockwise, float angle,
                    CancelToken cancel) {
    return RunGuarded(target,
                      [&] { return RotateImage(source, target, clockwise, angle, cancel); });
}
