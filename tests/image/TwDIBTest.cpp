/*
 * Checks how TwDIB lays out its one memory block: for each requested depth in the table, Create
 * picks a bit count and builds a 40-byte header, a colour table and rows padded to four bytes, all
 * zero after the header. The table fixes the expected header fields, stride and sizes for each
 * depth. The plain tests cover an empty image, CopyFrom with an empty, a null and a real source,
 * and Create refusing sizes that cannot fit before it allocates anything.
 */
#include "image/TwDIB.h"

#include "TestImages.h"

#include <gtest/gtest.h>

namespace {

// One row of the depth table: what Create is asked for, the bit count and stride it should choose,
// the colour table size in bytes, and the expected biClrUsed.
struct CreateCase {
    int width;
    int height;
    int requestedDepth;
    int bitCount;
    int stride;
    int colorTable;
    uint32_t clrUsed;
};

class TwDIBCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(TwDIBCreate, BuildsHeaderStrideAndBlock) {
    const CreateCase c = GetParam();
    TwDIB image;
    ASSERT_TRUE(image.Create(c.width, c.height, uint16_t(c.requestedDepth)));
    const BitmapInfoHeader* h = image.Header();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biWidth, c.width);
    EXPECT_EQ(h->biHeight, c.height);
    EXPECT_EQ(h->biPlanes, 1);
    EXPECT_EQ(h->biBitCount, c.bitCount);
    EXPECT_EQ(h->biCompression, 0u);
    EXPECT_EQ(h->biXPelsPerMeter, 0);
    EXPECT_EQ(h->biYPelsPerMeter, 0);
    EXPECT_EQ(h->biClrUsed, c.clrUsed);
    // The stride is the row's bits rounded up to whole four-byte words: 3 pixels at 24 bits are 9
    // bytes padded to 12, and 33 pixels at 1 bit are 5 bytes padded to 8.
    EXPECT_EQ(image.RowStride(), c.stride);
    EXPECT_EQ(image.ColorTableSize(), c.colorTable);
    EXPECT_EQ(h->biSizeImage, uint32_t(c.stride * c.height));
    EXPECT_EQ(image.BlockSize(), size_t(40 + c.colorTable + c.stride * c.height));
    EXPECT_EQ(image.Bits(), image.Block() + 40 + c.colorTable);
    // Everything after the header is zero: colour table, pixels and padding.
    for (size_t i = 40; i < image.BlockSize(); ++i) {
        ASSERT_EQ(image.Block()[i], 0) << "byte " << i;
    }
}

// The colour tables take four bytes per entry: 256 entries at 8 bits (1024 bytes), 16 at 4 bits
// (64) and 2 at 1 bit (8), where biClrUsed stays 0.
INSTANTIATE_TEST_SUITE_P(
    DepthTable, TwDIBCreate,
    ::testing::Values(CreateCase{1, 1, 24, 24, 4, 0, 0},  // 44-byte block
                      CreateCase{3, 2, 24, 24, 12, 0, 0}, // 9 data bytes + 3 padding
                      CreateCase{4, 1, 24, 24, 12, 0, 0}, // no padding
                      CreateCase{5, 3, 32, 24, 16, 0, 0}, // 32 bits become 24
                      CreateCase{5, 3, 16, 24, 16, 0, 0}, // 16 bits become 24
                      CreateCase{9, 2, 8, 8, 12, 1024, 256}, CreateCase{9, 2, 5, 8, 12, 1024, 256},
                      CreateCase{9, 2, 4, 4, 8, 64, 16}, CreateCase{9, 2, 2, 4, 8, 64, 16},
                      CreateCase{33, 2, 1, 1, 8, 8, 0},
                      CreateCase{3, 1, 0, 1, 4, 8, 0}, // 0 bits become 1
                      CreateCase{0, 0, 24, 24, 0, 0, 0}),
    [](const auto& info) {
        return TestName(std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                        "_depth" + std::to_string(info.param.requestedDepth));
    });

TEST(TwDIB, EmptyImageReportsZeroes) {
    TwDIB image;
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.BitCount(), 0);
    EXPECT_EQ(image.Bits(), nullptr);
    EXPECT_EQ(image.Header(), nullptr);
    EXPECT_EQ(image.RowStride(), 0);
    image.Free(); // freeing an empty image does nothing
    EXPECT_TRUE(image.IsEmpty());
}

// Copying an empty image gives a 0x0 image at 1 bit with its two-entry table, so 40 + 8 = 48
// bytes, and the copy is no longer IsEmpty.
TEST(TwDIB, CopyFromEmptyGivesZeroByZeroOneBitImage) {
    TwDIB empty;
    TwDIB copy;
    MakeGrey(&copy, 2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(copy.CopyFrom(&empty));
    EXPECT_FALSE(copy.IsEmpty());
    EXPECT_EQ(copy.Width(), 0);
    EXPECT_EQ(copy.Height(), 0);
    EXPECT_EQ(copy.BitCount(), 1);
    EXPECT_EQ(copy.ColorTableSize(), 8);
    EXPECT_EQ(copy.BlockSize(), 48u);
}

// A null source is refused before the target is touched, so its bytes 7 and 9 are still there.
TEST(TwDIB, CopyFromNullLeavesTargetUnchanged) {
    TwDIB image;
    MakeGrey(&image, 2, 1, {7, 9});
    EXPECT_FALSE(image.CopyFrom(nullptr));
    EXPECT_EQ(FirstBytes(image), (std::vector<int>{7, 9}));
}

// Changing one source byte after the copy must not change the copy, which shows the two do not
// share a block.
TEST(TwDIB, CopyIsIndependentAndIdentical) {
    TwDIB source;
    MakePattern(&source, 7, 5);
    TwDIB copy;
    ASSERT_TRUE(copy.CopyFrom(&source));
    EXPECT_TRUE(SameBlock(source, copy));
    source.Row(0)[0] ^= 0xFF;
    EXPECT_FALSE(SameBlock(source, copy));
}

TEST(TwDIB, RefusesSizesThatDoNotFitBeforeAllocating) {
    TwDIB image;
    MakeGrey(&image, 1, 1, {5});
    // 60000 x 60000 x 3 bytes is more than a 32-bit size can hold.
    EXPECT_FALSE(image.Create(60000, 60000, 24));
    EXPECT_TRUE(image.IsEmpty()); // the old picture is gone, as after any failed Create
    EXPECT_FALSE(image.Create(-1, 5, 24));
    EXPECT_FALSE(image.Create(5, -1, 24));
    // At 0x7FFFFFFF pixels of three bytes each, a single row is already too large for 32 bits.
    EXPECT_FALSE(image.Create(0x7FFFFFFF, 1, 24));
    EXPECT_TRUE(image.IsEmpty());
}

TEST(TwDIB, LargestBlockThatFitsIsAccepted) {
    TwDIB image;
    // 1 bit per pixel keeps this allocation small while the stride arithmetic is stressed.
    ASSERT_TRUE(image.Create(0x7FFFFFFF, 0, 1));
    // 0x7FFFFFFF one-bit pixels round up to 2^31 bits, which is 0x10000000 bytes, and a height of
    // 0 leaves only the header and the colour table to allocate.
    EXPECT_EQ(image.RowStride(), 0x10000000);
}

} // namespace
