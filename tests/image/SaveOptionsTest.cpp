// What a save writes with the default options: the same bytes as the encoders wrote before
// their settings became options. The digests below were taken from the encoders with their
// settings written into the code, so a default that drifts (a quality, a subsampling, a
// compression) changes a digest here. The TIFF digests are those of the horizontal
// predictor and strips of about 1 MB, which TIFF results are written with since; the PNG
// digests those of libdeflate's pieces (level 4, level 7 for a redundant piece), which PNG
// results are written with since.
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

struct DigestCase {
    const char* file;
    bool drawing; // a flat picture: the PNG writer deflates it more thoroughly than a photo
    size_t size;
    uint32_t crc;
};

// A picture of few flat areas and thin lines, as a screenshot or a scanned drawing.
void MakeDrawing(TwDIB* image, int width, int height) {
    ASSERT_TRUE(image->Create(width, height, 24));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < width; ++x) {
            const bool line = x % 37 == 0 || y % 23 == 0;
            const uint8_t value = line ? 20 : uint8_t(x < width / 2 ? 230 : 140);
            row[3 * x] = value;
            row[3 * x + 1] = uint8_t(line ? 20 : 200);
            row[3 * x + 2] = value;
        }
    }
}

uint32_t Crc(const std::string& bytes) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

class DefaultSave : public ::testing::TestWithParam<DigestCase> {};

TEST_P(DefaultSave, WritesTheSameBytesAsTheEncodersWithTheirSettingsInTheCode) {
    const DigestCase& c = GetParam();
    TwDIB image;
    if (c.drawing) {
        MakeDrawing(&image, 333, 217);
    } else {
        MakePattern(&image, 301, 203, 7);
    }
    TempDir dir;
    const std::string path = dir.File(c.file);
    ASSERT_TRUE(SaveImageFile(&image, path));
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.size(), c.size) << c.file;
    EXPECT_EQ(Crc(bytes), c.crc) << c.file << std::hex << " crc 0x" << Crc(bytes);
}

INSTANTIATE_TEST_SUITE_P(Formats, DefaultSave,
                         ::testing::Values(DigestCase{"photo.jpg", false, 38532, 0x93da766f},
                                           DigestCase{"drawing.jpg", true, 12063, 0x6b1e378e},
                                           DigestCase{"photo.png", false, 183590, 0xcfb79046},
                                           DigestCase{"drawing.png", true, 846, 0x22976187},
                                           DigestCase{"photo.tif", false, 251252, 0xf08a4743},
                                           DigestCase{"drawing.tif", true, 5954, 0xbf73907b},
                                           DigestCase{"photo.gif", false, 84673, 0xbff4593f},
                                           DigestCase{"drawing.gif", true, 2828, 0x7f4e180f},
                                           DigestCase{"photo.bmp", false, 183566, 0xc17b3f5e}),
                         [](const auto& info) { return TestName(info.param.file); });

// The options reach the encoders: a setting other than the default changes the file, and
// the file still reads back (exactly, where the format is lossless).
TEST(SaveOptions, ReachTheEncoders) {
    TwDIB image;
    MakePattern(&image, 301, 203, 7);
    TempDir dir;
    const auto save = [&](const std::string& name, const SaveOptions& options) {
        EXPECT_TRUE(SaveImageFile(&image, dir.File(name), nullptr, nullptr, options)) << name;
        return ReadFileBytes(dir.File(name));
    };
    const std::string usual = save("usual.jpg", {});
    SaveOptions better;
    better.jpegQuality = 95;
    EXPECT_GT(save("better.jpg", better).size(), usual.size());
    SaveOptions full;
    full.jpegSubsampling = JpegSubsampling::Yuv444;
    EXPECT_GT(save("full.jpg", full).size(), usual.size());

    SaveOptions plain;
    plain.tiffCompression = TiffCompression::None;
    const std::string plainTiff = save("plain.tif", plain);
    // Uncompressed: the rows whole (the pattern is noise, so LZW makes it larger instead).
    EXPECT_NE(plainTiff, save("usual.tif", {}));
    EXPECT_GE(plainTiff.size(), size_t(301) * 203 * 3);
    EXPECT_LT(plainTiff.size(), size_t(301) * 203 * 3 + 1024);
    TwDIB back;
    ASSERT_TRUE(LoadImageFile(dir.File("plain.tif"), &back));
    EXPECT_TRUE(SameBlock(back, image));

    TwDIB drawing;
    MakeDrawing(&drawing, 333, 217);
    ASSERT_TRUE(SaveImageFile(&drawing, dir.File("usual.png")));
    SaveOptions fast;
    fast.pngCompressionLevel = 1;
    ASSERT_TRUE(SaveImageFile(&drawing, dir.File("fast.png"), nullptr, nullptr, fast));
    EXPECT_NE(ReadFileBytes(dir.File("fast.png")), ReadFileBytes(dir.File("usual.png")));
    ASSERT_TRUE(LoadImageFile(dir.File("fast.png"), &back));
    EXPECT_TRUE(SameBlock(back, drawing));
}

} // namespace
