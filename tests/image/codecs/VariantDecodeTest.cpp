// Valid file variants the usual decoders refuse or read wrong, each made here byte by byte
// or through libtiff from known values, loaded, and compared with the pixels those values
// mean: floating-point TIFFs (clamped to 0..1, then round(v x 255)), OS/2 BMPs with a short
// three-byte colour table, OS/2 2.x RLE24, and CMYK TIFFs whose alpha makes them
// transparent (composited over black, as every picture with transparency is).
#include "TempDir.h"
#include "TestImages.h"
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <tiffio.h>
#include <vector>

namespace {

// The TIFF a test writes: its samples given row by row from the top, pixel by pixel,
// as 8-bit values or 32-bit floats.
struct TiffFixture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t samples = 3;
    uint16_t extra = 0; // EXTRASAMPLE_* of the one extra sample, when samples say there is one
    bool floats = false;
    bool separate = false;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t compression = COMPRESSION_NONE;
    std::vector<float> floatSamples;
    std::vector<uint8_t> byteSamples;
};

std::string WriteTiff(const TempDir& dir, const TiffFixture& s) {
    const std::string path = dir.File("fixture.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, s.floats ? 32 : 8);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, s.floats ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 s.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, s.orientation);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, s.compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    if (s.extra != 0) {
        const uint16_t extra[] = {s.extra};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const size_t bytes = s.floats ? 4 : 1;
    const auto sample = [&](uint32_t x, uint32_t y, uint16_t i, uint8_t* to) {
        const size_t at = (size_t(y) * s.width + x) * s.samples + i;
        std::memcpy(to,
                    s.floats ? static_cast<const void*>(&s.floatSamples[at])
                             : static_cast<const void*>(&s.byteSamples[at]),
                    bytes);
    };
    const int planes = s.separate ? s.samples : 1;
    for (int plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < s.height; ++y) {
            std::vector<uint8_t> line(s.width * (s.separate ? 1 : s.samples) * bytes);
            for (uint32_t x = 0; x < s.width; ++x) {
                if (s.separate) {
                    sample(x, y, uint16_t(plane), line.data() + x * bytes);
                } else {
                    for (uint16_t i = 0; i < s.samples; ++i) {
                        sample(x, y, i, line.data() + (x * s.samples + i) * bytes);
                    }
                }
            }
            EXPECT_GE(TIFFWriteScanline(tif, line.data(), y, uint16_t(plane)), 0);
        }
    }
    TIFFClose(tif);
    return path;
}

void Put16(std::string* s, size_t at, uint32_t v) {
    (*s)[at] = char(v & 0xFF);
    (*s)[at + 1] = char(v >> 8);
}
void Put32(std::string* s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// An OS/2 1.x BMP: 14-byte file header, 12-byte core header, a table of `table` three-byte
// entries (blue, green, red), then the 8-bit rows, bottom row first.
std::string Os2v1Bmp(int width, int height, const std::vector<uint8_t>& table,
                     const std::vector<uint8_t>& rowsBottomFirst) {
    std::string bmp(26, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    const uint32_t offset = uint32_t(26 + table.size());
    Put32(&bmp, 10, offset);
    Put32(&bmp, 14, 12);
    Put16(&bmp, 18, uint32_t(width));
    Put16(&bmp, 20, uint32_t(height));
    Put16(&bmp, 22, 1);
    Put16(&bmp, 24, 8);
    bmp.append(table.begin(), table.end());
    bmp.append(rowsBottomFirst.begin(), rowsBottomFirst.end());
    Put32(&bmp, 2, uint32_t(bmp.size()));
    return bmp;
}

// An OS/2 2.x BMP (64-byte header) holding RLE24 codes.
std::string Os2v2Rle24(int width, int height, const std::vector<uint8_t>& codes) {
    std::string bmp(14 + 64, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(&bmp, 10, 14 + 64);
    Put32(&bmp, 14, 64);
    Put32(&bmp, 18, uint32_t(width));
    Put32(&bmp, 22, uint32_t(height));
    Put16(&bmp, 26, 1);
    Put16(&bmp, 28, 24);
    Put32(&bmp, 30, 4);
    Put32(&bmp, 34, uint32_t(codes.size()));
    bmp.append(codes.begin(), codes.end());
    Put32(&bmp, 2, uint32_t(bmp.size()));
    return bmp;
}

struct VariantCase {
    const char* name;
    std::function<std::string(const TempDir&)> make; // the fixture's path
    int width;
    int height;
    std::vector<Bgr> screen; // expected, row by row from the top
    int tolerance;
};

void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

class Variant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(Variant, ReadsAsItsValuesMean) {
    const VariantCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);
    TwDIB image;
    FailureReason reason;
    ASSERT_TRUE(LoadImageFile(path, &image, nullptr, &reason)) << reason.Text();
    ASSERT_EQ(image.Width(), c.width);
    ASSERT_EQ(image.Height(), c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const Bgr got = PixelAt(image, x, c.height - 1 - y);
            const Bgr want = c.screen[size_t(y) * c.width + x];
            EXPECT_LE(std::abs(got.b - want.b), c.tolerance) << x << "," << y;
            EXPECT_LE(std::abs(got.g - want.g), c.tolerance) << x << "," << y;
            EXPECT_LE(std::abs(got.r - want.r), c.tolerance) << x << "," << y;
        }
    }
}

const float kNan = std::numeric_limits<float>::quiet_NaN();

TiffFixture FloatRgb(bool separate, uint16_t orientation, uint16_t compression) {
    TiffFixture s;
    s.width = 3;
    s.height = 2;
    s.floats = true;
    s.separate = separate;
    s.orientation = orientation;
    s.compression = compression;
    // 0.5 -> 127.5 rounds to 128; 0.9f -> 229.49.. to 229; 1.7 and -0.2 clamp; NaN is black.
    s.floatSamples = {0.0f, 0.5f, 1.0f,  1.7f,  -0.2f, 0.25f, 0.1f, 0.2f, 0.3f,
                      kNan, 0.9f, 0.75f, 0.02f, 0.98f, 0.5f,  1.0f, 1.0f, 1.0f};
    return s;
}

// FloatRgb's pixels as stored, from the top.
const std::vector<Bgr> kFloatRgbStored = {{255, 128, 0}, {64, 0, 255},  {77, 51, 26},
                                          {191, 229, 0}, {128, 250, 5}, {255, 255, 255}};

TiffFixture CmykAlpha(uint16_t extra) {
    TiffFixture s;
    s.width = 2;
    s.height = 2;
    s.photometric = PHOTOMETRIC_SEPARATED;
    s.samples = 5;
    s.extra = extra;
    // Magenta ink half covered, cyan + half black fully covered, anything fully
    // transparent, and no ink at all at a fifth.
    const bool associated = extra == EXTRASAMPLE_ASSOCALPHA;
    const uint8_t m = associated ? 128 : 255;
    s.byteSamples = {0, m, 0, 0, 128, 255, 0, 0, 128, 255, 200, 100, 50, 25, 0, 0, 0, 0, 0, 51};
    return s;
}

// What CmykAlpha's pixels are over black: magenta 255,0,255 x 128/255; cyan with black
// (0, 127, 127); nothing; white x 51/255.
const std::vector<Bgr> kCmykAlphaOverBlack = {
    {128, 0, 128}, {127, 127, 0}, {0, 0, 0}, {51, 51, 51}};

INSTANTIATE_TEST_SUITE_P(
    Files, Variant,
    ::testing::Values(
        VariantCase{
            "FloatRgb",
            [](const TempDir& d) { return WriteTiff(d, FloatRgb(false, 1, COMPRESSION_NONE)); }, 3,
            2, kFloatRgbStored, 0},
        VariantCase{"FloatRgbDeflatedInPlanesTurnedHalfRound",
                    [](const TempDir& d) {
                        return WriteTiff(
                            d, FloatRgb(true, ORIENTATION_BOTRIGHT, COMPRESSION_ADOBE_DEFLATE));
                    },
                    3,
                    2,
                    {kFloatRgbStored[5], kFloatRgbStored[4], kFloatRgbStored[3], kFloatRgbStored[2],
                     kFloatRgbStored[1], kFloatRgbStored[0]},
                    0},
        VariantCase{"FloatGreyWithUnassociatedAlpha",
                    [](const TempDir& d) {
                        TiffFixture s;
                        s.width = 2;
                        s.height = 1;
                        s.photometric = PHOTOMETRIC_MINISBLACK;
                        s.samples = 2;
                        s.extra = EXTRASAMPLE_UNASSALPHA;
                        s.floats = true;
                        s.floatSamples = {0.6f, 1.0f, 1.0f, 0.5f};
                        return WriteTiff(d, s);
                    },
                    2,
                    1,
                    {{153, 153, 153}, {128, 128, 128}},
                    0},
        VariantCase{"FloatGrey",
                    [](const TempDir& d) {
                        TiffFixture s;
                        s.width = 4;
                        s.height = 1;
                        s.photometric = PHOTOMETRIC_MINISBLACK;
                        s.samples = 1;
                        s.floats = true;
                        s.floatSamples = {0.0f, 0.333f, 2.0f, -1.0f};
                        return WriteTiff(d, s);
                    },
                    4,
                    1,
                    {{0, 0, 0}, {85, 85, 85}, {255, 255, 255}, {0, 0, 0}},
                    0},
        VariantCase{
            "CmykUnassociatedAlpha",
            [](const TempDir& d) { return WriteTiff(d, CmykAlpha(EXTRASAMPLE_UNASSALPHA)); }, 2, 2,
            kCmykAlphaOverBlack, 1},
        VariantCase{
            "CmykAssociatedAlpha",
            [](const TempDir& d) { return WriteTiff(d, CmykAlpha(EXTRASAMPLE_ASSOCALPHA)); }, 2, 2,
            kCmykAlphaOverBlack, 1},
        VariantCase{"CmykAlphaInPlanes",
                    [](const TempDir& d) {
                        TiffFixture s = CmykAlpha(EXTRASAMPLE_UNASSALPHA);
                        s.separate = true;
                        return WriteTiff(d, s);
                    },
                    2, 2, kCmykAlphaOverBlack, 1},
        VariantCase{
            "Os2v1ShortTable",
            [](const TempDir& d) {
                // Three colours where an 8-bit table would have 256; rows of 3
                // pixels padded to 4 bytes.
                const std::string bmp =
                    Os2v1Bmp(3, 2, {10, 20, 30, 200, 100, 0, 0, 0, 255}, {2, 1, 0, 0, 0, 0, 2, 0});
                WriteFileBytes(d.File("short.bmp"), bmp);
                return d.File("short.bmp");
            },
            3,
            2,
            {{10, 20, 30}, {10, 20, 30}, {0, 0, 255}, {0, 0, 255}, {200, 100, 0}, {10, 20, 30}},
            0},
        VariantCase{"Os2v2Rle24",
                    [](const TempDir& d) {
                        const std::vector<uint8_t> codes = {
                            // bottom row: a run of 2, then 3 pixels one by one (9 bytes and
                            // a pad byte), end of line
                            2, 1, 2, 3, 0, 3, 10, 11, 12, 20, 21, 22, 30, 31, 32, 0, 0, 0,
                            // middle row: a move of 1 right and 1 up, into the top row
                            0, 2, 1, 1,
                            // top row from column 1: a run of 5 (one past the edge, dropped)
                            5, 9, 8, 7, 0, 1};
                        WriteFileBytes(d.File("rle24.bmp"), Os2v2Rle24(5, 3, codes));
                        return d.File("rle24.bmp");
                    },
                    5,
                    3,
                    {{0, 0, 0},
                     {9, 8, 7},
                     {9, 8, 7},
                     {9, 8, 7},
                     {9, 8, 7},
                     {0, 0, 0},
                     {0, 0, 0},
                     {0, 0, 0},
                     {0, 0, 0},
                     {0, 0, 0},
                     {1, 2, 3},
                     {1, 2, 3},
                     {10, 11, 12},
                     {20, 21, 22},
                     {30, 31, 32}},
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// The new paths stay behind the pixel limit: a float TIFF past it is refused as too large
// before anything is allocated for it.
TEST(Variant, FloatTiffPastThePixelLimitIsTooLarge) {
    TempDir dir;
    TiffFixture s = FloatRgb(false, 1, COMPRESSION_NONE);
    const std::string path = WriteTiff(dir, s);
    const uint64_t before = DecodeLimits::MaxPixels();
    DecodeLimits::SetMaxPixels(5);
    TwDIB image;
    FailureReason reason;
    const bool loaded = LoadImageFile(path, &image, nullptr, &reason);
    DecodeLimits::SetMaxPixels(before);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(reason.kind, FileFailure::TooLarge);
}

} // namespace
