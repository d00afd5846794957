/*
 * Checks the TwTool rotate and resize calls against worked examples and against identities built
 * from plain pixel copies and flips. The rotation tests pin three things: the output size as the
 * turned bounding box rounded down, the exactness of quarter turns, and the white fill and blended
 * edges at a free angle. The resize tests pin the sampling arithmetic on tiny grey pictures, and
 * check that each refused or failed call leaves its source byte for byte. Pictures are 24-bit,
 * three bytes per pixel, and storage row 0 is the bottom row on screen, which ScreenRows and the
 * quarter-turn checks rely on.
 */
#include "FailingAllocations.h"
#include "TestImages.h"
#include "image/RowParallel.h"
#include "image/TwTool.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// An input size, an angle in degrees, and the size the turned picture must have.
struct SizeCase {
    int width, height;
    float angle;
    int newWidth, newHeight;
};

class RotateSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RotateSize, BoundingBoxRoundedDownInBothDirections) {
    const SizeCase c = GetParam();
    TwDIB source;
    source.Create(c.width, c.height, 24);
    for (const bool clockwise : {true, false}) {
        TwDIB target;
        ASSERT_TRUE(TwTool::Rotate(&source, &target, clockwise, c.angle));
        EXPECT_EQ(target.Width(), c.newWidth) << c.angle;
        EXPECT_EQ(target.Height(), c.newHeight) << c.angle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotateSize,
    ::testing::Values(SizeCase{100, 50, 45, 106, 106}, SizeCase{100, 50, 30, 111, 93},
                      SizeCase{100, 50, 1, 100, 51}, SizeCase{640, 480, 30, 794, 735},
                      SizeCase{640, 480, 1, 648, 491}, SizeCase{100, 50, 0, 100, 50},
                      SizeCase{100, 50, 360, 100, 50}),
    [](const auto& info) {
        return TestName(std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                        "_at_" + std::to_string(int(info.param.angle)));
    });

// Rows of a picture as seen on screen, top row first, first byte of each pixel.
std::vector<std::vector<int>> ScreenRows(const TwDIB& image) {
    // Storage rows run from the bottom, so walking from the last one gives the screen's top row
    // first; byte 0 of each pixel is enough for grey pictures.
    std::vector<std::vector<int>> rows;
    for (int row = image.Height() - 1; row >= 0; --row) {
        std::vector<int> values;
        for (int x = 0; x < image.Width(); ++x) {
            values.push_back(image.Row(row)[3 * x]);
        }
        rows.push_back(values);
    }
    return rows;
}

TEST(Rotate, QuarterTurnsOfTheThreeByTwoExample) {
    TwDIB source; // bottom row 10 20 30, top row 40 50 60
    MakeGrey(&source, 3, 2, {10, 20, 30, 40, 50, 60});
    TwDIB target;
    // Counter-clockwise, the right column (60 over 30) becomes the top row; clockwise, the left
    // column (40 over 10) becomes the top row, read bottom to top.
    ASSERT_TRUE(TwTool::Rotate(&source, &target, false, 90));
    EXPECT_EQ(ScreenRows(target), (std::vector<std::vector<int>>{{60, 30}, {50, 20}, {40, 10}}));
    ASSERT_TRUE(TwTool::Rotate(&source, &target, true, 90));
    EXPECT_EQ(ScreenRows(target), (std::vector<std::vector<int>>{{10, 40}, {20, 50}, {30, 60}}));
    TwDIB other;
    ASSERT_TRUE(TwTool::Rotate(&source, &other, false, -90));
    EXPECT_TRUE(SameBlock(target, other)); // -90 counter-clockwise is 90 clockwise
}

// Transposes a picture (swap of columns and storage rows) for the quarter-turn checks.
void Transpose(const TwDIB& source, TwDIB* target) {
    // The target is Height wide and Width high; pixel x of storage row r goes to pixel r of
    // storage row x, bytes unchanged.
    target->Create(source.Height(), source.Width(), 24);
    for (int row = 0; row < source.Height(); ++row) {
        for (int x = 0; x < source.Width(); ++x) {
            std::copy_n(source.Row(row) + 3 * x, 3, target->Row(x) + 3 * row);
        }
    }
}

TEST(Rotate, QuarterTurnsAreExactOnAnyPicture) {
    // A single pixel, a square, and shapes longer in either direction, so quarter turns are
    // checked where width and height swap.
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {37, 11}, {64, 64}, {101, 7}}) {
        TwDIB source;
        MakePattern(&source, w, h, uint32_t(w * h));
        TwDIB turned, expected, transposed;
        // Half a turn must equal flipping both ways, with no blending.
        ASSERT_TRUE(TwTool::Rotate(&source, &turned, false, 180));
        TwTool::Flip(&source, &expected, true, true);
        EXPECT_TRUE(SameBlock(turned, expected)) << w << "x" << h << " 180";
        // 90 counter-clockwise: transpose, then mirror top to bottom.
        Transpose(source, &transposed);
        ASSERT_TRUE(TwTool::Rotate(&source, &turned, false, 90));
        TwTool::Flip(&transposed, &expected, false, false);
        TwDIB mirrored;
        // The 90° and 270° turns differ only in which single flip follows the transpose, and each
        // must match it byte for byte.
        TwTool::Flip(&transposed, &mirrored, true, false);
        EXPECT_TRUE(SameBlock(turned, mirrored)) << w << "x" << h << " 90";
        ASSERT_TRUE(TwTool::Rotate(&source, &turned, false, 270));
        TwTool::Flip(&transposed, &mirrored, false, true);
        EXPECT_TRUE(SameBlock(turned, mirrored)) << w << "x" << h << " 270";
        ASSERT_TRUE(TwTool::Rotate(&source, &turned, true, 0));
        EXPECT_TRUE(SameBlock(turned, source)) << w << "x" << h << " 0";
    }
}

TEST(Rotate, UniformGreyAtFortyFiveDegreesIsAWhiteCorneredDiamond) {
    TwDIB source;
    source.Create(10, 10, 24);
    for (int row = 0; row < 10; ++row) {
        std::fill_n(source.Row(row), 30, uint8_t(100));
    }
    TwDIB target;
    // A 10×10 picture at 45° needs 10·cos 45° + 10·sin 45° = 14.1, so 14 pixels each way.
    ASSERT_TRUE(TwTool::Rotate(&source, &target, true, 45));
    ASSERT_EQ(target.Width(), 14);
    ASSERT_EQ(target.Height(), 14);
    // The corners lie outside the turned square and hold white.
    for (const auto& [x, row] : {std::pair{0, 0}, {13, 0}, {0, 13}, {13, 13}}) {
        EXPECT_EQ(PixelAt(target, x, row), (Bgr{255, 255, 255}));
    }
    EXPECT_EQ(PixelAt(target, 7, 7), (Bgr{100, 100, 100}));
    int blended = 0;
    for (int row = 0; row < 14; ++row) {
        for (int x = 0; x < 14; ++x) {
            const int v = PixelAt(target, x, row).b;
            // Every pixel is the grey, white or a blend of the two, so no byte falls below 100;
            // more than eight blends show that edges are interpolated rather than picked.
            EXPECT_GE(v, 100);
            blended += v > 100 && v < 255;
        }
    }
    EXPECT_GT(blended, 8);
}

TEST(Rotate, EmptySourceAndNullTargetFail) {
    TwDIB empty;
    TwDIB target;
    EXPECT_FALSE(TwTool::Rotate(&empty, &target, true, 30));
    TwDIB source;
    MakePattern(&source, 3, 3);
    EXPECT_FALSE(TwTool::Rotate(&source, nullptr, true, 30));
}

// Source values in storage order, row 0 first, then the new size and the expected first byte of
// each target pixel.
struct ResizeCase {
    const char* name;
    int width, height;
    std::vector<int> source;
    int newWidth, newHeight;
    std::vector<int> expected;
};

class ResizeExamples : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeExamples, ScalesPixelIndices) {
    const ResizeCase& c = GetParam();
    TwDIB source;
    source.Create(c.width, c.height, 24);
    for (size_t n = 0; n < c.source.size(); ++n) {
        // Value n goes to storage row n / width, column n % width, in all three bytes.
        std::fill_n(source.Row(int(n) / c.width) + 3 * (n % c.width), 3, uint8_t(c.source[n]));
    }
    TwDIB target;
    ASSERT_TRUE(TwTool::Resize(&source, &target, c.newWidth, c.newHeight));
    EXPECT_EQ(target.Width(), c.newWidth);
    EXPECT_EQ(target.Height(), c.newHeight);
    EXPECT_EQ(FirstBytes(target), c.expected);
}

// The expected values sample the source at x·width/newWidth, blend neighbours linearly, clamp past
// the last pixel and round to nearest. FourToThree samples 0, 1.33 and 2.67, giving 0, 100 +
// 0.33·100 = 133 and 200 + 0.67·50 = 233. ThreeToFive reaches 2.4 and keeps 30. In the square case
// the middle value is 66.7 + 0.67·(100 − 66.7) = 89.
INSTANTIATE_TEST_SUITE_P(
    Examples, ResizeExamples,
    ::testing::Values(ResizeCase{"TwoToFour", 2, 1, {0, 100}, 4, 1, {0, 50, 100, 100}},
                      ResizeCase{"FourToTwo", 4, 1, {0, 100, 200, 250}, 2, 1, {0, 200}},
                      ResizeCase{"FourToThree", 4, 1, {0, 100, 200, 250}, 3, 1, {0, 133, 233}},
                      ResizeCase{"ThreeToFive", 3, 1, {10, 20, 30}, 5, 1, {10, 16, 22, 28, 30}},
                      ResizeCase{"SquareTwoToThree",
                                 2,
                                 2,
                                 {0, 100, 200, 50},
                                 3,
                                 3,
                                 {0, 67, 100, 133, 89, 67, 200, 100, 50}},
                      ResizeCase{"SameSizeIsACopy", 2, 2, {1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// A resize that fails, for whatever reason, leaves the picture it reads exactly as it was:
// the caller shows that picture and goes on from it.
TEST(Resize, FailuresLeaveTheSourceAlone) {
    TwDIB source;
    MakePattern(&source, 40, 30);
    TwDIB before;
    // An untouched copy to compare the source with after every failing call.
    ASSERT_TRUE(before.CopyFrom(&source));
    TwDIB target;
    // Each failing call, then whether the source still has every byte it had.
    const std::pair<const char*, std::function<bool()>> failing[] = {
        {"no height", [&] { return TwTool::Resize(&source, &target, 4, 0); }},
        {"no width", [&] { return TwTool::Resize(&source, &target, 0, 4); }},
        {"negative width", [&] { return TwTool::Resize(&source, &target, -3, 4); }},
        {"no target", [&] { return TwTool::Resize(&source, nullptr, 4, 4); }},
        // Its own target: a size it refuses must not start by replacing the picture.
        {"onto itself, no height", [&] { return TwTool::Resize(&source, &source, 4, 0); }},
        {"out of memory",
         [&] {
             // The allocation failures last only while noMemory exists, so the checks after this
             // call allocate normally.
             const FailingAllocations noMemory(0);
             return TwTool::Resize(&source, &target, 80, 60);
         }},
        {"out of memory for a copy",
         [&] {
             const FailingAllocations noMemory(0);
             // The same size as the source, so the call fails on the copying path rather than the
             // sampling one.
             return TwTool::Resize(&source, &target, 40, 30);
         }},
        {"abandoned",
         [&] {
             // The cancel flag is set before the call starts, so the resize must give up and
             // report failure.
             const std::atomic<bool> cancel{true};
             return TwTool::Resize(&source, &target, 80, 60, CancelToken(&cancel));
         }},
    };
    // Comparing after each call ties any change to the case that made it.
    for (const auto& [name, call] : failing) {
        EXPECT_FALSE(call()) << name;
        EXPECT_TRUE(SameBlock(source, before)) << name;
    }
    EXPECT_FALSE(TwTool::Resize(nullptr, &target, 4, 4));
    // An empty source has nothing to sample from.
    TwDIB empty;
    EXPECT_FALSE(TwTool::Resize(&empty, &target, 4, 4));
    EXPECT_TRUE(empty.IsEmpty());
    TwDIB zero;
    // A copy of an empty picture is a second empty source; resizing it must fail and leave it as
    // it was.
    zero.CopyFrom(&empty);
    TwDIB zeroBefore;
    zeroBefore.CopyFrom(&zero);
    EXPECT_FALSE(TwTool::Resize(&zero, &target, 4, 4));
    EXPECT_TRUE(SameBlock(zero, zeroBefore));
}

} // namespace
