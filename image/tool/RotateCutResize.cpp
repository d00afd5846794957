#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "ResizeGeometry.h"
#include "RotateGeometry.h"
#include "RotatedRows.h"
#include "RowKernels.h"
#include "ToolGuard.h"

#include <algorithm>
#include <vector>

namespace {

// Result columns per strip: the turned pixels a strip reads lie close together, so the
// source pixels behind them stay in the cache from one row to the next (see Rotate.cpp).
constexpr int kStripColumns = 64;

// Which pixels of the cut (and so of the turned) picture the resize reads. A resize takes,
// per result pixel, columns ix and ix1 of rows iy and iy1 with weights 1 - f and f; when a
// fraction is 0 the second neighbour is multiplied by 0, and adding 0 to the positive sum
// changes nothing, so that neighbour is not read: any pixel in its place gives the same
// bytes. At 50 % every fraction is 0 and each result pixel reads one turned pixel.
struct Strip {
    int first = 0; // result columns [first, first + count)
    int count = 0;
    // Every result column reads exactly one turned pixel, its own, with weight 1 (at 50 %,
    // say): a result row with fy = 0 is then the turned pixels themselves, since
    // trunc(a + 0.5 + 0 + 0 + 0) = a, and is computed straight into the result.
    bool direct = false;
    std::vector<double> jc; // the turned picture's column terms of the pixels it reads
    std::vector<double> js;
};

struct Plan {
    std::vector<Strip> strips;
    // Per result column: byte offsets of its two neighbours within its strip's pixels, and
    // the weights 1 - fx and fx, as Resize computes them.
    std::vector<int> left;
    std::vector<int> right;
    std::vector<double> gx;
    std::vector<double> fx;
    int widestStrip = 0;
};

Plan MakePlan(const RotatedRows& turned, int cutLeft, int cutWidth, int newWidth, double sx) {
    // Resize's columns, as column numbers (one byte a pixel) of the cut picture; turned into
    // offsets within each strip's pixels below.
    const ResizeColumnTable columns(cutWidth, newWidth, 1, sx);
    const std::vector<int>& ix = columns.left;
    const std::vector<int>& ix1 = columns.right;
    Plan plan;
    plan.left.resize(size_t(newWidth));
    plan.right.resize(size_t(newWidth));
    plan.gx = columns.gx;
    plan.fx = columns.fx;
    std::vector<int> read;
    for (int first = 0; first < newWidth; first += kStripColumns) {
        Strip strip;
        strip.first = first;
        strip.count = std::min(kStripColumns, newWidth - first);
        read.clear();
        for (int j = first; j < first + strip.count; ++j) {
            read.push_back(ix[size_t(j)]);
            if (plan.fx[size_t(j)] != 0) {
                read.push_back(ix1[size_t(j)]);
            }
        }
        std::sort(read.begin(), read.end());
        read.erase(std::unique(read.begin(), read.end()), read.end());
        auto offsetOf = [&](int column) {
            return int(std::lower_bound(read.begin(), read.end(), column) - read.begin()) * 3;
        };
        for (int j = first; j < first + strip.count; ++j) {
            plan.left[size_t(j)] = offsetOf(ix[size_t(j)]);
            plan.right[size_t(j)] =
                plan.fx[size_t(j)] != 0 ? offsetOf(ix1[size_t(j)]) : plan.left[size_t(j)];
        }
        strip.direct = int(read.size()) == strip.count &&
                       std::all_of(plan.fx.begin() + first, plan.fx.begin() + first + strip.count,
                                   [](double f) { return f == 0; });
        for (int& column : read) {
            column += cutLeft; // a column of the cut picture is this column of the turned one
        }
        strip.jc.resize(read.size());
        strip.js.resize(read.size());
        turned.ColumnTerms(read.data(), int(read.size()), strip.jc.data(), strip.js.data());
        plan.widestStrip = std::max(plan.widestStrip, int(read.size()));
        plan.strips.push_back(std::move(strip));
    }
    return plan;
}

// The last two turned rows a band computed for its strip, so that result rows that read
// the same turned row (any enlargement, most reductions above 50 %) compute it once.
class RowPair {
public:
    RowPair(const RotatedRows& turned, int pixels) : turned(turned), scratch(pixels) {
        // The kernels read four bytes from a pixel's first: one spare byte at the end.
        for (std::vector<uint8_t>& buffer : buffers) {
            buffer.resize(size_t(pixels) * 3 + 4);
        }
    }

    void Forget() { rows[0] = rows[1] = -1; }
    float* Xs() { return scratch.xs.data(); }
    float* Ys() { return scratch.ys.data(); }

    // Row `row` of the turned picture at the strip's columns, without evicting row `keep`
    // (which the same result row reads too).
    const uint8_t* Get(int row, int keep, const Strip& strip) {
        for (int n = 0; n < 2; ++n) {
            if (rows[n] == row) {
                return buffers[n].data();
            }
        }
        const int n = rows[0] == keep ? 1 : 0;
        turned.Compute(row, strip.jc.data(), strip.js.data(), int(strip.jc.size()),
                       scratch.xs.data(), scratch.ys.data(), buffers[n].data());
        rows[n] = row;
        return buffers[n].data();
    }

private:
    const RotatedRows& turned;
    RowScratch scratch;
    std::vector<uint8_t> buffers[2];
    int rows[2] = {-1, -1};
};

} // namespace

static bool RotateCutResizeImage(const TwDIB* source, TwDIB* target, bool clockwise, float angle,
                                 int left, int top, int right, int bottom, int newWidth,
                                 int newHeight, CancelToken cancel) {
    if (target == nullptr) {
        return false;
    }
    target->Free();
    if (source == nullptr || source->BitCount() != 24) {
        return false;
    }
    const RotateGeometry geometry(source->Width(), source->Height(), clockwise, angle);
    if (geometry.newWidth <= 0 || geometry.newHeight <= 0) {
        return false;
    }
    if (left < 0 || top < 0 || right < 0 || bottom < 0) {
        return false;
    }
    const int64_t cutWidth = int64_t(geometry.newWidth) - left - right;
    const int64_t cutHeight = int64_t(geometry.newHeight) - top - bottom;
    if (cutWidth <= 0 || cutHeight <= 0 || newWidth < 1 || newHeight < 1) {
        return false;
    }
    if (!target->Create(newWidth, newHeight, 24)) {
        return false;
    }
    const RotatedRows turned(*source, geometry);
    const double sx = double(newWidth) / double(cutWidth);
    const double sy = double(newHeight) / double(cutHeight);
    const Plan plan = MakePlan(turned, left, int(cutWidth), newWidth, sx);
    const RowKernels::KernelSet& kernels = RowKernels::Active();
    RowParallel::For(
        newHeight, 16,
        [&](int begin, int end) {
            RowPair pair(turned, plan.widestStrip);
            for (const Strip& strip : plan.strips) {
                pair.Forget();
                const size_t first = size_t(strip.first);
                const RowKernels::ResizeColumns columns{
                    plan.left.data() + first, plan.right.data() + first, plan.gx.data() + first,
                    plan.fx.data() + first};
                for (int i = begin; i < end; ++i) {
                    // Resize's rows; row r of the cut picture is row bottom + r of the turned
                    // one (rows are stored bottom-up).
                    const ResizeSample y(i, sy, int(cutHeight));
                    const double fy = y.fraction;
                    // The turned rows two result rows ahead, on their way while this one is made.
                    if (i + 2 < newHeight) {
                        const int ahead = bottom + ResizeSample(i + 2, sy, int(cutHeight)).i0;
                        turned.Prefetch(ahead, strip.jc.data(), strip.js.data(),
                                        int(strip.jc.size()));
                    }
                    uint8_t* out = target->Row(i) + first * 3;
                    if (strip.direct && fy == 0) {
                        turned.Compute(bottom + y.i0, strip.jc.data(), strip.js.data(), strip.count,
                                       pair.Xs(), pair.Ys(), out);
                        continue;
                    }
                    const int turnedA = bottom + y.i0;
                    const int turnedB = fy != 0 ? bottom + y.i1 : turnedA;
                    const uint8_t* rowA = pair.Get(turnedA, turnedB, strip);
                    const uint8_t* rowB = pair.Get(turnedB, turnedA, strip);
                    kernels.resizeRow(rowA, rowB, columns, 1 - fy, fy, strip.count, out);
                }
            }
        },
        cancel);
    // An abandoned run leaves a half-written target, which is not a result.
    return !cancel.Requested();
}

bool TwTool::RotateCutResize(const TwDIB* source, TwDIB* target, bool clockwise, float angle,
                             int left, int top, int right, int bottom, int newWidth, int newHeight,
                             CancelToken cancel) {
    return RunGuarded(target, [&] {
        return RotateCutResizeImage(source, target, clockwise, angle, left, top, right, bottom,
                                    newWidth, newHeight, cancel);
    });
}
