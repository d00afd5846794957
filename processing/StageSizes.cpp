#include "StageSizes.h"

#include "settings/ProcessingSettings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr int64_t kMaxNewSize = 20000;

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

// Division rounding towards minus infinity; the divisor is positive.
int64_t FloorDiv(int64_t numerator, int64_t divisor) {
    const int64_t q = numerator / divisor;
    return (numerator % divisor != 0 && numerator < 0) ? q - 1 : q;
}

// A new size by its own settings: the value by pixel, else the dimension times the
// percentage, divided by 100 and truncated. Integer arithmetic is exact here: the double
// product times 0.01 gives the same result, since 0.01 rounds up and whole numbers are
// representable.
int64_t OwnSize(int byPixel, int value, int dimension) {
    return byPixel ? int64_t(value) : FloorDiv(int64_t(dimension) * value, 100);
}

// The side that follows, in whole numbers so that the ratio is kept exactly: a floating
// ratio such as 0.29 or 1160 / 4000 falls just short and would lose a pixel when truncated
// (100 at 29 % would give 28). By percent: floor(value x dimension / 100). By pixel:
// floor(value x followerDimension / leaderDimension); a zero leader (an empty image) has
// no ratio, so the size is refused.
bool FollowSize(int byPixel, int value, int leaderDimension, int followerDimension, int64_t* size) {
    if (!byPixel) {
        *size = FloorDiv(int64_t(followerDimension) * value, 100);
        return true;
    }
    if (leaderDimension <= 0) {
        return false;
    }
    *size = FloorDiv(int64_t(value) * followerDimension, leaderDimension);
    return true;
}

// The follower of a side made `leader` pixels out of `leaderDimension`, the ratio kept,
// rounded to the nearest pixel (floor(x + 0.5), in whole numbers: 5640 x 3172 by a long
// edge of 1920 gives 1079.83, so 1080 rows, as other photo tools make it) and never below
// one pixel (a thin strip keeps its one row rather than failing).
int64_t KeptRatio(int64_t leader, int leaderDimension, int followerDimension) {
    const int64_t twice = int64_t(2) * leaderDimension;
    return std::max<int64_t>(1, FloorDiv(2 * leader * followerDimension + leaderDimension, twice));
}

enum Mode { kWidthHeight = 0, kLongEdge = 1, kShortEdge = 2, kFitWithin = 3 };

// The size by one of the modes that keep the ratio, by pixels.
bool EdgeSize(const ProcessingSettings& s, int W, int H, int64_t* width, int64_t* height) {
    if (W <= 0 || H <= 0) {
        return false;
    }
    bool widthLeads = true;
    int64_t leader = s.resizeWidthValue;
    if (s.resizeMode == kLongEdge) {
        widthLeads = W >= H;
    } else if (s.resizeMode == kShortEdge) {
        widthLeads = W <= H;
    } else {
        // The box's side that limits: width when boxW / W <= boxH / H.
        widthLeads = int64_t(s.resizeWidthValue) * H <= int64_t(s.resizeHeightValue) * W;
        leader = widthLeads ? s.resizeWidthValue : s.resizeHeightValue;
    }
    if (widthLeads) {
        *width = leader;
        *height = KeptRatio(leader, W, H);
    } else {
        *height = leader;
        *width = KeptRatio(leader, H, W);
    }
    return true;
}

} // namespace

namespace StageSizes {

bool CutEnabled(const ProcessingSettings& s) {
    return s.cutLeftEnabled || s.cutRightEnabled || s.cutTopEnabled || s.cutBottomEnabled;
}

bool ResizeEnabled(const ProcessingSettings& s) {
    return s.resizeWidthEnabled || s.resizeHeightEnabled || s.resizeMode != kWidthHeight;
}

bool CutMargins(const ProcessingSettings& s, int W, int H, Margins* m) {
    return CutAmount(s.cutLeftEnabled, s.cutLeftByPixel, s.cutLeftValue, W, &m->left) &&
           CutAmount(s.cutRightEnabled, s.cutRightByPixel, s.cutRightValue, W, &m->right) &&
           CutAmount(s.cutTopEnabled, s.cutTopByPixel, s.cutTopValue, H, &m->top) &&
           CutAmount(s.cutBottomEnabled, s.cutBottomByPixel, s.cutBottomValue, H, &m->bottom);
}

bool CutLeavesPicture(const ProcessingSettings& s, int W, int H, Margins* m) {
    return CutMargins(s, W, H, m) && m->left >= 0 && m->top >= 0 && m->right >= 0 &&
           m->bottom >= 0 && int64_t(W) - m->left - m->right > 0 &&
           int64_t(H) - m->top - m->bottom > 0;
}

bool ResizeTarget(const ProcessingSettings& s, int W, int H, int* newWidth, int* newHeight) {
    int64_t width = OwnSize(s.resizeWidthByPixel, s.resizeWidthValue, W);
    int64_t height = OwnSize(s.resizeHeightByPixel, s.resizeHeightValue, H);
    if (s.resizeMode == kLongEdge || s.resizeMode == kShortEdge || s.resizeMode == kFitWithin) {
        if (!EdgeSize(s, W, H, &width, &height)) {
            return false;
        }
    } else if (s.resizeMode != kWidthHeight) {
        return false;
    } else if (!s.resizeWidthEnabled) {
        if (!FollowSize(s.resizeHeightByPixel, s.resizeHeightValue, H, W, &width)) {
            return false;
        }
    } else if (!s.resizeHeightEnabled) {
        if (!FollowSize(s.resizeWidthByPixel, s.resizeWidthValue, W, H, &height)) {
            return false;
        }
    }
    if (s.resizeShrinkOnly && W >= 1 && H >= 1) {
        // No side grows: a picture the rule would not make smaller keeps its size, and with
        // width and height set apart a side that would grow keeps its own.
        width = std::min<int64_t>(width, W);
        height = std::min<int64_t>(height, H);
    }
    if (!(width >= 1 && width <= kMaxNewSize && height >= 1 && height <= kMaxNewSize)) {
        return false;
    }
    *newWidth = int(width);
    *newHeight = int(height);
    return true;
}

bool ResizeChangesPicture(const ProcessingSettings& s, int W, int H) {
    if (!ResizeEnabled(s)) {
        return false;
    }
    int width = 0;
    int height = 0;
    if (!ResizeTarget(s, W, H, &width, &height)) {
        return true; // it fails, which is no pass
    }
    const bool sameSize = width == W && height == H;
    return !(sameSize && (s.resizeMode != kWidthHeight || s.resizeShrinkOnly));
}

} // namespace StageSizes
