/*
 * Makes small 24-bit test images and compares or describes them, reading pixels row by row in
 * storage order at three bytes per pixel.
 */
#include "TestImages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

void MakeGrey(TwDIB* image, int width, int height, std::initializer_list<int> values) {
    image->Create(width, height, 24);
    auto it = values.begin();
    for (int row = 0; row < height; ++row) {
        // Values run out before pixels when the list is short; the rest keep what Create left
        // there. Extra values are ignored.
        for (int x = 0; x < width && it != values.end(); ++x, ++it) {
            // One value is written to all three bytes of the pixel.
            std::memset(image->Row(row) + 3 * x, *it, 3);
        }
    }
}

void MakePattern(TwDIB* image, int width, int height, uint32_t seed) {
    image->Create(width, height, 24);
    // Spreads nearby seeds apart so that seeds 1 and 2 start far apart.
    uint32_t state = seed * 2654435761u + 12345u;
    for (int row = 0; row < height; ++row) {
        uint8_t* p = image->Row(row);
        for (int x = 0; x < width * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            // Only the top byte is used, since the low bits of a linear congruential step repeat
            // quickly.
            p[x] = uint8_t(state >> 24);
        }
    }
}

Bgr PixelAt(const TwDIB& image, int x, int row) {
    const uint8_t* p = image.Row(row) + 3 * x;
    return Bgr{p[0], p[1], p[2]};
}

std::vector<int> FirstBytes(const TwDIB& image) {
    std::vector<int> values;
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width(); ++x) {
            values.push_back(image.Row(row)[3 * x]);
        }
    }
    return values;
}

bool SameBlock(const TwDIB& a, const TwDIB& b) {
    return a.BlockSize() == b.BlockSize() &&
           (a.BlockSize() == 0 || std::memcmp(a.Block(), b.Block(), a.BlockSize()) == 0);
}

int MaxDifference(const TwDIB& a, const TwDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        // 256 is larger than any difference of two bytes (at most 255), so a size mismatch never
        // passes a tolerance check.
        return 256;
    }
    int worst = 0;
    for (int row = 0; row < a.Height(); ++row) {
        // Compares width × 3 bytes per row, which covers only 24-bit images and skips row padding.
        for (int x = 0; x < a.Width() * 3; ++x) {
            worst = std::max(worst, std::abs(int(a.Row(row)[x]) - int(b.Row(row)[x])));
        }
    }
    return worst;
}

std::string Describe(const TwDIB& image) {
    std::ostringstream out;
    out << image.Width() << "x" << image.Height() << "@" << image.BitCount();
    return out.str();
}

std::string TestName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}
