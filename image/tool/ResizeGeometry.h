#pragma once

#include <vector>

// Where a bilinear resize samples its source. Result index i of a side scaled by `scale`
// reads source indices i0 and i1 = i0 + 1 (clamped only at the last one) with the weights
// 1 - fraction and fraction. Resize and the turn-cut-resize step both take their positions
// from here, so that the two give the same bytes.
struct ResizeSample {
    int i0 = 0;
    int i1 = 0;
    double fraction = 0;

    ResizeSample(int index, double scale, int sourceSize) {
        const double position = index / scale;
        i0 = int(position);
        fraction = position - i0;
        i1 = i0 == sourceSize - 1 ? sourceSize - 1 : i0 + 1;
    }
};

// Per result column, computed once per image: byte offsets of the two source columns (for
// pixels of `bytes` bytes) and the two horizontal weights.
struct ResizeColumnTable {
    std::vector<int> left;  // byte offset of column i0
    std::vector<int> right; // byte offset of column i1
    std::vector<double> gx; // 1 - fraction
    std::vector<double> fx; // fraction

    ResizeColumnTable(int sourceWidth, int newWidth, int bytes, double scale)
        : left(size_t(newWidth)), right(size_t(newWidth)), gx(size_t(newWidth)),
          fx(size_t(newWidth)) {
        for (int j = 0; j < newWidth; ++j) {
            const ResizeSample sample(j, scale, sourceWidth);
            left[size_t(j)] = sample.i0 * bytes;
            right[size_t(j)] = sample.i1 * bytes;
            gx[size_t(j)] = 1 - sample.fraction;
            fx[size_t(j)] = sample.fraction;
        }
    }
};
