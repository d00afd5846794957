// A picture's size and metadata read from its headers must be what loading it gives: the
// upright size (a quarter-turned photo's sides swapped) and the same metadata blocks, for
// the formats read by their headers and for those read by their smallest decode; the
// decoder's limits hold for the header read too.
#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"

#include <gtest/gtest.h>

namespace {

struct HeaderCase {
    const char* extension;
    int orientation; // 0: no EXIF at all
};

class ImageHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImageHeader, GivesTheSizeAndMetadataTheLoadGives) {
    const HeaderCase& c = GetParam();
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 72, 40);
    const std::string path = dir.File(std::string("photo.") + c.extension);
    ASSERT_TRUE(SaveImageFile(&picture, path));
    if (c.orientation != 0) {
        WriteOrientation(path, c.orientation);
    }
    TwDIB loaded;
    PhotoMetadata loadedMetadata;
    ASSERT_TRUE(LoadImageFile(path, &loaded, &loadedMetadata));

    int width = 0;
    int height = 0;
    PhotoMetadata metadata;
    ASSERT_TRUE(ReadImageHeader(path, &width, &height, &metadata));
    EXPECT_EQ(width, loaded.Width());
    EXPECT_EQ(height, loaded.Height());
    EXPECT_EQ(metadata.exif, loadedMetadata.exif);
    EXPECT_EQ(metadata.xmp, loadedMetadata.xmp);
    if (c.orientation >= 5) {
        EXPECT_EQ(width, 40); // the stored picture is 72 wide; upright it is 40
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageHeader,
    ::testing::Values(HeaderCase{"jpg", 0}, HeaderCase{"jpg", 1}, HeaderCase{"jpg", 6},
                      HeaderCase{"jpg", 8}, HeaderCase{"jpg", 3}, HeaderCase{"png", 0},
                      HeaderCase{"png", 6}, HeaderCase{"tif", 6}, HeaderCase{"bmp", 0},
                      HeaderCase{"gif", 0}, HeaderCase{"webp", 0}),
    [](const auto& info) {
        return std::string(info.param.extension) + "_" + std::to_string(info.param.orientation);
    });

// Only the headers are read: a photo whose picture data is cut short still tells its size,
// and fails at its load; a file cut inside its headers fails here with the load's reason.
TEST(ImageHeaderRead, ReadsNoMoreThanTheHeaders) {
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 300, 200);
    for (const char* extension : {"jpg", "png"}) {
        const std::string whole = dir.File(std::string("whole.") + extension);
        ASSERT_TRUE(SaveImageFile(&picture, whole));
        const std::string bytes = ReadFileBytes(whole);
        const std::string damaged = dir.File(std::string("damaged.") + extension);
        std::string cut = bytes.substr(0, bytes.size() / 2);
        if (std::string(extension) == "png") {
            // Chunks that all end within the file: the IDAT data itself is what is short.
            cut = bytes;
            const size_t data = bytes.find("IDAT") + 4;
            for (size_t i = data + 20; i < data + 60; ++i) {
                cut[i] = char(~uint8_t(cut[i]));
            }
        }
        WriteFileBytes(damaged, cut);
        TwDIB loaded;
        EXPECT_FALSE(LoadImageFile(damaged, &loaded)) << extension;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(ReadImageHeader(damaged, &width, &height)) << extension;
        EXPECT_EQ(width, 300) << extension;
        EXPECT_EQ(height, 200) << extension;

        const std::string headless = dir.File(std::string("headless.") + extension);
        WriteFileBytes(headless, bytes.substr(0, 12));
        FailureReason reason;
        EXPECT_FALSE(ReadImageHeader(headless, &width, &height, nullptr, &reason)) << extension;
        FailureReason loadReason;
        EXPECT_FALSE(LoadImageFile(headless, &loaded, nullptr, &loadReason)) << extension;
        EXPECT_EQ(reason.kind, loadReason.kind) << extension;
    }
}

TEST(ImageHeaderRead, KeepsTheDecodersPixelLimit) {
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 300, 200);
    for (const char* extension : {"jpg", "png", "bmp"}) {
        const std::string path = dir.File(std::string("photo.") + extension);
        ASSERT_TRUE(SaveImageFile(&picture, path));
        DecodeLimits::SetMaxPixels(300 * 200 - 1);
        int width = 0;
        int height = 0;
        FailureReason reason;
        const bool read = ReadImageHeader(path, &width, &height, nullptr, &reason);
        DecodeLimits::SetMaxPixels(DecodeLimits::kDefaultMaxPixels);
        EXPECT_FALSE(read) << extension;
        EXPECT_EQ(reason.kind, FileFailure::TooLarge) << extension;
    }
}

} // namespace
