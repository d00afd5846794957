#include "ViewMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ViewMapping {

int Truncate(double value) {
    constexpr double kLimit = 1 << 28;
    if (!(value > -kLimit)) {
        return value != value ? 0 : -int(kLimit);
    }
    return value < kLimit ? int(value) : int(kLimit);
}

float FitFactor(int W, int H, int cw, int ch) {
    if (W == 0 || H == 0) {
        return 0;
    }
    const double byWidth = (cw - 30) / double(W);
    const double byHeight = (ch - 30) / double(H);
    return float(byHeight < byWidth ? byHeight : byWidth);
}

Params OnDevicePixels(const Params& p, double ratio) {
    if (ratio == 1) {
        return p;
    }
    Params device = p;
    device.clientWidth = int(std::lround(p.clientWidth * ratio));
    device.clientHeight = int(std::lround(p.clientHeight * ratio));
    device.zoom = p.zoom * ratio;
    device.scrollX = Truncate(p.scrollX * ratio);
    device.scrollY = Truncate(p.scrollY * ratio);
    return device;
}

Layout ComputeLayout(const Params& p) {
    const int cw = p.clientWidth;
    const int ch = p.clientHeight;
    const double z = p.zoom;
    Layout l;
    l.zoomedWidth = Truncate(p.imageWidth * z);
    l.zoomedHeight = Truncate(p.imageHeight * z);
    l.offsetX = cw > l.zoomedWidth ? (cw - l.zoomedWidth) / 2 : 0;
    l.offsetY = ch > l.zoomedHeight ? (ch - l.zoomedHeight) / 2 : 0;
    const int right = l.offsetX > 0 ? l.offsetX + l.zoomedWidth : cw;
    const int bottom = l.offsetY > 0 ? l.offsetY + l.zoomedHeight : ch;
    l.targetLeft = l.offsetX;
    l.targetTop = l.offsetY;
    l.targetWidth = right - l.offsetX;
    l.targetHeight = bottom - l.offsetY;
    l.sourceLeft = Truncate(p.scrollX / z);
    l.sourceRight = Truncate((right - l.offsetX) / z + l.sourceLeft);
    l.sourceTop = Truncate(p.imageHeight - (p.scrollY + bottom - l.offsetY) / z);
    l.sourceBottom = Truncate(p.imageHeight - p.scrollY / z);
    return l;
}

namespace {

// Nearest neighbour at the centre of target pixel d of n spread over source [first, first+m).
int Nearest(int d, int n, int first, int m) {
    return first + int((int64_t(2) * d + 1) * m / (int64_t(2) * n));
}

// Whether the placement shows any of the picture at all.
bool Draws(const Params& p, const Layout& l) {
    return p.imageWidth > 0 && p.imageHeight > 0 && p.zoom > 0 && l.targetWidth > 0 &&
           l.targetHeight > 0 && l.sourceRight > l.sourceLeft && l.sourceBottom > l.sourceTop;
}

} // namespace

Samples Map(const Params& p) {
    Samples s;
    s.layout = ComputeLayout(p);
    const Layout& l = s.layout;
    const int sw = l.sourceRight - l.sourceLeft;
    const int sh = l.sourceBottom - l.sourceTop;
    if (!Draws(p, l)) {
        return s;
    }
    s.columns.resize(size_t(l.targetWidth));
    for (int x = 0; x < l.targetWidth; ++x) {
        s.columns[size_t(x)] =
            std::clamp(Nearest(x, l.targetWidth, l.sourceLeft, sw), 0, p.imageWidth - 1);
    }
    // The top screen row shows the upper edge: the last storage row of the source.
    s.rows.resize(size_t(l.targetHeight));
    for (int y = 0; y < l.targetHeight; ++y) {
        s.rows[size_t(y)] = std::clamp(
            Nearest(l.targetHeight - 1 - y, l.targetHeight, l.sourceTop, sh), 0, p.imageHeight - 1);
    }
    return s;
}

Spans Areas(const Params& p) {
    Spans s;
    s.layout = ComputeLayout(p);
    const Layout& l = s.layout;
    const int sw = l.sourceRight - l.sourceLeft;
    const int sh = l.sourceBottom - l.sourceTop;
    if (!Draws(p, l)) {
        return s;
    }
    // Span k of n over [first, first + size): [first + k * size / n, first + (k+1) * size / n),
    // at least one pixel and inside the image.
    auto spans = [](int n, int first, int size, int limit, std::vector<int>* begin,
                    std::vector<int>* end) {
        begin->resize(size_t(n));
        end->resize(size_t(n));
        for (int k = 0; k < n; ++k) {
            const int b = std::clamp(first + int(int64_t(k) * size / n), 0, limit - 1);
            const int e = std::clamp(first + int(int64_t(k + 1) * size / n), b + 1, limit);
            (*begin)[size_t(k)] = b;
            (*end)[size_t(k)] = e;
        }
    };
    spans(l.targetWidth, l.sourceLeft, sw, p.imageWidth, &s.columnBegin, &s.columnEnd);
    std::vector<int> rowBegin;
    std::vector<int> rowEnd;
    spans(l.targetHeight, l.sourceTop, sh, p.imageHeight, &rowBegin, &rowEnd);
    // The top screen row shows the upper edge: the last storage rows of the source.
    s.rowBegin.assign(rowBegin.rbegin(), rowBegin.rend());
    s.rowEnd.assign(rowEnd.rbegin(), rowEnd.rend());
    return s;
}

} // namespace ViewMapping
