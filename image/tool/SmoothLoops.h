#pragma once

#include "RowKernels.h"
#include "SmoothTaps.h"

// The smooth resize's loops, compiled once per instruction set like KernelLoops.h (whose
// rule applies here too: the includer names its set first, and nothing here may be shared
// between two files). Integer arithmetic only, so every set gives the same bytes; the
// compiler vectorises the column loop for the set it builds for.
#ifndef QUILLMAR_KERNEL_ISA
#error "define QUILLMAR_KERNEL_ISA (baseline or avx2) before including SmoothLoops.h"
#endif

namespace quillmar::QUILLMAR_KERNEL_ISA::SmoothLoops {

inline uint8_t ClampByte(int32_t sum) {
    const int32_t v = sum >> kSmoothWeightBits;
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline void Column(const uint8_t* const* rows, const int16_t* weights, int count, int bytes,
                   uint8_t* out) {
    // Sums of a slice of the row kept in a small local array, so that the loop over the
    // rows streams through each of them once per slice.
    constexpr int kSlice = 512;
    int32_t sums[kSlice];
    for (int start = 0; start < bytes; start += kSlice) {
        const int n = bytes - start < kSlice ? bytes - start : kSlice;
        for (int b = 0; b < n; ++b) {
            sums[b] = 1 << (kSmoothWeightBits - 1);
        }
        for (int k = 0; k < count; ++k) {
            const uint8_t* row = rows[k] + start;
            const int32_t w = weights[k];
            for (int b = 0; b < n; ++b) {
                sums[b] += int32_t(row[b]) * w;
            }
        }
        for (int b = 0; b < n; ++b) {
            out[start + b] = ClampByte(sums[b]);
        }
    }
}

} // namespace quillmar::QUILLMAR_KERNEL_ISA::SmoothLoops
