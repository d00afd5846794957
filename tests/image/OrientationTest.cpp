// Photos stored turned or mirrored are loaded upright, by their EXIF orientation.
#include "image/Orientation.h"

#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"

#include <gtest/gtest.h>

namespace {

// The stored picture, top row first: three columns, two rows, one letter a pixel.
//     A B C
//     D E F
// and how each orientation shows it, top row first, one string a row.
struct OrientationCase {
    int orientation;
    std::vector<std::string> upright;
};

const OrientationCase kCases[] = {
    {1, {"ABC", "DEF"}},     {2, {"CBA", "FED"}}, // mirrored left to right
    {3, {"FED", "CBA"}},                          // half a turn
    {4, {"DEF", "ABC"}},                          // mirrored top to bottom
    {5, {"AD", "BE", "CF"}},                      // mirrored along the main diagonal
    {6, {"DA", "EB", "FC"}},                      // a quarter turn clockwise
    {7, {"FC", "EB", "DA"}},                      // mirrored along the other diagonal
    {8, {"CF", "BE", "AD"}},                      // a quarter turn counter-clockwise
};

// A letter's pixel: distinct, far apart colours, so that a lossy JPEG still tells them apart.
Bgr ColourOf(char letter) {
    switch (letter) {
    case 'A':
        return {0, 0, 0};
    case 'B':
        return {255, 255, 255};
    case 'C':
        return {0, 0, 255};
    case 'D':
        return {0, 255, 0};
    case 'E':
        return {255, 0, 0};
    default:
        return {0, 255, 255};
    }
}

// The letters as a picture, each letter a block of `block` x `block` pixels.
void Paint(const std::vector<std::string>& rows, int block, TwDIB* image) {
    const int width = int(rows[0].size()) * block;
    const int height = int(rows.size()) * block;
    ASSERT_TRUE(image->Create(width, height, 24));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->Row(height - 1 - y); // storage is bottom row first
        for (int x = 0; x < width; ++x) {
            const Bgr colour = ColourOf(rows[size_t(y / block)][size_t(x / block)]);
            row[3 * x] = uint8_t(colour.b);
            row[3 * x + 1] = uint8_t(colour.g);
            row[3 * x + 2] = uint8_t(colour.r);
        }
    }
}

// Compares the centre pixel of every block with the letter expected there.
void ExpectLetters(const TwDIB& image, const std::vector<std::string>& rows, int block,
                   int tolerance) {
    ASSERT_EQ(image.Width(), int(rows[0].size()) * block) << Describe(image);
    ASSERT_EQ(image.Height(), int(rows.size()) * block) << Describe(image);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const int column = int(x) * block + block / 2;
            const int topRow = int(y) * block + block / 2;
            const Bgr found = PixelAt(image, column, image.Height() - 1 - topRow);
            const Bgr expected = ColourOf(rows[y][x]);
            EXPECT_NEAR(found.b, expected.b, tolerance) << "letter " << rows[y][x];
            EXPECT_NEAR(found.g, expected.g, tolerance) << "letter " << rows[y][x];
            EXPECT_NEAR(found.r, expected.r, tolerance) << "letter " << rows[y][x];
        }
    }
}

const std::vector<std::string> kStored = {"ABC", "DEF"};

class TurnUprightTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(TurnUprightTest, RearrangesThePixelsAsViewersShowThem) {
    TwDIB image;
    Paint(kStored, 1, &image);
    ASSERT_TRUE(TurnUpright(GetParam().orientation, &image));
    ExpectLetters(image, GetParam().upright, 1, 0);
}

TEST_P(TurnUprightTest, KeepsEveryPixelOfALargerPictureExactly) {
    // Sizes that are not multiples of the groups the transposition works in, and rows
    // with padding: every pixel must land exactly where the letters say.
    TwDIB image;
    Paint(kStored, 37, &image);
    ASSERT_TRUE(TurnUpright(GetParam().orientation, &image));
    TwDIB expected;
    Paint(GetParam().upright, 37, &expected);
    EXPECT_TRUE(SameBlock(image, expected));
}

INSTANTIATE_TEST_SUITE_P(EightOrientations, TurnUprightTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST(TurnUpright, ValuesOutsideOneToEightLeaveThePictureAsItIs) {
    for (const int orientation : {0, 9, -1, 65535}) {
        TwDIB image;
        Paint(kStored, 1, &image);
        EXPECT_TRUE(TurnUpright(orientation, &image));
        ExpectLetters(image, kStored, 1, 0);
    }
}

TEST(TurnUpright, AQuarterTurnThatMemoryCannotHoldFailsAndKeepsThePicture) {
    TwDIB image;
    Paint(kStored, 40, &image);
    MemoryBudget::SetLimit(1000);
    const bool turned = TurnUpright(6, &image);
    MemoryBudget::SetLimit(0);
    EXPECT_FALSE(turned);
    ExpectLetters(image, kStored, 40, 0);
}

// Each format, each orientation: the file is written as stored, its EXIF orientation set
// with exiv2, and the program must load it upright.
struct FormatCase {
    const char* extension;
    int tolerance; // JPEG is lossy
};

class LoadUprightTest : public ::testing::TestWithParam<std::tuple<FormatCase, OrientationCase>> {};

TEST_P(LoadUprightTest, TheLoadedPictureStandsAsViewersShowIt) {
    const auto& [format, orientation] = GetParam();
    TempDir folder;
    const std::string path = folder.File(std::string("photo.") + format.extension);
    TwDIB stored;
    Paint(kStored, 16, &stored);
    ASSERT_TRUE(SaveImageFile(&stored, path));
    WriteOrientation(path, orientation.orientation);

    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(path, &loaded));
    ExpectLetters(loaded, orientation.upright, 16, format.tolerance);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndOrientations, LoadUprightTest,
                         ::testing::Combine(::testing::Values(FormatCase{"jpg", 40},
                                                              FormatCase{"png", 0},
                                                              FormatCase{"tif", 0}),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).extension) + "Orientation" +
                                    std::to_string(std::get<1>(info.param).orientation);
                         });

} // namespace
