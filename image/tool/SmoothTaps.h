#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the smooth resize reads its source along one side, and with which weights: result
// index i is the weighted sum of source indices first[i] .. first[i] + count[i] - 1.
//
// Reducing, the kernel is Lanczos-3 stretched by the reduction, so that every source pixel
// under a result pixel counts and detail finer than the result's grid is filtered out
// instead of folding back as false patterns. Enlarging, it is the Mitchell-Netravali cubic
// (B = C = 1/3), which rings much less than Lanczos where there is nothing to filter out.
// At the same size the weights are a single 1: the side is copied.
//
// The weights are fixed-point numbers with kSmoothWeightBits fractional bits that sum to
// exactly 1 for every result index, so a flat picture stays flat to the last bit. They are
// computed once per image in double precision, and everything after them is integer
// arithmetic: the result is the same bytes for any build, thread count or kernel set.
inline constexpr int kSmoothWeightBits = 14;

struct SmoothTaps {
    int sourceSize = 0;
    int resultSize = 0;
    int maxCount = 0;             // the widest window
    int stride = 0;               // maxCount rounded up to a multiple of 4: weights' spacing
    std::vector<int32_t> first;   // per result index
    std::vector<int32_t> count;   // per result index, at least 1
    std::vector<int16_t> weights; // count[i] weights at i * stride, then zeros up to stride

    // The taps for a side of sourceSize pixels made resultSize pixels long (both at least 1).
    SmoothTaps(int sourceSize, int resultSize);

    const int16_t* WeightsOf(int index) const {
        return weights.data() + std::size_t(index) * stride;
    }
    // Whether the side keeps its size (every result index copies its source index).
    bool IsCopy() const { return sourceSize == resultSize; }
};
