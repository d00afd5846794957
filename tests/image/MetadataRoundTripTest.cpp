// A photo's metadata goes through a load and a save: EXIF (date, camera; orientation reset,
// pixel dimensions updated, no thumbnail), XMP, IPTC and the ICC profile, each checked with
// exiv2 in the written file.
#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwTool.h"
#include "image/metadata/PhotoMetadata.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// A phone's portrait photo: stored 40 x 24, to be turned a quarter clockwise (6).
constexpr int kStoredWidth = 40;
constexpr int kStoredHeight = 24;

// Writes a 40 x 24 pattern, then adds the phone metadata with that stored pixel size, so the EXIF
// dimensions match the pixels before any turn. The metadata argument lets a test switch parts of
// the fixture off.
std::string WritePhonePhoto(const TempDir& folder, const std::string& name,
                            PhoneMetadata metadata = {}) {
    const std::string path = folder.File(name);
    TwDIB stored;
    MakePattern(&stored, kStoredWidth, kStoredHeight);
    EXPECT_TRUE(SaveImageFile(&stored, path));
    metadata.pixelWidth = kStoredWidth;
    metadata.pixelHeight = kStoredHeight;
    WritePhoneMetadata(path, metadata);
    return path;
}

class MetadataRoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MetadataRoundTripTest, AResizedPhotoKeepsItsMetadataInItsOwnFormat) {
    TempDir folder;
    const std::string extension = GetParam();
    const std::string source = WritePhonePhoto(folder, "phone." + extension);

    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    ASSERT_EQ(loaded.Width(), kStoredHeight); // upright: the quarter turn is done
    ASSERT_EQ(loaded.Height(), kStoredWidth);
    TwDIB resized;
    // Resized to 12 x 20. The saved EXIF and XMP pixel sizes must follow these numbers, not the
    // stored 40 x 24 or the loaded 24 x 40.
    ASSERT_TRUE(TwTool::Resize(&loaded, &resized, 12, 20));
    const std::string output = folder.File("out." + extension);
    ASSERT_TRUE(SaveImageFile(&resized, output, &metadata));

    const FoundMetadata found = ReadMetadataWithExiv2(output);
    // The turn is already in the pixels, so the orientation must read 1; otherwise a viewer would
    // turn the picture a second time.
    EXPECT_EQ(found.orientation, 1);
    EXPECT_EQ(found.make, kTestMake);
    EXPECT_EQ(found.model, kTestModel);
    EXPECT_EQ(found.date, kTestDate);
    EXPECT_EQ(found.pixelX, 12);
    EXPECT_EQ(found.pixelY, 20);
    EXPECT_FALSE(found.thumbnail);
    EXPECT_EQ(found.xmpTitle, kTestTitle);
    EXPECT_EQ(found.xmpOrientation, 1);
    EXPECT_EQ(found.xmpPixelX, 12);
    EXPECT_EQ(found.iptcCaption, kTestCaption);
    EXPECT_EQ(found.icc, TestIccProfile());

    // The written file is upright as it stands: loading it turns nothing.
    TwDIB again;
    ASSERT_TRUE(LoadImageFile(output, &again));
    EXPECT_EQ(again.Width(), 12);
    EXPECT_EQ(again.Height(), 20);
    if (extension != "jpg") { // lossless: exactly the picture that was saved
        EXPECT_TRUE(SameBlock(again, resized));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MetadataRoundTripTest, ::testing::Values("jpg", "png", "tif"));

// The metadata read from a JPEG is written into a PNG. The picture is saved unresized, so the
// pixel width comes out as 24, the upright width.
TEST(MetadataRoundTrip, AJpegNamedPngIsWrittenAsPngWithTheJpegsMetadata) {
    TempDir folder;
    const std::string jpeg = WritePhonePhoto(folder, "phone.jpg");
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(jpeg, &loaded, &metadata));
    const std::string output = folder.File("out.png");
    ASSERT_TRUE(SaveImageFile(&loaded, output, &metadata));
    const FoundMetadata found = ReadMetadataWithExiv2(output);
    EXPECT_EQ(found.date, kTestDate);
    EXPECT_EQ(found.orientation, 1);
    EXPECT_EQ(found.pixelX, kStoredHeight);
    EXPECT_EQ(found.xmpTitle, kTestTitle);
    EXPECT_EQ(found.iptcCaption, kTestCaption);
    EXPECT_EQ(found.icc, TestIccProfile());
}

class NoMetadataFormatTest : public ::testing::TestWithParam<const char*> {};

// Saving with and without the loaded metadata must give byte-identical files, which shows that GIF
// and BMP output leaves the metadata out entirely.
TEST_P(NoMetadataFormatTest, GifAndBmpCarryNone) {
    TempDir folder;
    const std::string source = WritePhonePhoto(folder, "phone.jpg");
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    ASSERT_FALSE(metadata.Empty());
    const std::string extension = GetParam();
    ASSERT_TRUE(SaveImageFile(&loaded, folder.File("with." + extension), &metadata));
    ASSERT_TRUE(SaveImageFile(&loaded, folder.File("without." + extension)));
    EXPECT_EQ(ReadFileBytes(folder.File("with." + extension)),
              ReadFileBytes(folder.File("without." + extension)));
}

INSTANTIATE_TEST_SUITE_P(Formats, NoMetadataFormatTest, ::testing::Values("gif", "bmp"));

// For each format, a plain file loads as empty metadata. The profile filled in beforehand checks
// that loading clears the object rather than leaving old values in it.
TEST(MetadataRoundTrip, AFileWithoutMetadataGivesNoneAndWritesNone) {
    TempDir folder;
    TwDIB image;
    MakePattern(&image, 9, 7);
    for (const char* name : {"plain.jpg", "plain.png", "plain.tif"}) {
        ASSERT_TRUE(SaveImageFile(&image, folder.File(name)));
        TwDIB loaded;
        PhotoMetadata metadata;
        metadata.icc = {1, 2, 3}; // whatever was there before goes
        ASSERT_TRUE(LoadImageFile(folder.File(name), &loaded, &metadata)) << name;
        EXPECT_TRUE(metadata.Empty()) << name;
    }
}

TEST(MetadataRoundTrip, APhotoWithOnlyExifComesOutWithOrientationOne) {
    // EXIF alone (no thumbnail, XMP, IPTC or profile): the result still says "normal".
    TempDir folder;
    PhoneMetadata only;
    only.withThumbnail = only.withXmp = only.withIptc = only.withIcc = false;
    const std::string source = WritePhonePhoto(folder, "turned.jpg", only);
    TwDIB loaded;
    PhotoMetadata metadata;
    ASSERT_TRUE(LoadImageFile(source, &loaded, &metadata));
    // The result overwrites its own source. Reloading it still gives width 24, so the photo is not
    // turned a second time.
    ASSERT_TRUE(SaveImageFile(&loaded, source, &metadata));
    EXPECT_EQ(ReadMetadataWithExiv2(source).orientation, 1);
    TwDIB again;
    ASSERT_TRUE(LoadImageFile(source, &again));
    EXPECT_EQ(again.Width(), kStoredHeight);
}

TEST(MetadataRoundTrip, SeveralThreadsReadAndWriteMetadataAtOnce) {
    // The batch may load one photo while it saves another: the metadata library's shared
    // state (the XMP toolkit's above all) must bear it.
    TempDir folder;
    // Four threads of ten rounds each: odd threads load the JPEG and write PNG, even ones load the
    // TIFF and write TIFF, each to a file of its own. Each thread counts only in its own slot of
    // kept, so the threads share nothing but the libraries, and every round must succeed and read
    // back the title.
    const std::string jpeg = WritePhonePhoto(folder, "phone.jpg");
    const std::string tiff = WritePhonePhoto(folder, "phone.tif");
    std::vector<std::thread> threads;
    std::vector<int> kept(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                TwDIB loaded;
                PhotoMetadata metadata;
                const std::string output =
                    folder.File("out" + std::to_string(t) + (t % 2 ? ".png" : ".tif"));
                if (LoadImageFile(t % 2 ? jpeg : tiff, &loaded, &metadata) &&
                    SaveImageFile(&loaded, output, &metadata) &&
                    ReadMetadataWithExiv2(output).xmpTitle == kTestTitle) {
                    ++kept[size_t(t)];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(kept, std::vector<int>(4, 10));
}

} // namespace
