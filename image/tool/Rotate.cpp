#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "BilinearKernels.h"
// This file is built for the baseline instruction set (see KernelLoops.h).
#define QUILLMAR_KERNEL_ISA baseline
#include "KernelLoops.h"
#include "RotateGeometry.h"
#include "ToolGuard.h"

#include <cstring>
#include <vector>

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

template <int Bytes>
void RotateRows(const Source& src, TwDIB* target, const RotateGeometry& g, int begin, int end) {
    const int newWidth = g.newWidth;
    const double s = g.s;
    const double c = g.c;
    // Column terms float(j) x c and float(j) x s, exact products in double.
    std::vector<double> jc(static_cast<size_t>(newWidth));
    std::vector<double> js(static_cast<size_t>(newWidth));
    for (int j = 0; j < newWidth; ++j) {
        jc[size_t(j)] = double(float(j)) * c;
        js[size_t(j)] = double(float(j)) * s;
    }
    std::vector<float> xs(static_cast<size_t>(newWidth));
    std::vector<float> ys(static_cast<size_t>(newWidth));
    const double r2 = double(float(newWidth - 1)) * c * 0.5;
    const double r3 = double(float(g.newHeight - 1)) * s * 0.5;
    const double r4 = (src.width - 1) * 0.5;
    const double r6 = double(float(newWidth - 1)) * s * 0.5;
    const double r7 = double(float(g.newHeight - 1)) * c * 0.5;
    const double r8 = (src.height - 1) * 0.5;
    const float xMax = float(src.width - 1);
    const float yMax = float(src.height - 1);
    const int bytes = Bytes > 0 ? Bytes : src.bytes;

    for (int i = begin; i < end; ++i) {
        const double r1 = double(float(i)) * s;
        const double r5 = double(float(i)) * c;
        for (int j = 0; j < newWidth; ++j) {
            xs[size_t(j)] = float(jc[size_t(j)] + r1 - r2 - r3 + r4);
            ys[size_t(j)] = float(r5 - js[size_t(j)] + r6 - r7 + r8);
        }
        // x and y are monotonic along a row, so each kind of pixel forms runs: white
        // outside, a border of edge blends, the interior whose four neighbours all lie in
        // the source, another border, white again.
        //
        // A position with x outside (-1, W) or y outside (-1, H) takes 255 for all four
        // neighbours, and the weights sum to 1: the byte is trunc(255 + 0.5) = 255, which
        // no rounding of the four products can move below 255.5 or past 256.
        const float xLimit = float(src.width);
        const float yLimit = float(src.height);
        auto outside = [&](int j) {
            const float x = xs[size_t(j)];
            const float y = ys[size_t(j)];
            return !(x > -1 && x < xLimit && y > -1 && y < yLimit);
        };
        auto inside = [&](int j) {
            const float x = xs[size_t(j)];
            const float y = ys[size_t(j)];
            return x > 0 && x < xMax && y > 0 && y < yMax;
        };
        int coveredFirst = 0;
        while (coveredFirst < newWidth && outside(coveredFirst)) {
            ++coveredFirst;
        }
        int coveredLast = newWidth;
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
        uint8_t* out = target->Row(i);
        std::memset(out, 255, size_t(coveredFirst) * bytes);
        std::memset(out + size_t(coveredLast) * bytes, 255, size_t(newWidth - coveredLast) * bytes);
        for (int j = coveredFirst; j < first; ++j) {
            SampleAnywhere(src, xs[size_t(j)], ys[size_t(j)], out + size_t(j) * bytes);
        }
        if constexpr (Bytes == 3) {
            // Within the interior run, the pixels with x >= 1 and y >= 1 form a run of their
            // own, where the kernels may share the weight products across the bytes.
            int deepFirst = first;
            while (deepFirst < last &&
                   !(xs[size_t(deepFirst)] >= 1 && ys[size_t(deepFirst)] >= 1)) {
                ++deepFirst;
            }
            int deepLast = last;
            while (deepLast > deepFirst &&
                   !(xs[size_t(deepLast - 1)] >= 1 && ys[size_t(deepLast - 1)] >= 1)) {
                --deepLast;
            }
            const BilinearKernels::KernelSet& kernels = BilinearKernels::Active();
            const BilinearKernels::RotateSource from{src.bits, src.stride};
            kernels.rotateInterior(from, xs.data(), ys.data(), first, deepFirst, out);
            kernels.rotateDeep(from, xs.data(), ys.data(), deepFirst, deepLast, out);
            kernels.rotateInterior(from, xs.data(), ys.data(), deepLast, last, out);
        } else {
            for (int j = first; j < last; ++j) {
                SampleInside(src, xs[size_t(j)], ys[size_t(j)], out + size_t(j) * bytes);
            }
        }
        for (int j = last; j < coveredLast; ++j) {
            SampleAnywhere(src, xs[size_t(j)], ys[size_t(j)], out + size_t(j) * bytes);
        }
    }
}

} // namespace

static bool RotateImage(const TwDIB* source, TwDIB* target, bool clockwise, float angle) {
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
    const Source src{source->Bits(), source->RowStride(), width, height, source->BitCount() / 8};
    RowParallel::For(geometry.newHeight, 64, [&](int begin, int end) {
        if (src.bytes == 3) {
            RotateRows<3>(src, target, geometry, begin, end);
        } else {
            RotateRows<0>(src, target, geometry, begin, end);
        }
    });
    // An abandoned run leaves a half-written target, which is not a result.
    return !RowParallel::Cancelled();
}

void TwTool::RotatedSize(int width, int height, bool clockwise, float angle, int* newWidth,
                         int* newHeight) {
    const RotateGeometry geometry(width, height, clockwise, angle);
    *newWidth = geometry.newWidth;
    *newHeight = geometry.newHeight;
}

bool TwTool::Rotate(const TwDIB* source, TwDIB* target, bool clockwise, float angle) {
    return RunGuarded(target, [&] { return RotateImage(source, target, clockwise, angle); });
}
