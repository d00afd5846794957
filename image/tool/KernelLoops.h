#pragma once

#include "RowKernels.h"

// The row loops shared by the kernel sets; `Blend` is the pixel function of one set.
//
// Every file that includes this header compiles its own copy of these loops for its own
// instruction set, so the copies must never meet: an inline function or a template that
// two files share is one symbol, and the linker keeps either file's copy for both. Were
// the AVX2 file's copy kept, every processor without AVX2 would die on it. So the includer
// names its instruction set first, and everything here lives in that set's namespace:
//     #define QUILLMAR_KERNEL_ISA avx2   // or baseline
//     #include "KernelLoops.h"
#ifndef QUILLMAR_KERNEL_ISA
#error "define QUILLMAR_KERNEL_ISA (baseline or avx2) before including KernelLoops.h"
#endif

namespace quillmar::QUILLMAR_KERNEL_ISA::KernelLoops {

// Where an interior source position falls: the top-left neighbour (column ix, row iy) and
// the fractions. Only for 0 < x < W - 1 and 0 < y < H - 1: no edge rule applies there and
// fx, fy are never negative.
struct InteriorPosition {
    const uint8_t* a; // neighbour a; b is a row above, c a pixel right, d both
    double fx;
    double fy;

    InteriorPosition(const uint8_t* bits, int stride, int bytes, float x, float y) {
        const int ix = int(x);
        const int iy = int(y);
        fx = double(x) - ix;
        fy = double(y) - iy;
        a = bits + long(iy) * stride + long(ix) * bytes;
    }
};

template <typename Blend>
inline void RotateInterior(const RowKernels::RotateSource& source, const float* xs, const float* ys,
                           int first, int last, uint8_t* row, Blend blend) {
    for (int j = first; j < last; ++j) {
        const InteriorPosition p(source.bits, source.stride, 3, xs[j], ys[j]);
        const uint8_t* pb = p.a + source.stride;
        blend(p.a, pb, p.a + 3, pb + 3, 1 - p.fx, p.fx, 1 - p.fy, p.fy, row + long(j) * 3);
    }
}

// Weighted form for the deep interior (see RotateDeepFn): wa = (1-fx)*(1-fy) and so on.
template <typename WeightedBlend>
inline void RotateDeep(const RowKernels::RotateSource& source, const float* xs, const float* ys,
                       int first, int last, uint8_t* row, WeightedBlend blend) {
    for (int j = first; j < last; ++j) {
        const InteriorPosition p(source.bits, source.stride, 3, xs[j], ys[j]);
        const uint8_t* pb = p.a + source.stride;
        const double gx = 1 - p.fx;
        const double gy = 1 - p.fy;
        blend(p.a, pb, p.a + 3, pb + 3, gx * gy, gx * p.fy, p.fx * gy, p.fx * p.fy,
              row + long(j) * 3);
    }
}

template <typename Blend>
inline void ResizeRow(const uint8_t* rowA, const uint8_t* rowB,
                      const RowKernels::ResizeColumns& columns, double gy, double fy, int width,
                      uint8_t* out, Blend blend) {
    for (int j = 0; j < width; ++j) {
        const int left = columns.left[j];
        const int right = columns.right[j];
        blend(rowA + left, rowB + left, rowA + right, rowB + right, columns.gx[j], columns.fx[j],
              gy, fy, out + long(j) * 3);
    }
}

} // namespace quillmar::QUILLMAR_KERNEL_ISA::KernelLoops
