#pragma once

#include "RotateGeometry.h"

#include <cstdint>
#include <vector>

class TwDIB;

// Pixels of a turned picture, computed at any rows and any ascending set of its columns,
// each exactly as if the whole picture were turned: a pixel's bytes depend only on its
// position. Rotate computes every column of every row, in strips of columns so that the
// source pixels a strip reads stay in the cache from one row to the next; the chain of
// rotate, cut and resize computes only the pixels the resize reads.
//
// Threading: a RotatedRows is read-only once made and may be shared by threads; each
// thread passes its own RowScratch.
class RotatedRows {
public:
    RotatedRows(const TwDIB& source, const RotateGeometry& geometry);

    int Width() const { return newWidth; }
    int Height() const { return newHeight; }
    int PixelBytes() const { return bytes; }

    // The mapping's column terms float(j) x c and float(j) x s (exact in double) of the
    // target columns in `columns`, in that order; these lists must be ascending.
    void ColumnTerms(const int* columns, int count, double* jc, double* js) const;

    // Target row `row` at the `count` columns whose terms are jc and js (ascending
    // columns), their pixels written one after the other into `out`.
    void Compute(int row, const double* jc, const double* js, int count, float* xs, float* ys,
                 uint8_t* out) const;

    // Asks the processor to start loading the source pixels that target row `row` at these
    // columns will read (a sample of them along the row). A turned row crosses the source
    // rows diagonally, a pattern the processor's own prefetching does not follow, so
    // without this every row waits for memory at each new source row it reaches.
    void Prefetch(int row, const double* jc, const double* js, int count) const;

private:
    const uint8_t* bits;
    int stride;
    int width;
    int height;
    int bytes;
    int newWidth;
    int newHeight;
    RotateMapping mapping;
};

// One thread's buffers for RotatedRows::Compute.
struct RowScratch {
    std::vector<float> xs;
    std::vector<float> ys;
    explicit RowScratch(int count) : xs(size_t(count)), ys(size_t(count)) {}
};
