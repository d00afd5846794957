/*
 * Bilinear resize for pixels of any whole-byte size. It checks the arguments, copies the source
 * when neither side changes size, creates the target, and builds the column table once.
 * RowParallel then splits the result rows into bands, and each row gets its source rows from
 * ResizeSample. 24-bit rows go through the active kernel set; other depths use the byte loop.
 * RunGuarded wraps the whole run around the target.
 */
#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "ResizeGeometry.h"
#include "RowKernels.h"
#include "ToolGuard.h"

#include <vector>

namespace {

// Pixels of any whole-byte size, byte by byte, for depths other than 24 bits.
void ResizeRowAnyDepth(const uint8_t* rowA, const uint8_t* rowB, const ResizeColumnTable& columns,
                       double gy, double fy, int width, int bytes, uint8_t* out) {
    // Column offsets already include the pixel size. Adding 0.5 before truncating rounds to
    // nearest, for example 10 * 0.5 + 0.5 + 20 * 0.5 = 15.5, stored as 15.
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

static bool ResizeImage(const TwDIB* source, TwDIB* target, int newWidth, int newHeight,
                        CancelToken cancel) {
    if (newHeight < 1 || source == nullptr || target == nullptr) {
        return false;
    }
    const int width = source->Width();
    const int height = source->Height();
    // An empty source has no pixel to sample, and a width below 1 no pixel to write.
    if (width <= 0 || height <= 0 || newWidth < 1) {
        return false;
    }
    // Result index over scale gives the source position. With width 100 and newWidth 50, sx is 0.5
    // and column j reads source position 2j.
    const double sx = double(newWidth) / width;
    const double sy = double(newHeight) / height;
    // Exact 1.0 happens only when both sizes are unchanged; then resampling would reproduce the
    // source, so it is copied.
    if (sx == 1.0 && sy == 1.0) {
        return target->CopyFrom(source);
    }
    const int bits = source->BitCount();
    if (!target->Create(newWidth, newHeight, uint16_t(bits))) {
        return false;
    }
    const int bytes = bits / 8;
    const ResizeColumnTable columns(width, newWidth, bytes, sx);
    const RowKernels::ResizeColumns kernelColumns{columns.left.data(), columns.right.data(),
                                                  columns.gx.data(), columns.fx.data()};
    // Fetched once, so every band uses the same set even if Select runs during the resize.
    const RowKernels::KernelSet& kernels = RowKernels::Active();
    RowParallel::For(
        newHeight, 64,
        [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                // The row position once per row, clamped like the columns.
                const ResizeSample y(i, sy, height);
                const double fy = y.fraction;
                // Only three-byte pixels match the kernel's layout; the byte loop reads the same
                // table for other depths.
                if (bytes == 3) {
                    kernels.resizeRow(source->Row(y.i0), source->Row(y.i1), kernelColumns, 1 - fy,
                                      fy, newWidth, target->Row(i));
                } else {
                    ResizeRowAnyDepth(source->Row(y.i0), source->Row(y.i1), columns, 1 - fy, fy,
                                      newWidth, bytes, target->Row(i));
                }
            }
        },
        cancel);
    // An abandoned run leaves a half-written target, which is not a result.
    return !cancel.Requested();
}

bool TwTool::Resize(const TwDIB* source, TwDIB* target, int newWidth, int newHeight,
                    CancelToken cancel) {
    return RunGuarded(target,
                      [&] { return ResizeImage(source, target, newWidth, newHeight, cancel); });
}
