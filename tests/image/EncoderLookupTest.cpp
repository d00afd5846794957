/*
 * Tests the list of encoders and the two ways one is found, by a path's extension and by a format
 * name.
 */
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(EncoderList, HoldsTheWritableFormatsInOrder) {
    int count = 0;
    const ImageEncoderInfo* encoders = ImageEncoders(&count);
    // Seven writable formats in this exact order; a new encoder changes the count and the names
    // together.
    ASSERT_EQ(count, 7);
    const char* names[] = {"BMP", "JPEG", "GIF", "TIFF", "PNG", "WebP", "AVIF"};
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(encoders[i].formatDescription, names[i]);
    }
}

struct PathCase {
    const char* path;
    bool found;
    EncoderId encoder;
};

class EncoderForPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(EncoderForPath, FollowsTheLastDotOfTheWholePath) {
    const PathCase c = GetParam();
    // Starts as Bmp so the cases that expect no match need no encoder of their own; only the
    // return value is checked for them.
    EncoderId encoder = EncoderId::Bmp;
    EXPECT_EQ(FindEncoderForPath(c.path, &encoder), c.found) << c.path;
    if (c.found) {
        EXPECT_EQ(encoder, c.encoder) << c.path;
    }
}

// Only the text after the path's last dot counts, compared without regard to case: a dot in a
// folder name, a trailing dot or space, an unknown extension or none at all finds nothing, while
// archive.tar.png is a PNG and jpe is a JPEG.
INSTANTIATE_TEST_SUITE_P(Extensions, EncoderForPath,
                         ::testing::Values(PathCase{"/p/photo.JPG", true, EncoderId::Jpeg},
                                           PathCase{"/p/photo.jpeg", true, EncoderId::Jpeg},
                                           PathCase{"/p/photo.Jpg", true, EncoderId::Jpeg},
                                           PathCase{"/p/scan.tif", true, EncoderId::Tiff},
                                           PathCase{"/p/scan.TIFF", true, EncoderId::Tiff},
                                           PathCase{"a.png", true, EncoderId::Png},
                                           PathCase{"a.bmp", true, EncoderId::Bmp},
                                           PathCase{"a.gif", true, EncoderId::Gif},
                                           PathCase{"/p/archive.tar.png", true, EncoderId::Png},
                                           PathCase{"/my.pictures/photo", false, EncoderId::Bmp},
                                           PathCase{"/p/photo.", false, EncoderId::Bmp},
                                           PathCase{"/p/photo", false, EncoderId::Bmp},
                                           PathCase{"/p/photo.jpe", true, EncoderId::Jpeg},
                                           PathCase{"/p/photo.JPX", false, EncoderId::Bmp},
                                           PathCase{"/p/photo.gz", false, EncoderId::Bmp},
                                           PathCase{"/p/photo.jpg ", false, EncoderId::Bmp},
                                           PathCase{"/p/ünïcødé.PnG", true, EncoderId::Png}),
                         [](const auto& info) {
                             // The index prefix keeps each generated test name distinct.
                             return std::to_string(info.index) + "_" + TestName(info.param.path);
                         });

// The name must match an encoder's description exactly: lower case, an extra letter, the JPG
// extension or an empty name finds nothing.
TEST(EncoderByFormat, MatchesWholeNameCaseSensitively) {
    EncoderId encoder{};
    EXPECT_TRUE(FindEncoderByFormat("GIF", &encoder));
    EXPECT_EQ(encoder, EncoderId::Gif);
    EXPECT_FALSE(FindEncoderByFormat("gif", &encoder));
    EXPECT_FALSE(FindEncoderByFormat("GIFF", &encoder));
    EXPECT_FALSE(FindEncoderByFormat("JPG", &encoder));
    EXPECT_FALSE(FindEncoderByFormat("", &encoder));
}

} // namespace
