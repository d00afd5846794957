#pragma once

#include "BilinearKernels.h"

// The row loops shared by the kernel sets; `Blend` is the pixel function of one set.
namespace KernelLoops {

template <typename Blend>
inline void RotateInterior(const BilinearKernels::RotateSource& source, const float* xs,
                           const float* ys, int first, int last, uint8_t* row, Blend blend) {
    for (int j = first; j < last; ++j) {
        const float x = xs[j];
        const float y = ys[j];
        const int ix = int(x);
        const int iy = int(y);
        const double fx = double(x) - ix;
        const double fy = double(y) - iy;
        const uint8_t* pa = source.bits + long(iy) * source.stride + long(ix) * 3;
        const uint8_t* pb = pa + source.stride;
        blend(pa, pb, pa + 3, pb + 3, 1 - fx, fx, 1 - fy, fy, row + long(j) * 3);
    }
}

// Weighted form for the deep interior (see RotateDeepFn): wa = (1-fx)*(1-fy) and so on.
template <typename WeightedBlend>
inline void RotateDeep(const BilinearKernels::RotateSource& source, const float* xs,
                       const float* ys, int first, int last, uint8_t* row, WeightedBlend blend) {
    for (int j = first; j < last; ++j) {
        const float x = xs[j];
        const float y = ys[j];
        const int ix = int(x);
        const int iy = int(y);
        const double fx = double(x) - ix;
        const double fy = double(y) - iy;
        const double gx = 1 - fx;
        const double gy = 1 - fy;
        const uint8_t* pa = source.bits + long(iy) * source.stride + long(ix) * 3;
        const uint8_t* pb = pa + source.stride;
        blend(pa, pb, pa + 3, pb + 3, gx * gy, gx * fy, fx * gy, fx * fy, row + long(j) * 3);
    }
}

template <typename Blend>
inline void ResizeRow(const uint8_t* rowA, const uint8_t* rowB,
                      const BilinearKernels::ResizeColumns& columns, double gy, double fy,
                      int width, uint8_t* out, Blend blend) {
    for (int j = 0; j < width; ++j) {
        const int left = columns.left[j];
        const int right = columns.right[j];
        blend(rowA + left, rowB + left, rowA + right, rowB + right, columns.gx[j], columns.fx[j],
              gy, fy, out + long(j) * 3);
    }
}

} // namespace KernelLoops
