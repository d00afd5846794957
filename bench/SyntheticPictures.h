#pragma once

// Pictures the benchmarks make themselves, so that their figures do not hang on a file.

#include "image/TwDIB.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Smooth gradients with hard edges and a grain of +-8 levels: about what a photograph's
// compressed size depends on, made the same way in every run.
inline void MakeGrainyPicture(TwDIB* image, int width, int height) {
    image->Create(width, height, 24);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            const bool edge = ((x / 97) + (y / 61)) % 5 == 0;
            const int base = edge ? 40 : 0;
            row[3 * x] = uint8_t(std::clamp(x * 200 / width + base + grain, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(y * 180 / height + 30 + grain, 0, 255));
            row[3 * x + 2] =
                uint8_t(std::clamp((x + y) * 120 / (width + height) + 90 - base + grain, 0, 255));
        }
    }
}

// A picture without noise: colour gradients over the upper half, a grey zone plate (rings
// whose frequency grows to one cycle per two pixels at half the width from its centre) over
// the lower half. Filtered, it is mostly small repeating values: the kind of content on which
// the deflate's match search, not its entropy coding, sets the time.
inline void MakeSmoothPicture(TwDIB* image, int width, int height) {
    image->Create(width, height, 24);
    const double pi = 3.14159265358979323846;
    const double radius = width / 2.0;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + 3 * x;
            if (y >= height / 2) { // the upper half (rows are stored bottom-up)
                p[0] = uint8_t((x + y) * 255 / (width + height));
                p[1] = uint8_t((y - height / 2) * 255 / std::max(1, height - height / 2));
                p[2] = uint8_t(x * 255 / std::max(1, width - 1));
            } else {
                const double dx = x - width / 2.0;
                const double dy = y - height / 4.0;
                const double phase = pi * (dx * dx + dy * dy) / (2 * radius);
                const auto grey = uint8_t(127.5 + 127.5 * std::cos(phase));
                p[0] = p[1] = p[2] = grey;
            }
        }
    }
}
