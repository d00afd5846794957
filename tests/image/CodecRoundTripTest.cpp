/*
 * Saves a 61x37 picture in each format, loads it back and checks its size, its bit depth and its
 * pixels: lossless formats must match exactly and lossy ones within a set difference. The other
 * tests cover a GIF with few colours, a 1x1 JPEG, a file whose name and content disagree, the BMP
 * byte layout, and the refusal to save empty images.
 */
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <gtest/gtest.h>

namespace {

// A smooth picture, as photographs are, so lossy formats stay close.
void MakeGradient(TwDIB* image, int width, int height) {
    image->Create(width, height, 24);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image->Row(row) + 3 * x;
            // The max(1, ...) keeps a 1-pixel width or height from dividing by zero; for width 61,
            // x = 60 gives 60 * 255 / 60 = 255.
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(row * 255 / std::max(1, height - 1));
            // The bottom-right pixel of a 61x37 picture gives (60 + 36) * 127 / 96 = 127, so this
            // channel spans 0 to 127.
            p[2] = uint8_t((x + row) * 127 / std::max(1, width + height - 2));
        }
    }
}

struct RoundTripCase {
    const char* name;  // file name in the temporary folder
    int maxDifference; // 0: identical pixels
    bool gradient;     // a smooth picture instead of noise
};

class CodecRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// A width of 61 makes 183 bytes per row, so each row is padded to 184, a multiple of four.
TEST_P(CodecRoundTrip, SavesAndLoadsTheSamePicture) {
    const RoundTripCase c = GetParam();
    TempDir dir;
    // Odd width: rows carry padding bytes.
    TwDIB original;
    if (c.gradient) {
        MakeGradient(&original, 61, 37);
    } else {
        MakePattern(&original, 61, 37);
    }
    const std::string path = dir.File(c.name);
    ASSERT_TRUE(SaveImageFile(&original, path));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(path, &loaded));
    ASSERT_EQ(loaded.Width(), 61);
    ASSERT_EQ(loaded.Height(), 37);
    ASSERT_EQ(loaded.BitCount(), 24);
    // The loaded image carries no resolution: the pixels-per-metre field is 0 in every format.
    EXPECT_EQ(loaded.Header()->biXPelsPerMeter, 0);
    if (c.maxDifference == 0) {
        EXPECT_TRUE(SameBlock(original, loaded));
    } else {
        EXPECT_LE(MaxDifference(original, loaded), c.maxDifference);
    }
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(ListFolder(dir.Path()), c.name);
}

// Each test name is prefixed with its index, which keeps the names distinct. The non-ASCII names
// check paths in other scripts, and the lossy formats are given a smooth picture with differences
// of up to 16 for JPEG and 24 for GIF.
INSTANTIATE_TEST_SUITE_P(
    Formats, CodecRoundTrip,
    ::testing::Values(RoundTripCase{"noise.bmp", 0, false}, RoundTripCase{"noise.png", 0, false},
                      RoundTripCase{"noise.tif", 0, false}, RoundTripCase{"noise.TIFF", 0, false},
                      RoundTripCase{"smooth.jpg", 16, true},
                      RoundTripCase{"Smooth Photo.JPEG", 16, true},
                      RoundTripCase{"smooth.gif", 24, true},
                      RoundTripCase{"ünïcødé name.Png", 0, false},
                      RoundTripCase{"фото 1.BMP", 0, false}),
    [](const auto& info) { return std::to_string(info.index) + "_" + TestName(info.param.name); });

// Ten grey levels fit a GIF palette, so this GIF round trip must be exact.
TEST(CodecRoundTrip, GifKeepsAFewColoursExactly) {
    TempDir dir;
    TwDIB original;
    MakeGrey(&original, 5, 2, {0, 10, 20, 30, 40, 50, 60, 70, 80, 255});
    ASSERT_TRUE(SaveImageFile(&original, dir.File("few.gif")));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(dir.File("few.gif"), &loaded));
    EXPECT_TRUE(SameBlock(original, loaded));
}

TEST(CodecRoundTrip, JpegOfTwentyFourBitsKeepsItsSize) {
    TempDir dir;
    TwDIB original;
    MakePattern(&original, 1, 1);
    ASSERT_TRUE(SaveImageFile(&original, dir.File("tiny.jpg")));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(dir.File("tiny.jpg"), &loaded));
    EXPECT_EQ(loaded.Width(), 1);
    EXPECT_EQ(loaded.Height(), 1);
}

// PNG bytes saved under a .jpg name still load, so the decoder is chosen from the bytes.
TEST(CodecRoundTrip, ContentDecidesTheDecoderNotTheName) {
    TempDir dir;
    TwDIB original;
    MakePattern(&original, 9, 4);
    ASSERT_TRUE(SaveImageFile(&original, dir.File("real.png")));
    WriteFileBytes(dir.File("misnamed.jpg"), ReadFileBytes(dir.File("real.png")));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(dir.File("misnamed.jpg"), &loaded));
    EXPECT_TRUE(SameBlock(original, loaded));
}

TEST(CodecRoundTrip, BmpFileIsFileHeaderFollowedByTheBlock) {
    TempDir dir;
    TwDIB original;
    MakePattern(&original, 3, 2);
    ASSERT_TRUE(SaveImageFile(&original, dir.File("a.bmp")));
    const std::string bytes = ReadFileBytes(dir.File("a.bmp"));
    // A BMP file is the 14-byte file header followed by the block unchanged; the pixel offset 54
    // is 14 plus the 40-byte info header.
    ASSERT_EQ(bytes.size(), 14 + original.BlockSize());
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(uint8_t(bytes[10]), 54); // pixel data right after the 40-byte header
    EXPECT_EQ(bytes.substr(14),
              std::string(reinterpret_cast<const char*>(original.Block()), original.BlockSize()));
}

// An image with no pixels, a null pointer and a copy of the empty image (which CopyFrom accepts)
// are all refused, and no file is created.
TEST(CodecRoundTrip, SavingRefusesEmptyAndSizelessImages) {
    TempDir dir;
    TwDIB empty;
    EXPECT_FALSE(SaveImageFile(&empty, dir.File("e.png")));
    EXPECT_FALSE(SaveImageFile(nullptr, dir.File("e.png")));
    TwDIB zero;
    ASSERT_TRUE(zero.CopyFrom(&empty));
    EXPECT_FALSE(SaveImageFile(&zero, dir.File("e.png")));
    EXPECT_EQ(ListFolder(dir.Path()), "");
}

} // namespace
