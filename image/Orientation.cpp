#include "Orientation.h"

#include "MemoryBudget.h"
#include "TwDIB.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

void SwapPixels(uint8_t* a, uint8_t* b) {
    std::swap(a[0], b[0]);
    std::swap(a[1], b[1]);
    std::swap(a[2], b[2]);
}

void MirrorRow(uint8_t* row, int width) {
    for (int left = 0, right = width - 1; left < right; ++left, --right) {
        SwapPixels(row + 3 * left, row + 3 * right);
    }
}

// Orientations 2, 3 and 4: mirrors, left-right and/or top-bottom, done in place.
void Mirror(TwDIB* image, bool leftRight, bool topBottom) {
    const int width = image->Width();
    const int height = image->Height();
    const size_t rowBytes = size_t(width) * 3;
    uint8_t* bits = image->Bits();
    const size_t stride = size_t(image->RowStride());
    if (topBottom) {
        std::vector<uint8_t> spare(rowBytes);
        for (int low = 0, high = height - 1; low < high; ++low, --high) {
            uint8_t* lowRow = bits + size_t(low) * stride;
            uint8_t* highRow = bits + size_t(high) * stride;
            std::memcpy(spare.data(), lowRow, rowBytes);
            std::memcpy(lowRow, highRow, rowBytes);
            std::memcpy(highRow, spare.data(), rowBytes);
        }
    }
    if (leftRight) {
        for (int row = 0; row < height; ++row) {
            MirrorRow(bits + size_t(row) * stride, width);
        }
    }
}

// Orientations 5 to 8. With the source W x H, the result is H x W. In top-down terms, the
// result's pixel at (row r, column c) is the source's at
//     5: (c, r)    6: (H-1-c, r)    7: (H-1-c, W-1-r)    8: (c, W-1-r).
// Rows are stored bottom first, so result storage row k is r = W-1-k, and source row i is
// storage row H-1-i. A result row reads one source column, so the work goes in square
// tiles whose source rows stay in the cache while every result row of the tile reads them
// (about five times faster than whole rows at a time). It runs while a file loads, on one
// thread: a band abandoned by a cancelled preview would leave a half-turned picture that
// looks loaded.
bool Transpose(int orientation, TwDIB* image) {
    const int width = image->Width();
    const int height = image->Height();
    if (!MemoryBudget::Allows(MemoryBudget::ImageBytes(uint64_t(height), uint64_t(width)))) {
        return false;
    }
    TwDIB turned;
    if (!turned.Create(height, width, 24)) {
        return false;
    }
    // Source top-down row for result column c; source column for result storage row k.
    const bool rowFromTop = orientation == 5 || orientation == 8;
    const bool columnFromRight = orientation == 5 || orientation == 6;
    // Plain pointers and strides: the image's accessors are calls, too dear per pixel.
    const uint8_t* sourceBits = image->Bits();
    const size_t sourceStride = size_t(image->RowStride());
    uint8_t* turnedBits = turned.Bits();
    const size_t turnedStride = size_t(turned.RowStride());
    constexpr int kTile = 128;
    for (int firstRow = 0; firstRow < width; firstRow += kTile) {
        const int endRow = std::min(width, firstRow + kTile);
        for (int firstColumn = 0; firstColumn < height; firstColumn += kTile) {
            const int endColumn = std::min(height, firstColumn + kTile);
            for (int k = firstRow; k < endRow; ++k) {
                const size_t sourceColumn = 3 * size_t(columnFromRight ? width - 1 - k : k);
                uint8_t* out = turnedBits + size_t(k) * turnedStride;
                for (int c = firstColumn; c < endColumn; ++c) {
                    const int sourceTopRow = rowFromTop ? c : height - 1 - c;
                    const size_t sourceRow = size_t(height - 1 - sourceTopRow);
                    std::memcpy(out + 3 * c, sourceBits + sourceRow * sourceStride + sourceColumn,
                                3);
                }
            }
        }
    }
    image->Swap(turned);
    return true;
}

} // namespace

bool TurnUpright(int orientation, TwDIB* image) {
    if (image == nullptr || orientation <= 1 || orientation > 8 || image->IsEmpty()) {
        return true;
    }
    if (image->BitCount() != 24) {
        return false;
    }
    switch (orientation) {
    case 2:
        Mirror(image, true, false);
        return true;
    case 3:
        Mirror(image, true, true);
        return true;
    case 4:
        Mirror(image, false, true);
        return true;
    default:
        return Transpose(orientation, image);
    }
}
