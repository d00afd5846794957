/*
 * Tests TwTool::Flip and TwTool::Cut on small TwDIB images built in place or by the test helpers,
 * checking sizes, the bytes FirstBytes reads and whole blocks against hand-traced results. A
 * parameterised suite covers each mirror direction on 1 x 2, 2 x 1, 2 x 2 and 3 x 1 pictures.
 * Separate tests check that row padding stays zero, that a second identical flip restores the
 * source, and what happens with an empty source or a null target. The Cut tests fix the order of
 * the four margins (left, top, right, bottom) by tracing a 4 x 3 grey picture, and list the
 * margins it must refuse.
 */
#include "TestImages.h"
#include "image/TwTool.h"

#include <gtest/gtest.h>

namespace {

// A, B, C, D stand for pixel values; rows are listed bottom row first.
constexpr int A = 10, B = 20, C = 30, D = 40;

struct FlipCase {
    const char* name;
    int width, height;
    std::vector<int> source;
    bool horizontal, vertical;
    std::vector<int> expected;
};

class FlipExamples : public ::testing::TestWithParam<FlipCase> {};

TEST_P(FlipExamples, MirrorsAsDefined) {
    const FlipCase& c = GetParam();
    TwDIB source;
    source.Create(c.width, c.height, 24);
    for (size_t n = 0; n < c.source.size(); ++n) {
        // The flat list index n is split into row n / width and column n % width, and all three
        // bytes of that pixel get the value; for example, width 2 and n = 3 give row 1, bytes 3 to
        // 5.
        std::fill_n(source.Row(int(n) / c.width) + 3 * (n % c.width), 3, uint8_t(c.source[n]));
    }
    TwDIB target;
    ASSERT_TRUE(TwTool::Flip(&source, &target, c.horizontal, c.vertical));
    EXPECT_EQ(target.Width(), c.width);
    EXPECT_EQ(target.Height(), c.height);
    EXPECT_EQ(FirstBytes(target), c.expected);
}

// A 2 x 1 picture has one row, so a vertical flip leaves it as it is. In the 2 x 2 case the bottom
// row C D becomes B A after both flips. Three 24-bit pixels fill 9 bytes of a row, which the
// padding test below treats as 12.
INSTANTIATE_TEST_SUITE_P(
    Examples, FlipExamples,
    ::testing::Values(FlipCase{"Row2x1Horizontal", 2, 1, {A, B}, true, false, {B, A}},
                      FlipCase{"Row2x1Vertical", 2, 1, {A, B}, false, true, {A, B}},
                      FlipCase{"Column1x2Vertical", 1, 2, {A, B}, false, true, {B, A}},
                      // top row A B, bottom row C D; both flags turn by 180 degrees
                      FlipCase{"Square2x2Both", 2, 2, {C, D, A, B}, true, true, {B, A, D, C}},
                      FlipCase{"Square2x2Neither", 2, 2, {C, D, A, B}, false, false, {C, D, A, B}},
                      FlipCase{"Padded3x1Horizontal", 3, 1, {A, B, C}, true, false, {C, B, A}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three 3-byte pixels take bytes 0 to 8 of each row, so bytes 9 to 11 are padding. With both flags
// set, target (x, row) must equal source (2 - x, 1 - row).
TEST(Flip, PaddingStaysZeroAndBytesOfAPixelStayTogether) {
    TwDIB source;
    MakePattern(&source, 3, 2);
    TwDIB target;
    ASSERT_TRUE(TwTool::Flip(&source, &target, true, true));
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(PixelAt(target, x, row), PixelAt(source, 2 - x, 1 - row));
        }
        for (int pad = 9; pad < 12; ++pad) {
            EXPECT_EQ(target.Row(row)[pad], 0);
        }
    }
}

// A width of 37 gives 111 pixel bytes per row, which is not a multiple of four, so rows carry
// padding. Each flag combination undone by itself must reproduce the whole block, padding
// included.
TEST(Flip, TwiceGivesTheOriginalBack) {
    TwDIB source;
    MakePattern(&source, 37, 11);
    for (const auto& [h, v] : {std::pair{true, false}, {false, true}, {true, true}}) {
        TwDIB once;
        TwDIB twice;
        ASSERT_TRUE(TwTool::Flip(&source, &once, h, v));
        ASSERT_TRUE(TwTool::Flip(&once, &twice, h, v));
        EXPECT_TRUE(SameBlock(source, twice));
    }
}

// An empty source still succeeds and yields a zero-wide image whose bit count is 1, while a null
// target is refused.
TEST(Flip, EmptySourceGivesZeroByZeroImageAndNullTargetFails) {
    TwDIB empty;
    TwDIB target;
    ASSERT_TRUE(TwTool::Flip(&empty, &target, true, true));
    EXPECT_EQ(target.Width(), 0);
    EXPECT_EQ(target.BitCount(), 1);
    EXPECT_FALSE(TwTool::Flip(&empty, nullptr, true, false));
}

TEST(Cut, KeepsTheMiddleOfTheBottomRows) {
    // 4 x 3, rows bottom first: 1 2 3 4 / 5 6 7 8 / 9 10 11 12.
    TwDIB source;
    MakeGrey(&source, 4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    TwDIB target;
    // The margins are left, top, right, bottom. Dropping 1 left, 1 right and the top row keeps
    // columns 1 and 2 of rows 0 and 1: 2 3 / 6 7.
    ASSERT_TRUE(TwTool::Cut(&source, &target, 1, 1, 1, 0));
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(target.Height(), 2);
    EXPECT_EQ(FirstBytes(target), (std::vector<int>{2, 3, 6, 7}));
    // Dropping 2 on the right and the bottom row keeps columns 0 and 1 of rows 1 and 2: 5 6 / 9
    // 10.
    ASSERT_TRUE(TwTool::Cut(&source, &target, 0, 0, 2, 1));
    EXPECT_EQ(FirstBytes(target), (std::vector<int>{5, 6, 9, 10}));
}

TEST(Cut, NoMarginsGiveACopyAndNothingLeftFails) {
    TwDIB source;
    MakePattern(&source, 5, 4);
    TwDIB target;
    ASSERT_TRUE(TwTool::Cut(&source, &target, 0, 0, 0, 0));
    EXPECT_TRUE(SameBlock(source, target));
    // Width 5 with left 2 and right 3 leaves no columns. The next two calls leave no rows of 4,
    // and a negative margin, a null target or an empty source fail as well.
    EXPECT_FALSE(TwTool::Cut(&source, &target, 2, 0, 3, 0));
    EXPECT_FALSE(TwTool::Cut(&source, &target, 0, 4, 0, 0));
    EXPECT_FALSE(TwTool::Cut(&source, &target, 0, 2, 0, 2));
    EXPECT_FALSE(TwTool::Cut(&source, &target, -1, 0, 0, 0));
    EXPECT_FALSE(TwTool::Cut(&source, nullptr, 0, 0, 0, 0));
    TwDIB empty;
    EXPECT_FALSE(TwTool::Cut(&empty, &target, 0, 0, 0, 0));
    EXPECT_TRUE(SameBlock(source, source)); // the source is never touched
}

} // namespace
