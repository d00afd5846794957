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

// Where a pixel of the turned picture lies in its source: column j of row i is at
// x = float(jc + r1 - r2 - r3 + r4), y = float(r5 - js + r6 - r7 + r8), with the column terms
// jc = float(j) c, js = float(j) s (exact in double) and the row terms r1 = float(i) s,
// r5 = float(i) c; the other terms are the picture's. Column and row terms are apart so
// that the pixels of a row share the row's and the rows of a column share the column's.
// Rotation and the preview's per-pixel form both map through here.
struct RotateMapping {
    struct RowTerms {
        double r1 = 0;
        double r5 = 0;
    };

    double s = 0;
    double c = 0;
    double r2 = 0;
    double r3 = 0;
    double r4 = 0;
    double r6 = 0;
    double r7 = 0;
    double r8 = 0;

    RotateMapping(const RotateGeometry& g, int sourceWidth, int sourceHeight)
        : s(g.s), c(g.c), r2(double(float(g.newWidth - 1)) * c * 0.5),
          r3(double(float(g.newHeight - 1)) * s * 0.5), r4((sourceWidth - 1) * 0.5),
          r6(double(float(g.newWidth - 1)) * s * 0.5), r7(double(float(g.newHeight - 1)) * c * 0.5),
          r8((sourceHeight - 1) * 0.5) {}

    double ColumnC(int column) const { return double(float(column)) * c; }
    double ColumnS(int column) const { return double(float(column)) * s; }
    RowTerms Row(int row) const { return {double(float(row)) * s, double(float(row)) * c}; }
    float X(double jc, const RowTerms& row) const { return float(jc + row.r1 - r2 - r3 + r4); }
    float Y(double js, const RowTerms& row) const { return float(row.r5 - js + r6 - r7 + r8); }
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
