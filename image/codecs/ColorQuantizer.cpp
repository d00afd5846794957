/*
 * Turns a 24-bit bottom-up TwDIB into palette indices with the top row first. QuantizeImage first
 * tries ExactPalette; when a 257th colour appears, it drops that work and falls back to
 * MedianCutPalette. That step fills a 32x32x32 histogram and splits boxes of cells into at most
 * 256 colours. NearestTable then maps each cell to its nearest entry, and Diffuse walks the
 * picture, spreading each pixel's error onto its neighbours. The cell index, with red in the top
 * five bits and blue in the low five, is shared by all these steps.
 */
#include "ColorQuantizer.h"

#include "../TwDIB.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

constexpr int kMaxColors = 256;
constexpr int kCells = 32 * 32 * 32;

// Keeps the top five bits of each channel: for example, (200, 100, 50) gives 25, 12 and 6, so the
// index is 25*1024 + 12*32 + 6 = 25990.
int CellOf(int r, int g, int b) {
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

// Collects the picture's colours while there are at most 256 of them.
bool ExactPalette(const TwDIB& image, QuantizedImage* out) {
    const int width = image.Width();
    const int height = image.Height();
    // Keyed by red<<16 | green<<8 | blue; the value is the palette index, given in order of first
    // appearance.
    std::unordered_map<uint32_t, uint8_t> indexOf;
    out->indices.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so output row y reads stored row height-1-y.
        const uint8_t* bgr = image.Row(height - 1 - y);
        uint8_t* indices = out->indices.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x, bgr += 3) {
            const uint32_t key = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
            auto found = indexOf.find(key);
            if (found == indexOf.end()) {
                // A 257th distinct colour ends the attempt, and QuantizeImage then starts over
                // from a cleared palette.
                if (indexOf.size() == kMaxColors) {
                    return false;
                }
                found = indexOf.emplace(key, uint8_t(out->palette.size())).first;
                out->palette.push_back(PaletteColor{bgr[2], bgr[1], bgr[0]});
            }
            indices[x] = found->second;
        }
    }
    return true;
}

struct Box {
    std::array<int, 3> low; // inclusive cell bounds per channel (r, g, b)
    std::array<int, 3> high;
    uint64_t count;
};

struct Histogram {
    // Beside each cell's pixel count, the per-channel sums let a box's colour be the true mean of
    // its pixels rather than the cell centre.
    std::vector<uint32_t> count = std::vector<uint32_t>(kCells);
    std::vector<std::array<uint64_t, 3>> sum = std::vector<std::array<uint64_t, 3>>(kCells);
};

int CellIndex(const std::array<int, 3>& c) {
    return (c[0] << 10) | (c[1] << 5) | c[2];
}

template <typename Visit> void ForEachCell(const Box& box, Visit visit) {
    std::array<int, 3> c{};
    for (c[0] = box.low[0]; c[0] <= box.high[0]; ++c[0]) {
        for (c[1] = box.low[1]; c[1] <= box.high[1]; ++c[1]) {
            for (c[2] = box.low[2]; c[2] <= box.high[2]; ++c[2]) {
                visit(c, CellIndex(c));
            }
        }
    }
}

// Shrinks a box to the cells that hold colours and counts them.
void Fit(const Histogram& h, Box* box) {
    // This starts inverted (low 31, high 0), so the first occupied cell sets both bounds. A box
    // with no occupied cell stays inverted with count 0, and ForEachCell then visits nothing.
    Box fitted{{31, 31, 31}, {0, 0, 0}, 0};
    ForEachCell(*box, [&](const std::array<int, 3>& c, int cell) {
        if (h.count[cell] == 0) {
            return;
        }
        fitted.count += h.count[cell];
        for (int k = 0; k < 3; ++k) {
            fitted.low[k] = std::min(fitted.low[k], c[k]);
            fitted.high[k] = std::max(fitted.high[k], c[k]);
        }
    });
    *box = fitted;
}

// Splits the box at the median of its longest side; false when it is a single cell.
bool Split(const Histogram& h, Box* box, Box* second) {
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (box->high[k] - box->low[k] > box->high[axis] - box->low[axis]) {
            axis = k;
        }
    }
    // The longest side has no width only when the box is a single cell.
    if (box->high[axis] == box->low[axis]) {
        return false;
    }
    std::array<uint64_t, 32> perPlane{};
    ForEachCell(*box, [&](const std::array<int, 3>& c, int cell) {
        perPlane[size_t(c[axis])] += h.count[cell];
    });
    uint64_t running = 0;
    int cut = box->low[axis];
    // Only planes below `high` are walked, so both halves get at least one plane. For example,
    // plane counts 5, 1, 4 (box count 10) stop at the first plane, because 5*2 >= 10.
    for (int v = box->low[axis]; v < box->high[axis]; ++v) {
        running += perPlane[size_t(v)];
        cut = v;
        if (running * 2 >= box->count) {
            break;
        }
    }
    *second = *box;
    box->high[axis] = cut;
    second->low[axis] = cut + 1;
    // Fit left an occupied cell on both end planes of the box, so each half refits to a non-empty
    // box.
    Fit(h, box);
    Fit(h, second);
    return true;
}

void MedianCutPalette(const TwDIB& image, QuantizedImage* out) {
    Histogram h;
    const int width = image.Width();
    // Order does not matter for the histogram, so rows are read as they are stored.
    for (int row = 0; row < image.Height(); ++row) {
        const uint8_t* bgr = image.Row(row);
        for (int x = 0; x < width; ++x, bgr += 3) {
            const int cell = CellOf(bgr[2], bgr[1], bgr[0]);
            ++h.count[cell];
            h.sum[cell][0] += bgr[2];
            h.sum[cell][1] += bgr[1];
            h.sum[cell][2] += bgr[0];
        }
    }
    std::vector<Box> boxes{Box{{0, 0, 0}, {31, 31, 31}, 0}};
    Fit(h, &boxes[0]);
    while (boxes.size() < kMaxColors) {
        // Split the most populated box that can still be split.
        int chosen = -1;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            // The arrays are compared as a whole, so only a single-cell box is left unsplit; the
            // loop ends at 256 boxes or when no box can be split.
            const bool splittable = b.low != b.high;
            if (splittable && (chosen < 0 || b.count > boxes[size_t(chosen)].count)) {
                chosen = int(i);
            }
        }
        Box second{};
        if (chosen < 0 || !Split(h, &boxes[size_t(chosen)], &second)) {
            break;
        }
        boxes.push_back(second);
    }
    for (const Box& box : boxes) {
        std::array<uint64_t, 3> sum{};
        uint64_t count = 0;
        ForEachCell(box, [&](const std::array<int, 3>&, int cell) {
            count += h.count[cell];
            for (int k = 0; k < 3; ++k) {
                sum[size_t(k)] += h.sum[cell][size_t(k)];
            }
        });
        // Only an empty picture's inverted box counts zero; it adds no colour.
        if (count == 0) {
            continue;
        }
        // Rounded mean: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
        out->palette.push_back(PaletteColor{uint8_t((sum[0] + count / 2) / count),
                                            uint8_t((sum[1] + count / 2) / count),
                                            uint8_t((sum[2] + count / 2) / count)});
    }
}

// For every histogram cell, the palette entry nearest to the cell's centre.
std::vector<uint8_t> NearestTable(const std::vector<PaletteColor>& palette) {
    std::vector<uint8_t> table(kCells);
    for (int cell = 0; cell < kCells; ++cell) {
        // This is the cell's centre: for example, red cell 25 gives 25*8 + 4 = 204.
        const int r = ((cell >> 10) << 3) + 4;
        const int g = (((cell >> 5) & 31) << 3) + 4;
        const int b = ((cell & 31) << 3) + 4;
        int best = 0;
        int bestDistance = 1 << 30;
        for (size_t i = 0; i < palette.size(); ++i) {
            const int dr = r - palette[i].red;
            const int dg = g - palette[i].green;
            const int db = b - palette[i].blue;
            const int d = dr * dr + dg * dg + db * db;
            // A strict comparison keeps the lowest index on ties.
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        table[size_t(cell)] = uint8_t(best);
    }
    return table;
}

void Diffuse(const TwDIB& image, const std::vector<uint8_t>& nearest, QuantizedImage* out) {
    const int width = image.Width();
    const int height = image.Height();
    out->indices.resize(size_t(width) * height);
    // Errors of the current and the next row, per channel, in sixteenths, with one spare
    // pixel at either end so the kernel needs no edge tests.
    std::vector<int> current(size_t(width + 2) * 3);
    std::vector<int> next(size_t(width + 2) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* bgr = image.Row(height - 1 - y);
        uint8_t* indices = out->indices.data() + size_t(y) * width;
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < width; ++x) {
            int wanted[3];
            for (int k = 0; k < 3; ++k) {
                // Channel k runs red, green, blue while the row is BGR, hence 2-k. The errors are
                // stored times their weight, and dividing by 16 truncates toward zero.
                const int value = bgr[3 * x + 2 - k] + current[size_t(x + 1) * 3 + k] / 16;
                wanted[k] = std::clamp(value, 0, 255);
            }
            // The error is measured from the clamped colour, so a clamp stops error from piling up
            // without bound.
            const uint8_t index = nearest[size_t(CellOf(wanted[0], wanted[1], wanted[2]))];
            indices[x] = index;
            const PaletteColor& got = out->palette[index];
            const int error[3] = {wanted[0] - got.red, wanted[1] - got.green, wanted[2] - got.blue};
            for (int k = 0; k < 3; ++k) {
                // Slot x+1 is pixel x. The next pixel gets 7/16, and below-left, below and
                // below-right get 3, 5 and 1.
                current[size_t(x + 2) * 3 + k] += error[k] * 7;
                next[size_t(x) * 3 + k] += error[k] * 3;
                next[size_t(x + 1) * 3 + k] += error[k] * 5;
                next[size_t(x + 2) * 3 + k] += error[k];
            }
        }
        // The filled next row becomes current, and the old row is zeroed at the next pass.
        std::swap(current, next);
    }
}

} // namespace

bool QuantizeImage(const TwDIB& image, QuantizedImage* out) {
    // Only 24-bit pictures are handled; Row is read as three bytes per pixel.
    if (image.BitCount() != 24) {
        return false;
    }
    out->palette.clear();
    out->indices.clear();
    if (ExactPalette(image, out)) {
        // An empty picture collects no colour, so one black entry keeps the palette non-empty.
        if (out->palette.empty()) {
            out->palette.push_back(PaletteColor{0, 0, 0});
        }
        return true;
    }
    // The indices are left as they are; Diffuse resizes them and writes every one.
    out->palette.clear();
    MedianCutPalette(image, out);
    Diffuse(image, NearestTable(out->palette), out);
    return true;
}
