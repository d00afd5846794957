#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// The size of a turned picture and the single-precision terms the mapping is built from.
// Every float(...) rounding point of the definition is a float variable here, and all
// other arithmetic is double; the order of operations is the definition's own.
struct RotateGeometry {
    float s = 0;
    float c = 0;
    int newWidth = 0;
    int newHeight = 0;

    RotateGeometry(int width, int height, bool clockwise, float angle) {
        // The constant is 3.1415926 by definition, not the full value of pi.
        float theta = float(double(angle) * 3.1415926 / 180);
        if (clockwise) {
            theta = -theta;
        }
        s = float(std::sin(double(theta)));
        c = float(std::cos(double(theta)));
        const double W = width;
        const double H = height;
        const float A = float(H * c * 0.5 - W * s * 0.5);
        const float B = float(H * s * 0.5 + W * c * 0.5);
        const float C = float(0.5 * (s * (-W)) - H * c * 0.5);
        const float D = float(W * c * 0.5 - H * s * 0.5);
        newWidth = int(2 * double(std::max(std::fabs(B), std::fabs(D))));
        newHeight = int(2 * double(std::max(std::fabs(A), std::fabs(C))));
    }
};

// Where the target pixel at source position (x, y) takes its four neighbours from and with
// which weights, with every edge rule: positions within one pixel of the edge blend with
// white (a null neighbour), positions further out are white. Shared by the rotation's
// kernel and by the per-pixel form the preview samples with, so both follow one rule.
// Baseline code only: never include this from a file built for another instruction set.
struct RotateTaps {
    double fx = 0;
    double fy = 0;
    const uint8_t* a = nullptr; // (ix, iy)
    const uint8_t* b = nullptr; // (ix, iy1)
    const uint8_t* c = nullptr; // (ix1, iy)
    const uint8_t* d = nullptr; // (ix1, iy1)
};

// `at(column, row)` gives the address of a source pixel.
template <typename At>
inline RotateTaps FindRotateTaps(float x, float y, int width, int height, const At& at) {
    RotateTaps t;
    int ix = int(x);
    t.fx = double(x) - ix;
    if (t.fx < 0) {
        t.fx = t.fx + 1;
    }
    int ix1 = ix + 1;
    int iy = int(y);
    t.fy = double(y) - iy;
    if (t.fy < 0) {
        t.fy = t.fy + 1;
    }
    int iy1 = iy + 1;
    const double X = x;
    const double Y = y;
    const double W = width;
    const double H = height;
    if (-1 < X && X <= 0) {
        ix = ix1 = 0;
    }
    if (W - 1 <= X && X < W) {
        ix = ix1 = width - 1;
    }
    if (-1 < Y && Y <= 0) {
        iy = iy1 = 0;
    }
    if (H - 1 <= Y && Y < H) {
        iy = iy1 = height - 1;
    }
    const bool xLow = 0 <= X && X < W;       // column ix is inside
    const bool xHigh = -1 < X && X <= W - 1; // column ix1 is inside
    const bool yLow = 0 <= Y && Y < H;
    const bool yHigh = -1 < Y && Y <= H - 1;
    t.a = xLow && yLow ? at(ix, iy) : nullptr;
    t.b = xLow && yHigh ? at(ix, iy1) : nullptr;
    t.c = xHigh && yLow ? at(ix1, iy) : nullptr;
    t.d = xHigh && yHigh ? at(ix1, iy1) : nullptr;
    return t;
}
