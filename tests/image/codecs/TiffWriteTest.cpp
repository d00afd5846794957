// TIFF results of a photograph: written with the horizontal predictor wherever the
// compression is LZW or Deflate, no larger than libtiff's own LZW + predictor file of the
// same pixels, and read back by libtiff (not by our decoder) pixel for pixel.
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <tiffio.h>
#include <vector>

namespace {

// A photograph's traits: smooth shading with fine grain, no two neighbours quite equal.
void MakePhotoLike(TwDIB* image, int width, int height) {
    ASSERT_TRUE(image->Create(width, height, 24));
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->Row(y);
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 29) - 4; // -4 .. 3
            const double shade = 0.5 + 0.5 * std::sin(x * 0.031) * std::cos(y * 0.047);
            for (int c = 0; c < 3; ++c) {
                const int v = int(40 + 170 * shade + 20 * c + grain);
                row[3 * x + c] = uint8_t(std::clamp(v, 0, 255));
            }
        }
    }
}

struct TiffReadBack {
    uint16_t compression = 0;
    uint16_t predictor = 0;
    TwDIB pixels;
};

// Reads a TIFF through libtiff into a bottom-up 24-bit picture.
bool ReadWithLibtiff(const std::string& path, TiffReadBack* out) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) {
        return false;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &out->compression);
    // The predictor is a tag of the LZW and Deflate codecs alone.
    if (out->compression != COMPRESSION_NONE) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &out->predictor);
    }
    std::vector<uint32_t> raster(size_t(width) * height);
    const bool read =
        TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_BOTLEFT, 0) != 0;
    TIFFClose(tif);
    if (!read || !out->pixels.Create(int(width), int(height), 24)) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* bgr = out->pixels.Row(int(y));
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = raster[size_t(y) * width + x];
            bgr[3 * x] = uint8_t(TIFFGetB(p));
            bgr[3 * x + 1] = uint8_t(TIFFGetG(p));
            bgr[3 * x + 2] = uint8_t(TIFFGetR(p));
        }
    }
    return true;
}

// libtiff's own LZW file with the horizontal predictor, the size a result must not pass.
uint64_t ReferenceSize(const TwDIB& image, const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    const uint32_t width = uint32_t(image.Width());
    const uint32_t height = uint32_t(image.Height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 128); // as vips writes them
    std::vector<uint8_t> rgb(size_t(width) * 3);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* bgr = image.Row(int(height - 1 - y));
        for (uint32_t x = 0; x < width; ++x) {
            rgb[3 * x] = bgr[3 * x + 2];
            rgb[3 * x + 1] = bgr[3 * x + 1];
            rgb[3 * x + 2] = bgr[3 * x];
        }
        TIFFWriteScanline(tif, rgb.data(), y, 0);
    }
    TIFFClose(tif);
    return ReadFileBytes(path).size();
}

struct CompressionCase {
    const char* name;
    TiffCompression compression;
    uint16_t tag;
    uint16_t predictor;
};

class TiffResult : public ::testing::TestWithParam<CompressionCase> {};

TEST_P(TiffResult, OfAPhotoIsSmallAndReadsBackExactly) {
    const CompressionCase& c = GetParam();
    TwDIB photo;
    MakePhotoLike(&photo, 640, 427);
    TempDir dir;
    SaveOptions options;
    options.tiffCompression = c.compression;
    const std::string path = dir.File("result.tif");
    ASSERT_TRUE(SaveImageFile(&photo, path, nullptr, nullptr, options));

    TiffReadBack back;
    ASSERT_TRUE(ReadWithLibtiff(path, &back));
    EXPECT_EQ(back.compression, c.tag);
    EXPECT_EQ(back.predictor, c.predictor);
    EXPECT_EQ(MaxDifference(back.pixels, photo), 0);

    const uint64_t size = ReadFileBytes(path).size();
    const uint64_t raw = uint64_t(photo.Width()) * photo.Height() * 3;
    if (c.compression != TiffCompression::None) {
        EXPECT_LT(size, raw);
        // A little room for the strips' layout and the tags; none for a missing predictor
        // (about twice the reference here) or for strips of a row each (6 % more).
        EXPECT_LE(size, ReferenceSize(photo, dir.File("reference.tif")) * 101 / 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Compressions, TiffResult,
    ::testing::Values(CompressionCase{"Lzw", TiffCompression::Lzw, COMPRESSION_LZW, 2},
                      CompressionCase{"Deflate", TiffCompression::Deflate,
                                      COMPRESSION_ADOBE_DEFLATE, 2},
                      CompressionCase{"None", TiffCompression::None, COMPRESSION_NONE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
