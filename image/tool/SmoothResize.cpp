/*
 * Resizes a whole picture smoothly. Each result row is made in two passes: first the source rows
 * under it are summed down the columns with integer weights into one line of the source's width,
 * then that line is filtered along the row. ResizeSmoothImage checks the sizes, builds the column
 * and row taps, creates the target and hands bands of 16 result rows to RowParallel. The column
 * pass always uses the active kernel set. The row pass uses the kernel set for 3-byte pixels and
 * the plain loop here for other depths, with the same integer sums. TwTool::ResizeSmooth runs all
 * of this under RunGuarded for the target.
 */
#include "SmoothResize.h"

#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "RowKernels.h"
#include "SmoothTaps.h"
#include "ToolGuard.h"

#include <vector>

namespace {

// Along a row of pixels of any whole-byte size, for depths other than 24 bits.
void SmoothRowAnyDepth(const uint8_t* in, const SmoothTaps& taps, int bytes, uint8_t* out) {
    for (int j = 0; j < taps.resultSize; ++j) {
        const uint8_t* p = in + size_t(taps.first[size_t(j)]) * bytes;
        const int16_t* w = taps.WeightsOf(j);
        for (int c = 0; c < bytes; ++c) {
            // Starting the sum at half of 2^kSmoothWeightBits makes the shift below round to the
            // nearest value instead of truncating.
            int32_t sum = 1 << (kSmoothWeightBits - 1);
            for (int k = 0; k < taps.count[size_t(j)]; ++k) {
                sum += int32_t(p[k * bytes + c]) * w[k];
            }
            // The clamp holds sums that land outside the byte range: a shifted sum of 260 gives
            // 255, and one of -3 gives 0.
            const int32_t v = sum >> kSmoothWeightBits;
            out[j * bytes + c] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
}

} // namespace

namespace SmoothResize {

void ResultRow(const SourceRows& source, const SmoothTaps& columns, const SmoothTaps& rows, int i,
               std::vector<uint8_t>* scratch, uint8_t* out) {
    const RowKernels::KernelSet& kernels = RowKernels::Active();
    const int rowBytes = source.width * source.bytes;
    // Down the columns first: the result's row is then one row of the source's width, and
    // the costlier pass along the row runs on result rows only.
    const uint8_t* line = nullptr;
    // When the row taps mark a copy, result row i reads source row i directly and the column pass
    // is skipped.
    if (rows.IsCopy()) {
        line = source.row(source.context, i);
    } else {
        // The row kernel reads up to 16 bytes past the row's last pixel.
        scratch->resize(size_t(rowBytes) + 32);
        const int first = rows.first[size_t(i)];
        const int count = rows.count[size_t(i)];
        // Up to 256 row pointers fit in this stack array; a longer window moves the list to the
        // heap vector.
        const uint8_t* taps[256];
        std::vector<const uint8_t*> many;
        const uint8_t** list = taps;
        if (count > 256) {
            many.resize(size_t(count));
            list = many.data();
        }
        for (int k = 0; k < count; ++k) {
            list[k] = source.row(source.context, first + k);
        }
        // smoothColumn writes rowBytes bytes, so the 32 extra bytes of scratch stay as the padding
        // the row kernel may read past the end.
        kernels.smoothColumn(list, rows.WeightsOf(i), count, rowBytes, scratch->data());
        line = scratch->data();
    }
    if (columns.IsCopy()) {
        std::copy(line, line + rowBytes, out);
    } else if (source.bytes == 3) {
        const RowKernels::SmoothRowTaps taps{columns.first.data(), columns.count.data(),
                                             columns.weights.data(), columns.stride};
        kernels.smoothRow(line, taps, columns.resultSize, out);
    } else {
        SmoothRowAnyDepth(line, columns, source.bytes, out);
    }
}

} // namespace SmoothResize

static bool ResizeSmoothImage(const TwDIB* source, TwDIB* target, int newWidth, int newHeight,
                              CancelToken cancel) {
    // Null pointers and sizes below 1 fail before the target is touched.
    if (source == nullptr || target == nullptr || newWidth < 1 || newHeight < 1) {
        return false;
    }
    const int width = source->Width();
    const int height = source->Height();
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Equal sizes skip both passes and copy the source as it is.
    if (width == newWidth && height == newHeight) {
        return target->CopyFrom(source);
    }
    const int bits = source->BitCount();
    const SmoothTaps columns(width, newWidth);
    const SmoothTaps rows(height, newHeight);
    // The target takes the source's bit count, so input and result rows have the same pixel size,
    // as ResultRow assumes.
    if (!target->Create(newWidth, newHeight, uint16_t(bits))) {
        return false;
    }
    const SmoothResize::SourceRows input{width, bits / 8, source, [](const void* context, int row) {
                                             return static_cast<const TwDIB*>(context)->Row(row);
                                         }};
    RowParallel::For(
        newHeight, 16,
        [&](int begin, int end) {
            // Each band has its own scratch, so threads never share one; it grows once and is
            // reused for every row of the band.
            std::vector<uint8_t> scratch;
            for (int i = begin; i < end; ++i) {
                SmoothResize::ResultRow(input, columns, rows, i, &scratch, target->Row(i));
            }
        },
        cancel);
    // An abandoned run leaves a half-written target, which is not a result.
    return !cancel.Requested();
}

bool TwTool::ResizeSmooth(const TwDIB* source, TwDIB* target, int newWidth, int newHeight,
                          CancelToken cancel) {
    return RunGuarded(
        target, [&] { return ResizeSmoothImage(source, target, newWidth, newHeight, cancel); });
}
