#pragma once

#include <cmath>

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
