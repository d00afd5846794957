// quillmar-batch on a portrait phone photo: the result stands upright and keeps its date,
// camera, XMP and colour profile.
#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Stored as the phone's sensor saw it, 64 x 48: the top half red, the bottom half blue.
// Held upright (turned a quarter clockwise), the red half is on the right.
void WritePortraitPhone(const std::string& path) {
    TwDIB stored;
    ASSERT_TRUE(stored.Create(64, 48, 24));
    for (int row = 0; row < 48; ++row) {
        const bool top = row >= 24; // storage rows run bottom first
        for (int x = 0; x < 64; ++x) {
            uint8_t* pixel = stored.Row(row) + 3 * x;
            pixel[0] = top ? 0 : 255;
            pixel[2] = top ? 255 : 0;
        }
    }
    ASSERT_TRUE(SaveImageFile(&stored, path));
    PhoneMetadata phone;
    phone.orientation = 6;
    phone.pixelWidth = 64;
    phone.pixelHeight = 48;
    WritePhoneMetadata(path, phone);
}

TEST(BatchMetadata, APortraitPhonePhotoComesOutUprightWithItsMetadata) {
    TempDir dir;
    WritePortraitPhone(dir.File("phone.jpg"));
    const std::string command = "cd '" + dir.Path() +
                                "' && '" QUILLMAR_BATCH_PATH
                                "' --width 50% phone.jpg >out.txt 2>err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(dir.File("err.txt"));
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "OK\tphone.jpg\n");

    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("phone.jpg"), &result));
    ASSERT_EQ(result.Width(), 24);
    ASSERT_EQ(result.Height(), 32);
    const Bgr left = PixelAt(result, 4, 16);
    const Bgr right = PixelAt(result, 19, 16);
    EXPECT_GT(left.b, 200) << "left half should be blue";
    EXPECT_LT(left.r, 60);
    EXPECT_GT(right.r, 200) << "right half should be red";
    EXPECT_LT(right.b, 60);

    const FoundMetadata found = ReadMetadataWithExiv2(dir.File("phone.jpg"));
    EXPECT_EQ(found.orientation, 1);
    EXPECT_EQ(found.date, kTestDate);
    EXPECT_EQ(found.make, kTestMake);
    EXPECT_EQ(found.model, kTestModel);
    EXPECT_EQ(found.pixelX, 24);
    EXPECT_EQ(found.pixelY, 32);
    EXPECT_FALSE(found.thumbnail);
    EXPECT_EQ(found.xmpTitle, kTestTitle);
    EXPECT_EQ(found.icc, TestIccProfile());
}

} // namespace
