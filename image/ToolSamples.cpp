/*
 * Builds chains of pixel sources over a 24-bit TwDIB: Image and Rotate read the picture through a
 * Raster that applies the flips, and Cut and Resize each take ownership of another source and wrap
 * it. A caller asks a source for chosen columns of one row, and each wrapper turns that into one
 * or two requests to its input for just the columns it needs, so no whole intermediate image is
 * made. Each factory returns null when its input is null or unusable or nothing would be left.
 */
#include "ToolSamples.h"

#include "TwDIB.h"
#include "tool/ResizeGeometry.h"
#include "tool/RotateGeometry.h"

#include <algorithm>
#include <cstring>

namespace ToolSamples {

namespace {

// Random access to a 24-bit image, mirrored as the flip would.
struct Raster {
    // Points into the image, which the raster does not own: the image must outlive every source
    // built on it.
    const uint8_t* bits = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    bool mirrorH = false;
    bool mirrorV = false;

    Raster(const TwDIB* image, bool h, bool v)
        : bits(image->Bits()), stride(image->RowStride()), width(image->Width()),
          height(image->Height()), mirrorH(h), mirrorV(v) {}

    // Offsets are formed in ptrdiff_t, so row times stride past the range of int still addresses
    // correctly. Mirroring maps x to width-1-x: with width 4, column 0 reads column 3.
    const uint8_t* At(int x, int row) const {
        const int sx = mirrorH ? width - 1 - x : x;
        const int sr = mirrorV ? height - 1 - row : row;
        return bits + ptrdiff_t(sr) * stride + ptrdiff_t(sx) * 3;
    }
};

class ImageSource : public Source {
public:
    explicit ImageSource(const Raster& raster) : raster(raster) {
        width = raster.width;
        height = raster.height;
    }
    // Each requested column is copied on its own, so columns may repeat or come in any order.
    void Row(int row, const int* columns, int count, uint8_t* out) const override {
        for (int k = 0; k < count; ++k) {
            std::memcpy(out + 3 * k, raster.At(columns[k], row), 3);
        }
    }

private:
    Raster raster;
};

// Inverse mapping with bilinear sampling, white outside: the rotation's own mapping and
// edge rule, pixel by pixel.
class RotateSource : public Source {
    using Taps = RotateTaps; // null neighbours lie outside the picture: white

public:
    // The result takes the rotation's size, not the picture's; the mapping is prepared once from
    // the geometry and the raster's size.
    RotateSource(const Raster& raster, const RotateGeometry& g)
        : raster(raster), mapping(g, raster.width, raster.height) {
        width = g.newWidth;
        height = g.newHeight;
    }

    void Row(int i, const int* columns, int count, uint8_t* out) const override {
        const int W = raster.width;
        const int H = raster.height;
        // The row's terms are taken once and combined with each column's own in X and Y.
        const RotateMapping::RowTerms terms = mapping.Row(i);
        // The sampled positions of a screen row lie far apart in the source, so every
        // neighbour is a cache miss: positions are worked out kLookahead pixels before they
        // are blended, and their memory is asked for then, so the misses overlap.
        constexpr int kLookahead = 24;
        std::vector<Taps> taps(static_cast<size_t>(count));
        auto blend = [&](int k) {
            const Taps& t = taps[size_t(k)];
            const double fx = t.fx;
            const double fy = t.fy;
            for (int ch = 0; ch < 3; ++ch) {
                // A null tap lies outside the picture and counts as 255, white. With fx 0.5, fy 0,
                // a 100 and c 201 the sum is 50 + 100.5 + 0.5 = 151.0, stored as 151: the added
                // 0.5 makes truncation round to nearest.
                const double a = t.a ? t.a[ch] : 255;
                const double bb = t.b ? t.b[ch] : 255;
                const double cc = t.c ? t.c[ch] : 255;
                const double d = t.d ? t.d[ch] : 255;
                out[3 * k + ch] = uint8_t(int(a * (1 - fx) * (1 - fy) + 0.5 + bb * (1 - fx) * fy +
                                              cc * fx * (1 - fy) + d * fx * fy));
            }
        };
        for (int k = 0; k < count; ++k) {
            const int j = columns[k];
            const float x = mapping.X(mapping.ColumnC(j), terms);
            const float y = mapping.Y(mapping.ColumnS(j), terms);
            Taps& t = taps[size_t(k)];
            t = FindRotateTaps(x, y, W, H,
                               [this](int column, int row) { return raster.At(column, row); });
            for (const uint8_t* p : {t.a, t.b, t.c, t.d}) {
                if (p != nullptr) {
                    __builtin_prefetch(p);
                }
            }
            // Column k's taps are found and their memory asked for now; the column 24 places back
            // is blended, by which time its memory should have arrived.
            if (k >= kLookahead) {
                blend(k - kLookahead);
            }
        }
        // Blends what the main loop left: the last 24 columns, or all of them when count is under
        // 24, so each column is blended exactly once.
        for (int k = std::max(0, count - kLookahead); k < count; ++k) {
            blend(k);
        }
    }

private:
    Raster raster;
    RotateMapping mapping;
};

class CutSource : public Source {
public:
    CutSource(std::unique_ptr<Source> input, int left, int bottom, int newWidth, int newHeight)
        : input(std::move(input)), left(left), bottom(bottom) {
        width = newWidth;
        height = newHeight;
    }
    // Output row 0 reads input row `bottom`, so rows count from the bottom edge and `top` only
    // shrinks the height; columns shift by `left`.
    void Row(int row, const int* columns, int count, uint8_t* out) const override {
        std::vector<int> shifted(columns, columns + count);
        for (int& x : shifted) {
            x += left;
        }
        input->Row(row + bottom, shifted.data(), count, out);
    }

private:
    std::unique_ptr<Source> input;
    int left;
    int bottom;
};

// Bilinear interpolation of scaled indices. A neighbour whose weight is exactly 0 adds an
// exact 0 whatever its value, so it is not fetched (its own value stands in for it).
class ResizeSource : public Source {
public:
    ResizeSource(std::unique_ptr<Source> input, int newWidth, int newHeight)
        : input(std::move(input)) {
        width = newWidth;
        height = newHeight;
        // Scales are output over input: 100 columns made from 400 give sx 0.25.
        sx = double(newWidth) / this->input->Width();
        sy = double(newHeight) / this->input->Height();
    }

    void Row(int i, const int* columns, int count, uint8_t* out) const override {
        const int W = input->Width();
        const int H = input->Height();
        const ResizeSample y(i, sy, H);
        const double fy = y.fraction;
        // Tap columns: i0, then i1 where its weight is not 0.
        std::vector<int> taps;
        std::vector<int> first(static_cast<size_t>(count));
        std::vector<int> second(static_cast<size_t>(count));
        std::vector<double> weight(static_cast<size_t>(count));
        taps.reserve(size_t(count) * 2);
        for (int k = 0; k < count; ++k) {
            const ResizeSample x(columns[k], sx, W);
            weight[size_t(k)] = x.fraction;
            first[size_t(k)] = int(taps.size());
            taps.push_back(x.i0);
            // i1 is only asked for when its weight is not 0; otherwise second equals first and pc
            // is multiplied by 0. Input columns shared by neighbouring outputs are asked for
            // again, not merged.
            if (x.fraction != 0) {
                second[size_t(k)] = int(taps.size());
                taps.push_back(x.i1);
            } else {
                second[size_t(k)] = first[size_t(k)];
            }
        }
        const int n = int(taps.size());
        std::vector<uint8_t> rowA(size_t(n) * 3);
        input->Row(y.i0, taps.data(), n, rowA.data());
        std::vector<uint8_t> rowB;
        const uint8_t* b = rowA.data();
        // With fy 0 the second input row is never read; b stays on rowA so pb and pd read real
        // memory and are weighted 0.
        if (fy != 0) {
            rowB.resize(size_t(n) * 3);
            input->Row(y.i1, taps.data(), n, rowB.data());
            b = rowB.data();
        }
        const double gy = 1 - fy;
        for (int k = 0; k < count; ++k) {
            const double fx = weight[size_t(k)];
            const double gx = 1 - fx;
            const uint8_t* pa = rowA.data() + 3 * first[size_t(k)];
            const uint8_t* pb = b + 3 * first[size_t(k)];
            const uint8_t* pc = rowA.data() + 3 * second[size_t(k)];
            const uint8_t* pd = b + 3 * second[size_t(k)];
            for (int ch = 0; ch < 3; ++ch) {
                out[3 * k + ch] = uint8_t(int(pa[ch] * gx * gy + 0.5 + pb[ch] * gx * fy +
                                              pc[ch] * fx * gy + pd[ch] * fx * fy));
            }
        }
    }

private:
    std::unique_ptr<Source> input;
    double sx = 1;
    double sy = 1;
};

// Null, empty, non-24-bit or zero-sized images give no source.
bool Usable(const TwDIB* image) {
    return image != nullptr && !image->IsEmpty() && image->BitCount() == 24 && image->Width() > 0 &&
           image->Height() > 0;
}

} // namespace

std::unique_ptr<Source> Image(const TwDIB* image, bool mirrorHorizontal, bool mirrorVertical) {
    if (!Usable(image)) {
        return nullptr;
    }
    return std::make_unique<ImageSource>(Raster(image, mirrorHorizontal, mirrorVertical));
}

std::unique_ptr<Source> Rotate(const TwDIB* image, bool mirrorHorizontal, bool mirrorVertical,
                               bool clockwise, float angle) {
    if (!Usable(image)) {
        return nullptr;
    }
    const RotateGeometry geometry(image->Width(), image->Height(), clockwise, angle);
    // A rotation that leaves no pixel gives no source.
    if (geometry.newWidth <= 0 || geometry.newHeight <= 0) {
        return nullptr;
    }
    return std::make_unique<RotateSource>(Raster(image, mirrorHorizontal, mirrorVertical),
                                          geometry);
}

std::unique_ptr<Source> Cut(std::unique_ptr<Source> input, int left, int top, int right,
                            int bottom) {
    // Negative margins are refused. The size is worked in 64 bits so large margins cannot
    // overflow: a 100x80 input with left 10, right 20, top 5 and bottom 15 gives 70x60. On refusal
    // the input, taken by value, is destroyed.
    if (input == nullptr || left < 0 || top < 0 || right < 0 || bottom < 0) {
        return nullptr;
    }
    const int64_t newWidth = int64_t(input->Width()) - left - right;
    const int64_t newHeight = int64_t(input->Height()) - top - bottom;
    if (newWidth <= 0 || newHeight <= 0) {
        return nullptr;
    }
    return std::make_unique<CutSource>(std::move(input), left, bottom, int(newWidth),
                                       int(newHeight));
}

std::unique_ptr<Source> Resize(std::unique_ptr<Source> input, int newWidth, int newHeight) {
    // Sizes under 1 give no source, and the input taken by value is destroyed.
    if (input == nullptr || newWidth < 1 || newHeight < 1) {
        return nullptr;
    }
    return std::make_unique<ResizeSource>(std::move(input), newWidth, newHeight);
}

} // namespace ToolSamples
