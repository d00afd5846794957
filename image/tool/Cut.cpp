#include "../RowParallel.h"
#include "../TwDIB.h"
#include "../TwTool.h"
#include "ToolGuard.h"

#include <cstring>

static bool CutImage(const TwDIB* source, TwDIB* target, int left, int top, int right, int bottom,
                     CancelToken cancel) {
    if (target == nullptr) {
        return false;
    }
    const int width = source ? source->Width() : 0;
    const int height = source ? source->Height() : 0;
    // The margins are never negative (the form refuses them); a negative one would make
    // the copy read outside the source, so it is refused like a cut that leaves nothing.
    if (left < 0 || top < 0 || right < 0 || bottom < 0) {
        return false;
    }
    const int64_t newWidth = int64_t(width) - left - right;
    const int64_t newHeight = int64_t(height) - top - bottom;
    if (newWidth <= 0 || newHeight <= 0) {
        return false;
    }
    const int bits = source->BitCount();
    if (!target->Create(int(newWidth), int(newHeight), uint16_t(bits))) {
        return false;
    }
    const int bytes = bits / 8;
    const size_t rowBytes = size_t(newWidth) * bytes;
    const size_t skip = size_t(left) * bytes;
    // Rows are stored bottom-up: skipping `bottom` storage rows removes the bottom margin,
    // and the top margin lies beyond the last row copied.
    RowParallel::For(
        int(newHeight), 256,
        [&](int begin, int end) {
            for (int row = begin; row < end; ++row) {
                std::memcpy(target->Row(row), source->Row(bottom + row) + skip, rowBytes);
            }
        },
        cancel);
    // An abandoned run leaves a half-written target, which is not a result.
    return !cancel.Requested();
}

bool TwTool::Cut(const TwDIB* source, TwDIB* target, int left, int top, int right, int bottom,
                 CancelToken cancel) {
    return RunGuarded(target,
                      [&] { return CutImage(source, target, left, top, right, bottom, cancel); });
}
