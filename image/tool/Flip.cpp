#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "RowKernels.h"
#include "ToolGuard.h"

#include <cstring>

namespace {

// Mirrors one row of `width` pixels of `bytes` bytes each (3-byte pixels take the kernels).
void MirrorRow(const uint8_t* in, uint8_t* out, int width, int bytes) {
    const uint8_t* from = in + size_t(width - 1) * bytes;
    for (int x = 0; x < width; ++x, out += bytes, from -= bytes) {
        std::memcpy(out, from, size_t(bytes));
    }
}

} // namespace

static bool FlipImage(const TwDIB* source, TwDIB* target, bool horizontal, bool vertical,
                      CancelToken cancel) {
    if (target == nullptr) {
        return false;
    }
    const int width = source ? source->Width() : 0;
    const int height = source ? source->Height() : 0;
    const int bits = source ? source->BitCount() : 0;
    if (!target->Create(width, height, uint16_t(bits))) {
        return false;
    }
    if (width == 0 || height == 0) {
        return true;
    }
    const int bytes = bits / 8;
    const size_t rowBytes = size_t(width) * bytes;
    const RowKernels::MirrorRowFn mirror = RowKernels::Active().mirrorRow;
    RowParallel::For(
        height, 256,
        [&](int begin, int end) {
            for (int row = begin; row < end; ++row) {
                const uint8_t* in = source->Row(vertical ? height - 1 - row : row);
                uint8_t* out = target->Row(row);
                if (!horizontal) {
                    // Only the pixel bytes: the padding of the new row stays zero.
                    std::memcpy(out, in, rowBytes);
                } else if (bytes == 3) {
                    mirror(in, out, width);
                } else {
                    MirrorRow(in, out, width, bytes);
                }
            }
        },
        cancel);
    // An abandoned run leaves a half-written target, which is not a result.
    return !cancel.Requested();
}

bool TwTool::Flip(const TwDIB* source, TwDIB* target, bool horizontal, bool vertical,
                  CancelToken cancel) {
    return RunGuarded(target,
                      [&] { return FlipImage(source, target, horizontal, vertical, cancel); });
}
