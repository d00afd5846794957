#include "RotatedRows.h"

#include "../TwDIB.h"
#include "RowKernels.h"
// This file is built for the baseline instruction set (see KernelLoops.h).
#define QUILLMAR_KERNEL_ISA baseline
#include "KernelLoops.h"

#include <algorithm>
#include <cstring>

namespace {

struct Source {
    const uint8_t* bits;
    int stride;
    int width;
    int height;
    int bytes;
};

// One target pixel at source position (x, y), with every edge rule: positions within one
// pixel of the edge blend with white, positions further out are white.
inline void SampleAnywhere(const Source& src, float x, float y, uint8_t* out) {
    const RotateTaps t = FindRotateTaps(x, y, src.width, src.height, [&](int column, int row) {
        return src.bits + size_t(row) * src.stride + size_t(column) * src.bytes;
    });
    const uint8_t* pa = t.a;
    const uint8_t* pb = t.b;
    const uint8_t* pc = t.c;
    const uint8_t* pd = t.d;
    const double fx = t.fx;
    const double fy = t.fy;
    const double gx = 1 - fx;
    const double gy = 1 - fy;
    for (int k = 0; k < src.bytes; ++k) {
        const double a = pa ? pa[k] : 255;
        const double b = pb ? pb[k] : 255;
        const double c = pc ? pc[k] : 255;
        const double d = pd ? pd[k] : 255;
        out[k] = uint8_t(int(a * gx * gy + 0.5 + b * gx * fy + c * fx * gy + d * fx * fy));
    }
}

// Interior pixels: 0 < x < W - 1 and 0 < y < H - 1, so all four neighbours lie inside the
// source, no edge rule applies and fx, fy are never negative. (3-byte pixels take the
// kernel sets instead.)
inline void SampleInside(const Source& src, float x, float y, uint8_t* out) {
    const int bytes = src.bytes;
    const quillmar::baseline::KernelLoops::InteriorPosition p(src.bits, src.stride, bytes, x, y);
    const double gx = 1 - p.fx;
    const double gy = 1 - p.fy;
    const uint8_t* pb = p.a + src.stride;
    for (int k = 0; k < bytes; ++k) {
        out[k] = uint8_t(int(p.a[k] * gx * gy + 0.5 + pb[k] * gx * p.fy +
                             p.a[bytes + k] * p.fx * gy + pb[bytes + k] * p.fx * p.fy));
    }
}

} // namespace

RotatedRows::RotatedRows(const TwDIB& source, const RotateGeometry& g)
    : bits(source.Bits()), stride(source.RowStride()), width(source.Width()),
      height(source.Height()), bytes(source.BitCount() / 8), newWidth(g.newWidth),
      newHeight(g.newHeight), mapping(g, width, height) {}

void RotatedRows::ColumnTerms(const int* columns, int count, double* jc, double* js) const {
    for (int k = 0; k < count; ++k) {
        jc[k] = mapping.ColumnC(columns[k]);
        js[k] = mapping.ColumnS(columns[k]);
    }
}

void RotatedRows::Compute(int row, const double* jc, const double* js, int count, float* xs,
                          float* ys, uint8_t* out) const {
    const Source src{bits, stride, width, height, bytes};
    const RotateMapping::RowTerms terms = mapping.Row(row);
    for (int k = 0; k < count; ++k) {
        xs[k] = mapping.X(jc[k], terms);
        ys[k] = mapping.Y(js[k], terms);
    }
    // x and y are monotonic along a row (and along any ascending choice of its columns),
    // so each kind of pixel forms runs: white outside, a border of edge blends, the
    // interior whose four neighbours all lie in the source, another border, white again.
    // Every pixel thus falls in the run of its own kind, wherever the columns start.
    //
    // A position with x outside (-1, W) or y outside (-1, H) takes 255 for all four
    // neighbours, and the weights sum to 1: the byte is trunc(255 + 0.5) = 255, which no
    // rounding of the four products can move below 255.5 or past 256.
    const float xMax = float(width - 1);
    const float yMax = float(height - 1);
    const float xLimit = float(width);
    const float yLimit = float(height);
    auto outside = [&](int k) {
        return !(xs[k] > -1 && xs[k] < xLimit && ys[k] > -1 && ys[k] < yLimit);
    };
    auto inside = [&](int k) { return xs[k] > 0 && xs[k] < xMax && ys[k] > 0 && ys[k] < yMax; };
    int coveredFirst = 0;
    while (coveredFirst < count && outside(coveredFirst)) {
        ++coveredFirst;
    }
    int coveredLast = count;
    while (coveredLast > coveredFirst && outside(coveredLast - 1)) {
        --coveredLast;
    }
    int first = coveredFirst;
    while (first < coveredLast && !inside(first)) {
        ++first;
    }
    int last = coveredLast;
    while (last > first && !inside(last - 1)) {
        --last;
    }
    std::memset(out, 255, size_t(coveredFirst) * bytes);
    std::memset(out + size_t(coveredLast) * bytes, 255, size_t(count - coveredLast) * bytes);
    for (int k = coveredFirst; k < first; ++k) {
        SampleAnywhere(src, xs[k], ys[k], out + size_t(k) * bytes);
    }
    if (bytes == 3) {
        // Within the interior run, the pixels with x >= 1 and y >= 1 form a run of their
        // own, where the kernels may share the weight products across the bytes.
        int deepFirst = first;
        while (deepFirst < last && !(xs[deepFirst] >= 1 && ys[deepFirst] >= 1)) {
            ++deepFirst;
        }
        int deepLast = last;
        while (deepLast > deepFirst && !(xs[deepLast - 1] >= 1 && ys[deepLast - 1] >= 1)) {
            --deepLast;
        }
        const RowKernels::KernelSet& kernels = RowKernels::Active();
        const RowKernels::RotateSource from{bits, stride};
        kernels.rotateInterior(from, xs, ys, first, deepFirst, out);
        kernels.rotateDeep(from, xs, ys, deepFirst, deepLast, out);
        kernels.rotateInterior(from, xs, ys, deepLast, last, out);
    } else {
        for (int k = first; k < last; ++k) {
            SampleInside(src, xs[k], ys[k], out + size_t(k) * bytes);
        }
    }
    for (int k = last; k < coveredLast; ++k) {
        SampleAnywhere(src, xs[k], ys[k], out + size_t(k) * bytes);
    }
}

void RotatedRows::Prefetch(int row, const double* jc, const double* js, int count) const {
    if (width < 2 || height < 2) {
        return;
    }
    const RotateMapping::RowTerms terms = mapping.Row(row);
    // Every fourth pixel: neighbouring pixels mostly share their cache lines.
    for (int k = 0; k < count; k += 4) {
        const int column = std::clamp(int(mapping.X(jc[k], terms)), 0, width - 1);
        const int sourceRow = std::clamp(int(mapping.Y(js[k], terms)), 0, height - 2);
        const uint8_t* pixel = bits + size_t(sourceRow) * stride + size_t(column) * bytes;
        __builtin_prefetch(pixel);
        __builtin_prefetch(pixel + stride);
    }
}
