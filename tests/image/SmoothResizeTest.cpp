// The smooth resize: the fast form equals the plain one on every thread count and kernel
// set, and the filter does what it is for (flat stays flat, fine patterns average out,
// edges do not ring beyond the bytes).
#include "TestImages.h"
#include "image/RowParallel.h"
#include "image/TwTool.h"
#include "image/tool/RowKernels.h"
#include "reference/ReferenceTool.h"

#include <gtest/gtest.h>
#include <random>

namespace {

class SmoothEqualsReference : public ::testing::TestWithParam<std::tuple<int, const char*>> {
protected:
    void SetUp() override {
        if (!RowKernels::Select(std::get<1>(GetParam()))) {
            GTEST_SKIP() << "this processor has no " << std::get<1>(GetParam());
        }
        RowParallel::SetThreadCount(std::get<0>(GetParam()));
    }
    void TearDown() override {
        RowParallel::SetThreadCount(2);
        RowKernels::Select(RowKernels::Avx2() ? "avx2" : "scalar");
    }
};

// Factors from 0.05 to 3 in both directions, mixed, on odd sizes and one-pixel sides.
TEST_P(SmoothEqualsReference, EveryFactorAndSize) {
    const double factors[] = {0.05, 0.1, 0.25, 0.33, 0.5, 0.61, 0.999, 1.0, 1.01, 1.5, 2.0, 3.0};
    const std::pair<int, int> sizes[] = {{1, 1},   {1, 9},    {7, 1},   {2, 2},    {3, 5},
                                         {17, 13}, {101, 37}, {64, 64}, {333, 211}};
    int n = 0;
    for (const auto& [w, h] : sizes) {
        TwDIB source;
        MakePattern(&source, w, h, uint32_t(w * 13 + h));
        for (double fx : factors) {
            const double fy = factors[size_t(n++ * 5) % std::size(factors)];
            const int newWidth = std::max(1, int(w * fx + 0.5));
            const int newHeight = std::max(1, int(h * fy + 0.5));
            TwDIB fast, reference;
            ASSERT_TRUE(TwTool::ResizeSmooth(&source, &fast, newWidth, newHeight));
            ASSERT_TRUE(ReferenceTool::ResizeSmooth(&source, &reference, newWidth, newHeight));
            ASSERT_EQ(MaxDifference(fast, reference), 0)
                << w << "x" << h << " to " << newWidth << "x" << newHeight;
        }
    }
}

// A photograph large enough that the row pool splits it, reduced as a web copy would be.
TEST_P(SmoothEqualsReference, LargeImageSplitAcrossThreads) {
    TwDIB source;
    MakePattern(&source, 997, 601, 5);
    TwDIB fast, reference;
    ASSERT_TRUE(TwTool::ResizeSmooth(&source, &fast, 480, 289));
    ASSERT_TRUE(ReferenceTool::ResizeSmooth(&source, &reference, 480, 289));
    EXPECT_EQ(MaxDifference(fast, reference), 0);
}

INSTANTIATE_TEST_SUITE_P(, SmoothEqualsReference,
                         ::testing::Combine(::testing::Values(1, 2, 5),
                                            ::testing::Values("scalar", "avx2")),
                         [](const auto& info) {
                             return std::get<1>(info.param) + std::string("_") +
                                    std::to_string(std::get<0>(info.param)) + "threads";
                         });

void Fill(TwDIB* image, int width, int height, int bits, uint8_t (*value)(int x, int row, int c)) {
    ASSERT_TRUE(image->Create(width, height, uint16_t(bits)));
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width * bits / 8; ++x) {
            image->Row(row)[x] = value(x / (bits / 8), row, x % (bits / 8));
        }
    }
}

int MinByte(const TwDIB& image) {
    int least = 255;
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width() * image.BitCount() / 8; ++x) {
            least = std::min(least, int(image.Row(row)[x]));
        }
    }
    return least;
}

int MaxByte(const TwDIB& image) {
    int most = 0;
    for (int row = 0; row < image.Height(); ++row) {
        for (int x = 0; x < image.Width() * image.BitCount() / 8; ++x) {
            most = std::max(most, int(image.Row(row)[x]));
        }
    }
    return most;
}

// Rounding the weights to fixed point must not move a flat picture by a single level, at
// any factor and for every depth (the weights are made to sum to exactly one).
TEST(SmoothResize, FlatStaysFlat) {
    const std::pair<int, int> targets[] = {{1, 1},   {7, 3},     {50, 50},
                                           {33, 91}, {299, 301}, {5, 300}};
    for (int bits : {8, 24}) {
        for (uint8_t level : {uint8_t(0), uint8_t(1), uint8_t(128), uint8_t(254), uint8_t(255)}) {
            static uint8_t current;
            current = level;
            TwDIB flat;
            Fill(&flat, 100, 100, bits, [](int, int, int) { return current; });
            for (const auto& [w, h] : targets) {
                TwDIB result;
                ASSERT_TRUE(TwTool::ResizeSmooth(&flat, &result, w, h));
                EXPECT_EQ(MinByte(result), level)
                    << bits << " bits, level " << int(level) << " to " << w << "x" << h;
                EXPECT_EQ(MaxByte(result), level)
                    << bits << " bits, level " << int(level) << " to " << w << "x" << h;
            }
        }
    }
}

// The fault the filter exists for: a one-pixel checkerboard made smaller must come out as
// flat mid-grey, where picking pixels gives back black and white (or a coarser checkerboard).
TEST(SmoothResize, FinePatternAveragesOutInsteadOfFoldingBack) {
    TwDIB board;
    Fill(&board, 400, 300, 24,
         [](int x, int row, int) { return uint8_t((x + row) % 2 ? 255 : 0); });
    for (double factor : {0.5, 0.3, 0.25, 0.1, 0.05}) {
        const int w = int(400 * factor);
        const int h = int(300 * factor);
        TwDIB smooth;
        ASSERT_TRUE(TwTool::ResizeSmooth(&board, &smooth, w, h));
        // Within a few levels of 127.5: only the edge rows, where the window is cut short
        // and renormalised, may lean a little to one side.
        EXPECT_GE(MinByte(smooth), 122) << factor;
        EXPECT_LE(MaxByte(smooth), 133) << factor;
    }
    // The bilinear default keeps the aliasing (at 50 % it picks one colour of the board):
    // the test would catch the two being mixed up.
    TwDIB plain;
    ASSERT_TRUE(TwTool::Resize(&board, &plain, 200, 150));
    EXPECT_TRUE(MaxByte(plain) < 64 || MinByte(plain) > 192)
        << MinByte(plain) << ".." << MaxByte(plain);
}

// Enlarging a hard edge: no ringing halo. The rows stay monotonic from black to white and
// keep their levels away from the edge.
TEST(SmoothResize, EnlargedEdgeStaysMonotonic) {
    TwDIB edge;
    Fill(&edge, 20, 4, 24, [](int x, int, int) { return uint8_t(x < 10 ? 0 : 255); });
    for (int width : {21, 47, 60, 200}) {
        TwDIB result;
        ASSERT_TRUE(TwTool::ResizeSmooth(&edge, &result, width, 9));
        for (int row = 0; row < result.Height(); ++row) {
            const uint8_t* p = result.Row(row);
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[(width - 1) * 3], 255);
            for (int x = 1; x < width; ++x) {
                ASSERT_GE(p[x * 3], p[(x - 1) * 3]) << "width " << width << " x " << x;
            }
        }
    }
}

// A sharp step made smaller keeps its levels on either side and passes through the middle.
TEST(SmoothResize, ReducedStepKeepsItsLevels) {
    TwDIB step;
    Fill(&step, 300, 10, 8, [](int x, int, int) { return uint8_t(x < 150 ? 20 : 220); });
    TwDIB result;
    ASSERT_TRUE(TwTool::ResizeSmooth(&step, &result, 30, 1));
    const uint8_t* p = result.Row(0);
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(p[10], 20);
    EXPECT_EQ(p[19], 220);
    EXPECT_EQ(p[29], 220);
    // Lanczos' negative lobes dip a little below the dark level next to the edge, no more.
    EXPECT_GE(MinByte(result), 20 - 6);
    EXPECT_LE(MaxByte(result), 220 + 6);
}

TEST(SmoothResize, RefusesWhatResizeRefuses) {
    TwDIB source;
    MakePattern(&source, 4, 4);
    TwDIB target;
    EXPECT_FALSE(TwTool::ResizeSmooth(&source, &target, 0, 3));
    EXPECT_FALSE(TwTool::ResizeSmooth(&source, &target, 3, 0));
    TwDIB empty;
    EXPECT_FALSE(TwTool::ResizeSmooth(&empty, &target, 3, 3));
}

} // namespace
