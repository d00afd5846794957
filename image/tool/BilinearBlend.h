#pragma once

#include <cstdint>

// One 3-byte pixel from its four neighbours, for the plain kernels. Like KernelLoops.h, it
// lives in the including file's instruction-set namespace, so that no file compiled for
// another instruction set can share (and replace) its code.
#ifndef QUILLMAR_KERNEL_ISA
#error "define QUILLMAR_KERNEL_ISA (baseline or avx2) before including BilinearBlend.h"
#endif

namespace quillmar::QUILLMAR_KERNEL_ISA::BilinearBlend {

inline void Pixel3(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                   double gx, double fx, double gy, double fy, uint8_t* out) {
    for (int k = 0; k < 3; ++k) {
        out[k] = uint8_t(
            int(pa[k] * gx * gy + 0.5 + pb[k] * gx * fy + pc[k] * fx * gy + pd[k] * fx * fy));
    }
}

// The same sum with the weight products formed beforehand; only for weights whose
// products are exact (see RotateDeepFn).
inline void Weighted3(const uint8_t* pa, const uint8_t* pb, const uint8_t* pc, const uint8_t* pd,
                      double wa, double wb, double wc, double wd, uint8_t* out) {
    for (int k = 0; k < 3; ++k) {
        out[k] = uint8_t(int(pa[k] * wa + 0.5 + pb[k] * wb + pc[k] * wc + pd[k] * wd));
    }
}

} // namespace quillmar::QUILLMAR_KERNEL_ISA::BilinearBlend
