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
    if (topBottom) {
        std::vector<uint8_t> spare(rowBytes);
        for (int low = 0, high = height - 1; low < high; ++low, --high) {
            std::memcpy(spare.data(), image->Row(low), rowBytes);
            std::memcpy(image->Row(low), image->Row(high), rowBytes);
            std::memcpy(image->Row(high), spare.data(), rowBytes);
        }
    }
    if (leftRight) {
        for (int row = 0; row < height; ++row) {
            MirrorRow(image->Row(row), width);
        }
    }
}

// Orientations 5 to 8. With the source W x H, the result is H x W. In top-down terms, the
// result's pixel at (row r, column c) is the source's at
//     5: (c, r)    6: (H-1-c, r)    7: (H-1-c, W-1-r)    8: (c, W-1-r).
// Rows are stored bottom first, so result storage row k is r = W-1-k, and source row i is
// storage row H-1-i. A result row reads one source column; the rows are done a few at a
// time so that each source row is visited once per group, not once per result row. It runs
// while a file loads, on one thread: a band abandoned by a cancelled preview would leave a
// half-turned picture that looks loaded.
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
    const TwDIB& source = *image;
    constexpr int kGroup = 16;
    for (int first = 0; first < width; first += kGroup) {
        const int last = std::min(width, first + kGroup);
        for (int c = 0; c < height; ++c) {
            const int sourceTopRow = rowFromTop ? c : height - 1 - c;
            const uint8_t* in = source.Row(height - 1 - sourceTopRow);
            for (int k = first; k < last; ++k) {
                const int column = columnFromRight ? width - 1 - k : k;
                std::memcpy(turned.Row(k) + 3 * c, in + 3 * column, 3);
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
