#include "StageSizes.h"

#include "ProcessingSettings.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kMaxNewSize = 20000;

// A cut margin in pixels: the value itself by pixel, else the integer product of the
// dimension and the percentage times 0.01, truncated.
bool CutAmount(int enabled, int byPixel, int value, int dimension, int* amount) {
    if (!enabled) {
        *amount = 0;
        return true;
    }
    if (byPixel) {
        *amount = value;
        return true;
    }
    const double pixels = double(int64_t(dimension) * value) * 0.01;
    if (!(pixels >= INT_MIN && pixels <= INT_MAX)) {
        return false;
    }
    *amount = int(pixels);
    return true;
}

// A new size by its own settings: the value by pixel, else the integer product of the
// dimension and the percentage times 0.01, truncated.
double OwnSize(int byPixel, int value, int dimension) {
    return byPixel ? double(value) : std::trunc(double(int64_t(dimension) * value) * 0.01);
}

// The factor by which a dimension set by pixel or percent changes its side.
double FollowRatio(int byPixel, int value, int dimension) {
    return byPixel ? value / double(dimension) : value * 0.01;
}

} // namespace

namespace StageSizes {

bool CutEnabled(const ProcessingSettings& s) {
    return s.cutLeftEnabled || s.cutRightEnabled || s.cutTopEnabled || s.cutBottomEnabled;
}

bool ResizeEnabled(const ProcessingSettings& s) {
    return s.resizeWidthEnabled || s.resizeHeightEnabled;
}

bool CutMargins(const ProcessingSettings& s, int W, int H, Margins* m) {
    return CutAmount(s.cutLeftEnabled, s.cutLeftByPixel, s.cutLeftValue, W, &m->left) &&
           CutAmount(s.cutRightEnabled, s.cutRightByPixel, s.cutRightValue, W, &m->right) &&
           CutAmount(s.cutTopEnabled, s.cutTopByPixel, s.cutTopValue, H, &m->top) &&
           CutAmount(s.cutBottomEnabled, s.cutBottomByPixel, s.cutBottomValue, H, &m->bottom);
}

bool ResizeTarget(const ProcessingSettings& s, int W, int H, int* newWidth, int* newHeight) {
    double width = OwnSize(s.resizeWidthByPixel, s.resizeWidthValue, W);
    double height = OwnSize(s.resizeHeightByPixel, s.resizeHeightValue, H);
    if (!s.resizeWidthEnabled) {
        width = std::trunc(FollowRatio(s.resizeHeightByPixel, s.resizeHeightValue, H) * W);
    } else if (!s.resizeHeightEnabled) {
        height = std::trunc(FollowRatio(s.resizeWidthByPixel, s.resizeWidthValue, W) * H);
    }
    if (!(width >= 1 && width <= kMaxNewSize && height >= 1 && height <= kMaxNewSize)) {
        return false;
    }
    *newWidth = int(width);
    *newHeight = int(height);
    return true;
}

} // namespace StageSizes
