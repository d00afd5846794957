#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "ToolGuard.h"
#include "BilinearKernels.h"

#include <vector>

namespace {

// Per target column: X = j / sx, its integer part ix, the +1 neighbour (clamped only at the
// last index) and the two horizontal weights. Computed once per image.
struct Columns {
    std::vector<int> left;  // byte offset of column ix
    std::vector<int> right; // byte offset of column ix1
    std::vector<double> gx; // 1 - fx
    std::vector<double> fx;
};

Columns MakeColumns(int sourceWidth, int newWidth, int bytes, double sx) {
    Columns t;
    t.left.resize(static_cast<size_t>(newWidth));
    t.right.resize(static_cast<size_t>(newWidth));
    t.gx.resize(static_cast<size_t>(newWidth));
    t.fx.resize(static_cast<size_t>(newWidth));
    for (int j = 0; j < newWidth; ++j) {
        const double X = j / sx;
        const int ix = int(X);
        const double fx = X - ix;
        const int ix1 = ix == sourceWidth - 1 ? sourceWidth - 1 : ix + 1;
        t.left[size_t(j)] = ix * bytes;
        t.right[size_t(j)] = ix1 * bytes;
        t.gx[size_t(j)] = 1 - fx;
        t.fx[size_t(j)] = fx;
    }
    return t;
}

// Pixels of any whole-byte size, byte by byte, for depths other than 24 bits.
void ResizeRowAnyDepth(const uint8_t* rowA, const uint8_t* rowB, const Columns& columns, double gy,
                       double fy, int width, int bytes, uint8_t* out) {
    for (int j = 0; j < width; ++j) {
        const uint8_t* pa = rowA + columns.left[size_t(j)];
        const uint8_t* pb = rowB + columns.left[size_t(j)];
        const uint8_t* pc = rowA + columns.right[size_t(j)];
        const uint8_t* pd = rowB + columns.right[size_t(j)];
        const double gx = columns.gx[size_t(j)];
        const double fx = columns.fx[size_t(j)];
        for (int k = 0; k < bytes; ++k) {
            out[j * bytes + k] = uint8_t(
                int(pa[k] * gx * gy + 0.5 + pb[k] * gx * fy + pc[k] * fx * gy + pd[k] * fx * fy));
        }
    }
}

} // namespace

static bool ResizeImage(const TwDIB* source, TwDIB* target, int newWidth, int newHeight) {
    if (newHeight < 1 || source == nullptr || target == nullptr) {
        return false;
    }
    const int width = source->Width();
    const int height = source->Height();
    // An empty source has no pixel to sample, and a width below 1 no pixel to write.
    if (width <= 0 || height <= 0 || newWidth < 1) {
        return false;
    }
    const double sx = double(newWidth) / width;
    const double sy = double(newHeight) / height;
    if (sx == 1.0 && sy == 1.0) {
        return target->CopyFrom(source);
    }
    const int bits = source->BitCount();
    if (!target->Create(newWidth, newHeight, uint16_t(bits))) {
        return false;
    }
    const int bytes = bits / 8;
    const Columns columns = MakeColumns(width, newWidth, bytes, sx);
    const BilinearKernels::ResizeColumns kernelColumns{columns.left.data(), columns.right.data(),
                                                       columns.gx.data(), columns.fx.data()};
    const BilinearKernels::KernelSet& kernels = BilinearKernels::Active();
    RowParallel::For(newHeight, 64, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            // The row position once per row: Y = i / sy, clamped like the columns.
            const double Y = i / sy;
            const int iy = int(Y);
            const double fy = Y - iy;
            const int iy1 = iy == height - 1 ? height - 1 : iy + 1;
            if (bytes == 3) {
                kernels.resizeRow(source->Row(iy), source->Row(iy1), kernelColumns, 1 - fy, fy,
                                  newWidth, target->Row(i));
            } else {
                ResizeRowAnyDepth(source->Row(iy), source->Row(iy1), columns, 1 - fy, fy, newWidth,
                                  bytes, target->Row(i));
            }
        }
    });
    // An abandoned run leaves a half-written target, which is not a result.
    return !RowParallel::Cancelled();
}

bool TwTool::Resize(const TwDIB* source, TwDIB* target, int newWidth, int newHeight) {
    return RunGuarded(target, [&] { return ResizeImage(source, target, newWidth, newHeight); });
}
