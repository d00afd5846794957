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

// A drawing, as on a screen: flat panels, thin lines, and lines of "text" made of a few
// glyphs of 7 x 12 pixels stamped again and again. Deflate finds long matches all over it.
inline void MakeDrawingPicture(TwDIB* image, int width, int height) {
    image->Create(width, height, 24);
    uint32_t noise = 777;
    auto next = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return noise >> 16;
    };
    bool glyphs[16][12][7];
    for (auto& glyph : glyphs) {
        for (auto& line : glyph) {
            for (bool& dot : line) {
                dot = next() % 3 == 0;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->Row(height - 1 - y); // top row first
        const int panel = (y / 200) % 3;
        const int line = y % 20; // lines of text 20 pixels apart
        const uint32_t textLine = y / 20;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + 3 * x;
            uint8_t grey = panel == 0 ? 250 : panel == 1 ? 236 : 255;
            const int column = x % 8; // a glyph and a pixel of space
            const uint32_t word = (uint32_t(x / 8) * 2654435761u + textLine * 40503u) >> 7;
            if (line < 12 && column < 7 && x % 400 < 330 && word % 9 != 0 &&
                glyphs[word % 16][line][column]) {
                grey = 30;
            }
            if (x % 400 == 399 || y % 200 == 199) { // panel borders
                grey = 120;
            }
            p[0] = grey;
            p[1] = grey;
            p[2] = uint8_t(panel == 2 && grey > 200 ? 246 : grey);
        }
    }
}
