// The fast operations must give exactly the bytes of the plain reference forms, for any
// size, angle, scale and number of threads.
#include "TestImages.h"
#include "image/RowParallel.h"
#include "image/TwTool.h"
#include "image/tool/RowKernels.h"
#include "reference/ReferenceTool.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Parameters: the number of threads and the kernel set.
class FastEqualsReference : public ::testing::TestWithParam<std::tuple<int, const char*>> {
protected:
    // Skips on processors without the requested kernel set; the thread count is set for the whole
    // process, so it lasts until TearDown.
    void SetUp() override {
        if (!RowKernels::Select(std::get<1>(GetParam()))) {
            GTEST_SKIP() << "this processor has no " << std::get<1>(GetParam());
        }
        RowParallel::SetThreadCount(std::get<0>(GetParam()));
    }
    void TearDown() override {
        // Restores two threads and the avx2 kernels where the processor has them, scalar
        // otherwise.
        RowParallel::SetThreadCount(2);
        RowKernels::Select(RowKernels::Avx2() ? "avx2" : "scalar");
    }
};

std::vector<std::pair<int, int>> Sizes() {
    // Fixed edge sizes of one to seven pixels, then 14 drawn with seed 7, so every run tests the
    // same sizes, each side from 1 to 300.
    std::vector<std::pair<int, int>> sizes{{1, 1}, {1, 2}, {2, 1}, {3, 3}, {5, 1}, {1, 7}};
    std::mt19937 random(7);
    for (int n = 0; n < 14; ++n) {
        sizes.emplace_back(1 + int(random() % 300), 1 + int(random() % 300));
    }
    sizes.emplace_back(641, 333); // large enough to be split across threads
    return sizes;
}

TEST_P(FastEqualsReference, Rotate) {
    const float angles[] = {0.5f, 45,      89.99f, 90,      135, 359.9f,
                            360,  400.25f, -30,    -725.5f, 1,   17.3f};
    int n = 0;
    for (const auto& [w, h] : Sizes()) {
        TwDIB source;
        MakePattern(&source, w, h, uint32_t(w * 31 + h));
        for (int a = 0; a < 3; ++a) {
            // The angle cycles through the table across all sizes, and clockwise alternates with
            // n, so each size meets different angles and both directions.
            const float angle = angles[size_t(n++) % std::size(angles)];
            const bool clockwise = n % 2 == 0;
            TwDIB fast, reference;
            // Both forms must accept or refuse alike before their bytes are compared.
            ASSERT_EQ(TwTool::Rotate(&source, &fast, clockwise, angle),
                      ReferenceTool::Rotate(&source, &reference, clockwise, angle));
            ASSERT_TRUE(SameBlock(fast, reference))
                << w << "x" << h << " angle " << angle << " clockwise " << clockwise;
        }
    }
}

TEST_P(FastEqualsReference, Resize) {
    const double scales[] = {0.5, 1.5, 0.33, 2.0, 0.1, 3.7, 1.01, 0.999};
    int n = 0;
    for (const auto& [w, h] : Sizes()) {
        TwDIB source;
        MakePattern(&source, w, h, uint32_t(w + h * 17));
        for (int s = 0; s < 3; ++s) {
            const double sx = scales[size_t(n++) % std::size(scales)];
            // Read after n has moved on, so the y scale differs from the x scale: on the first
            // pass sx is scales[0] = 0.5 and sy is scales[3] = 2.0.
            const double sy = scales[size_t(n * 3) % std::size(scales)];
            // At least 1 pixel: a 1-pixel side at 0.5 gives int(0.5) = 0, raised to 1.
            const int newWidth = std::max(1, int(w * sx));
            const int newHeight = std::max(1, int(h * sy));
            TwDIB fast, reference;
            ASSERT_TRUE(TwTool::Resize(&source, &fast, newWidth, newHeight));
            ASSERT_TRUE(ReferenceTool::Resize(&source, &reference, newWidth, newHeight));
            ASSERT_TRUE(SameBlock(fast, reference))
                << w << "x" << h << " to " << newWidth << "x" << newHeight;
        }
    }
}

TEST_P(FastEqualsReference, FlipAndCut) {
    std::mt19937 random(3);
    for (const auto& [w, h] : Sizes()) {
        TwDIB source;
        MakePattern(&source, w, h, uint32_t(w ^ h));
        for (const auto& [hor, ver] :
             {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            TwDIB fast, reference;
            ASSERT_TRUE(TwTool::Flip(&source, &fast, hor, ver));
            ASSERT_TRUE(ReferenceTool::Flip(&source, &reference, hor, ver));
            ASSERT_TRUE(SameBlock(fast, reference)) << w << "x" << h;
        }
        // Each margin is below its side, but two together can cover it, so the pair may be
        // refused; ASSERT_EQ only asks both forms to agree.
        const int left = int(random() % uint32_t(w)), right = int(random() % uint32_t(w));
        const int top = int(random() % uint32_t(h)), bottom = int(random() % uint32_t(h));
        TwDIB fast, reference;
        ASSERT_EQ(TwTool::Cut(&source, &fast, left, top, right, bottom),
                  ReferenceTool::Cut(&source, &reference, left, top, right, bottom));
        ASSERT_TRUE(SameBlock(fast, reference)) << w << "x" << h;
    }
}

// The chained form gives the bytes of Rotate, Cut and Resize one after the other: scales
// that read every turned pixel, a quarter of them (50 %), a few of them, or each one
// several times; with and without margins, at any angle.
TEST_P(FastEqualsReference, RotateCutResizeEqualsTheSteps) {
    const float angles[] = {30, 0.5f, 90, 45, 359.9f, 17.3f, 180, -30};
    const double scales[] = {0.5, 0.25, 0.33, 0.75, 1.0, 1.5, 2.0, 0.1, 0.999};
    std::mt19937 random(11);
    int n = 0;
    for (const auto& [w, h] : Sizes()) {
        TwDIB source;
        MakePattern(&source, w, h, uint32_t(w * 7 + h));
        for (int k = 0; k < 3; ++k, ++n) {
            const float angle = angles[size_t(n) % std::size(angles)];
            // Counterclockwise only when n is a multiple of 3.
            const bool clockwise = n % 3 != 0;
            const double sx = scales[size_t(n) % std::size(scales)];
            const double sy = scales[size_t(n * 5 + k) % std::size(scales)];
            int rotatedWidth = 0;
            int rotatedHeight = 0;
            TwTool::RotatedSize(w, h, clockwise, angle, &rotatedWidth, &rotatedHeight);
            int left = 0, top = 0, right = 0, bottom = 0;
            // The first pass of each size uses no margins; later ones stay below half a side each,
            // so at least 2 columns and 2 rows remain: with rotatedWidth 3, rotatedWidth / 2 is 1
            // and both margins are 0.
            if (k > 0 && rotatedWidth > 2 && rotatedHeight > 2) {
                left = int(random() % uint32_t(rotatedWidth / 2));
                right = int(random() % uint32_t(rotatedWidth / 2));
                top = int(random() % uint32_t(rotatedHeight / 2));
                bottom = int(random() % uint32_t(rotatedHeight / 2));
            }
            const int newWidth = std::max(1, int((rotatedWidth - left - right) * sx));
            const int newHeight = std::max(1, int((rotatedHeight - top - bottom) * sy));
            // The steps use the fast tools, whose bytes the tests above tie to the reference
            // forms.
            TwDIB turned, cut, steps, chained;
            ASSERT_TRUE(TwTool::Rotate(&source, &turned, clockwise, angle));
            ASSERT_TRUE(TwTool::Cut(&turned, &cut, left, top, right, bottom));
            ASSERT_TRUE(TwTool::Resize(&cut, &steps, newWidth, newHeight));
            ASSERT_TRUE(TwTool::RotateCutResize(&source, &chained, clockwise, angle, left, top,
                                                right, bottom, newWidth, newHeight));
            ASSERT_TRUE(SameBlock(chained, steps))
                << w << "x" << h << " angle " << angle << " margins " << left << "," << top << ","
                << right << "," << bottom << " to " << newWidth << "x" << newHeight;
        }
    }
}

// What one of the steps refuses, the chained form refuses too, leaving its target empty.
TEST(RotateCutResize, RefusesWhatTheStepsRefuse) {
    TwDIB source;
    MakePattern(&source, 40, 30);
    TwDIB grey;
    ASSERT_TRUE(grey.Create(40, 30, 8));
    int rw = 0, rh = 0;
    // rw / 2 plus rw - rw / 2 is exactly rw, so the first case's margins use up every column, and
    // rh as top margin uses up every row.
    TwTool::RotatedSize(40, 30, true, 30, &rw, &rh);
    struct Case {
        const char* name;
        const TwDIB* source;
        int left, top, right, bottom, width, height;
    } cases[] = {
        {"margins leave no column", &source, rw / 2, 0, rw - rw / 2, 0, 10, 10},
        {"margins leave no row", &source, 0, rh, 0, 0, 10, 10},
        {"negative margin", &source, -1, 0, 0, 0, 10, 10},
        {"no width", &source, 0, 0, 0, 0, 0, 10},
        {"no height", &source, 0, 0, 0, 0, 10, 0},
        {"not 24 bits", &grey, 0, 0, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        TwDIB target;
        // Each target starts as a 3 x 3 picture, so IsEmpty shows that the refusal cleared it.
        ASSERT_TRUE(target.Create(3, 3, 24));
        EXPECT_FALSE(TwTool::RotateCutResize(c.source, &target, true, 30, c.left, c.top, c.right,
                                             c.bottom, c.width, c.height))
            << c.name;
        EXPECT_TRUE(target.IsEmpty()) << c.name;
    }
}

// Every pairing of 1 or 2 threads with the scalar or avx2 kernels, named like 1Threads_scalar.
INSTANTIATE_TEST_SUITE_P(ThreadsAndKernels, FastEqualsReference,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values("scalar", "avx2")),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "Threads_" +
                                    std::get<1>(info.param);
                         });

} // namespace
