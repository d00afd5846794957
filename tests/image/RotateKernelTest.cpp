// The AVX2 kernel of the deep interior works in single precision where it can prove that
// the bytes are those of the double sums; wherever a sum lies close to a whole number it
// must fall back. Both kernel sets must give the plain set's bytes: for random positions
// and pixels, for fractions that make the sums whole numbers exactly, and for fractions a
// hair away from those.
#include "image/tool/RowKernels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 97;
constexpr int kHeight = 61;
constexpr int kStride = kWidth * 3 + 1;

struct Source {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(kStride) * kHeight + 32);
    RowKernels::RotateSource view() const { return {bytes.data(), kStride}; }
};

// A row of pixels [first, last) at the given positions through one kernel set.
std::vector<uint8_t> Deep(const RowKernels::KernelSet& set, const Source& source,
                          const std::vector<float>& xs, const std::vector<float>& ys, int first) {
    std::vector<uint8_t> row(xs.size() * 3, 0x5A);
    set.rotateDeep(source.view(), xs.data(), ys.data(), first, int(xs.size()), row.data());
    return row;
}

struct PositionCase {
    const char* name;
    // A position's fraction from a random number in [0, 1).
    float (*fraction)(std::mt19937& random);
    // A source byte at (column, row, byte).
    uint8_t (*pixel)(std::mt19937& random, int column, int row, int k);
    // Set: x then moves down by one unit of its last place and y has no fraction, so that
    // with pixels stepping by one across the row the sum lies a hair below a whole number.
    bool hairBelow;
};

TEST(RotateDeepKernels, Avx2GivesThePlainBytes) {
    const RowKernels::KernelSet* avx2 = RowKernels::Avx2();
    if (avx2 == nullptr) {
        GTEST_SKIP() << "this processor has no AVX2";
    }
    const PositionCase cases[] = {
        {"random",
         [](std::mt19937& r) { return float(std::uniform_real_distribution<double>(0, 1)(r)); },
         [](std::mt19937& r, int, int, int) { return uint8_t(r()); }, false},
        // Halves and quarters over pixels that step by one: many sums are whole numbers.
        {"whole sums", [](std::mt19937& r) { return float(r() % 4) / 4; },
         [](std::mt19937&, int column, int row, int k) { return uint8_t(column + 2 * row + k); },
         false},
        // The same fractions moved by a few units of the last place either way.
        {"near whole sums",
         [](std::mt19937& r) {
             const float f = float(1 + r() % 3) / 4;
             return std::nextafter(f, (r() & 1) != 0 ? 1.0f : 0.0f);
         },
         [](std::mt19937&, int column, int row, int k) { return uint8_t(column + 2 * row + k); },
         false},
        {"a hair below whole sums", [](std::mt19937&) { return 0.5f; },
         [](std::mt19937&, int column, int row, int k) { return uint8_t(column + 2 * row + k); },
         true},
        {"flat picture", [](std::mt19937& r) { return float(r() % 1024) / 1024; },
         [](std::mt19937&, int, int, int k) { return uint8_t(200 + k); }, false},
    };
    std::mt19937 random(5);
    for (const PositionCase& c : cases) {
        Source source;
        for (int row = 0; row < kHeight; ++row) {
            for (int column = 0; column < kWidth; ++column) {
                for (int k = 0; k < 3; ++k) {
                    source.bytes[size_t(row) * kStride + size_t(column) * 3 + size_t(k)] =
                        c.pixel(random, column, row, k);
                }
            }
        }
        for (int n = 0; n < 2000; ++n) {
            const int count = 1 + int(random() % 40);
            std::vector<float> xs(static_cast<size_t>(count));
            std::vector<float> ys(static_cast<size_t>(count));
            for (int j = 0; j < count; ++j) {
                // The deep interior: 1 <= x < W - 1, 1 <= y < H - 1.
                xs[size_t(j)] = float(1 + random() % (kWidth - 2)) + c.fraction(random);
                ys[size_t(j)] = float(1 + random() % (kHeight - 2)) + c.fraction(random);
                if (c.hairBelow) {
                    xs[size_t(j)] = std::nextafter(xs[size_t(j)], 0.0f);
                    ys[size_t(j)] = std::floor(ys[size_t(j)]);
                }
                xs[size_t(j)] = std::min(xs[size_t(j)], std::nextafter(float(kWidth - 1), 0.0f));
                ys[size_t(j)] = std::min(ys[size_t(j)], std::nextafter(float(kHeight - 1), 0.0f));
            }
            const int first = int(random() % uint32_t(count));
            ASSERT_EQ(Deep(*avx2, source, xs, ys, first),
                      Deep(RowKernels::Scalar(), source, xs, ys, first))
                << c.name << " row of " << count << " from " << first;
        }
    }
}

} // namespace
