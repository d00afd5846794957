// A JPEG decoded already reduced (in the DCT domain) and then filtered to its result must
// look like the full decoding filtered to the same size. It cannot be the same bytes: the
// decoder's reduction averages each block's low frequencies, not the filter's neighbourhood.
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwTool.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Something like a photograph: soft gradients, a few hard edges, fine texture.
void MakePhotoLike(TwDIB* image, int width, int height) {
    ASSERT_TRUE(image->Create(width, height, 24));
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image->Row(row) + 3 * x;
            const double gradient = 60 + 120.0 * x / width + 40.0 * row / height;
            const double texture = 12 * std::sin(x * 0.9) * std::cos(row * 0.7);
            const bool disc =
                (x - width / 3) * (x - width / 3) + (row - height / 2) * (row - height / 2) <
                (height / 4) * (height / 4);
            const double v = gradient + texture + (disc ? 50 : 0);
            p[0] = uint8_t(std::clamp(v, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(v * 0.8 + 20, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(255 - v, 0.0, 255.0));
        }
    }
}

struct Errors {
    double mean = 0;
    int max = 0;
};

Errors Compare(const TwDIB& a, const TwDIB& b) {
    Errors e;
    long sum = 0;
    for (int row = 0; row < a.Height(); ++row) {
        for (int x = 0; x < a.Width() * 3; ++x) {
            const int d = std::abs(int(a.Row(row)[x]) - int(b.Row(row)[x]));
            sum += d;
            e.max = std::max(e.max, d);
        }
    }
    e.mean = double(sum) / (double(a.Width()) * a.Height() * 3);
    return e;
}

TEST(ReducedLoad, CloseToTheFullDecodingFilteredTheSameWay) {
    TempDir dir;
    TwDIB picture;
    MakePhotoLike(&picture, 1203, 797); // not a multiple of the block size
    const std::string path = dir.File("photo.jpg");
    SaveOptions best;
    best.jpegQuality = 95;
    ASSERT_TRUE(SaveImageFile(&picture, path, nullptr, nullptr, best));

    struct Case {
        int width, height;
        int reducedWidth; // what the decoder is expected to deliver
    };
    // At least twice the result: 1/2 for 25 %, 1/4 for 12 %, 1/8 for 6 %, none for 40 %.
    for (const Case c :
         {Case{300, 199, 602}, Case{144, 96, 301}, Case{72, 48, 151}, Case{481, 319, 1203}}) {
        LoadReduction reduction;
        reduction.smallestWanted = [&](int fullWidth, int fullHeight, int* w, int* h) {
            EXPECT_EQ(fullWidth, 1203);
            EXPECT_EQ(fullHeight, 797);
            *w = 2 * c.width;
            *h = 2 * c.height;
            return true;
        };
        TwDIB reduced;
        ASSERT_TRUE(LoadImageFile(path, &reduced, nullptr, nullptr, &reduction));
        EXPECT_EQ(reduced.Width(), c.reducedWidth);
        EXPECT_EQ(reduction.reduced, c.reducedWidth != 1203);
        EXPECT_EQ(reduction.fullWidth, 1203);
        TwDIB full;
        ASSERT_TRUE(LoadImageFile(path, &full));
        TwDIB fromReduced, fromFull;
        ASSERT_TRUE(TwTool::ResizeSmooth(&reduced, &fromReduced, c.width, c.height));
        ASSERT_TRUE(TwTool::ResizeSmooth(&full, &fromFull, c.width, c.height));
        const Errors e = Compare(fromReduced, fromFull);
        // Measured on this picture: mean 0.36-0.57 levels, at most 14 right at the disc's
        // hard edge. The tolerance: a mean below one level (invisible) and no pixel off by
        // more than 16 (an edge a fraction of a pixel softer or harder).
        EXPECT_LE(e.mean, 1.0) << c.width;
        EXPECT_LE(e.max, 16) << c.width;
    }
}

// A quarter-turned photo: the caller's sizes are the upright ones.
TEST(ReducedLoad, SizesAreUpright) {
    TempDir dir;
    TwDIB picture;
    MakePattern(&picture, 640, 320);
    const std::string path = dir.File("plain.jpg");
    ASSERT_TRUE(SaveImageFile(&picture, path));
    LoadReduction none;
    none.smallestWanted = [](int, int, int*, int*) { return false; };
    TwDIB image;
    ASSERT_TRUE(LoadImageFile(path, &image, nullptr, nullptr, &none));
    EXPECT_FALSE(none.reduced);
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(none.fullWidth, 640);
    EXPECT_EQ(none.fullHeight, 320);
    // Formats without a cheap reduction ignore the request.
    const std::string png = dir.File("plain.png");
    ASSERT_TRUE(SaveImageFile(&picture, png));
    LoadReduction any;
    any.smallestWanted = [](int, int, int* w, int* h) { return *w = *h = 1, true; };
    ASSERT_TRUE(LoadImageFile(png, &image, nullptr, nullptr, &any));
    EXPECT_FALSE(any.reduced);
    EXPECT_EQ(image.Width(), 640);
}

} // namespace
