// quillmar-batch's choices of how a result is saved, end to end: the format and its name,
// the JPEG quality and colour resolution, the lossless JPEG turns, and the metadata policy.
#include "BatchProgram.h"
#include "MetadataFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Every saving test goes through this one call, with the default start: input from /dev/null, no
// memory limit, the tester's own user.
BatchRun RunSaving(const TempDir& dir, std::vector<std::string> arguments) {
    return RunBatchProgram(dir, std::move(arguments));
}

// The mean of the absolute differences of every byte of two pictures of the same size.
double MeanDifference(const TwDIB& a, const TwDIB& b) {
    // Both pictures must have the same size and 24-bit rows, as only the first picture's size is
    // read. For example, two 2 x 1 pictures differing by 6 in one byte give 6 / 6 = 1.0.
    double sum = 0;
    for (int row = 0; row < a.Height(); ++row) {
        for (int x = 0; x < 3 * a.Width(); ++x) {
            sum += std::abs(int(a.Row(row)[x]) - int(b.Row(row)[x]));
        }
    }
    return sum / (3.0 * a.Width() * a.Height());
}

// A photo-like picture: smooth gradients with some texture, as JPEG is made for.
void MakePhoto(TwDIB* image, int width, int height) {
    ASSERT_TRUE(image->Create(width, height, 24));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image->Row(y) + 3 * x;
            // Blue rises from 40 across the width with a small texture term of 0 to 6, green rises
            // from 60 down the rows, and red falls with two repeating patterns; every value stays
            // within 0 to 255 for any size.
            p[0] = uint8_t(40 + (x * 150) / width + (x * y) % 7);
            p[1] = uint8_t(60 + (y * 150) / height);
            p[2] = uint8_t(200 - (x + y) % 50 - (x * 3) % 11);
        }
    }
}

std::string SavedPhoto(const TempDir& dir, const std::string& name, int width, int height,
                       SaveOptions options = {}) {
    TwDIB image;
    MakePhoto(&image, width, height);
    // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
    // void; the path is returned even when saving failed.
    EXPECT_TRUE(SaveImageFile(&image, dir.File(name), nullptr, nullptr, options));
    return dir.File(name);
}

// Fields in the order kFormats gives them; webp and avif have no entry, so the format-to-format
// table leaves them out.
struct Format {
    const char* option;
    const char* extension;
    bool exact;         // the pixels read back as they were written
    bool holdsMetadata; // EXIF, XMP, IPTC and ICC
};

constexpr Format kFormats[] = {
    {"jpeg", "jpg", false, true}, {"png", "png", true, true},   {"tiff", "tif", true, true},
    {"bmp", "bmp", true, false},  {"gif", "gif", false, false},
};

class FormatToFormat : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FormatToFormat, TakesTheNewNameThePixelsAndTheMetadataTheTargetHolds) {
    const Format& from = kFormats[GetParam().first];
    const Format& to = kFormats[GetParam().second];
    TempDir dir;
    const std::string name = std::string("photo.") + from.extension;
    SavedPhoto(dir, name, 40, 24);
    // Metadata is written only into sources that can hold it, so a BMP or GIF source carries none.
    if (from.holdsMetadata) {
        WritePhoneMetadata(dir.File(name), PhoneMetadata{.orientation = 1});
    }
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    // Quality 100 with full-colour 4:4:4 keeps a JPEG target close enough to the source for the
    // bounds below.
    const BatchRun run = RunSaving(dir, {"--format", to.option, "--quality", "100", "--subsampling",
                                         "444", "--output-folder", "out", name});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected = std::string("photo.") + to.extension;
    EXPECT_EQ(ListFolder(dir.File("out")), expected);
    TwDIB source;
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File(name), &source));
    ASSERT_TRUE(LoadImageFile(dir.File("out/" + expected), &result));
    ASSERT_EQ(result.Width(), source.Width());
    ASSERT_EQ(result.Height(), source.Height());
    if (to.exact) {
        EXPECT_EQ(MaxDifference(result, source), 0);
    } else {
        // JPEG at quality 100 with full colour, or GIF's 256 colours.
        EXPECT_LT(MeanDifference(result, source), std::string(to.option) == "gif" ? 12.0 : 2.0);
    }
    const FoundMetadata found = ReadMetadataWithExiv2(dir.File("out/" + expected));
    if (from.holdsMetadata && to.holdsMetadata) {
        EXPECT_EQ(found.make, kTestMake);
        EXPECT_EQ(found.xmpTitle, kTestTitle);
        EXPECT_EQ(found.iptcCaption, kTestCaption);
        EXPECT_EQ(found.icc, TestIccProfile());
    } else {
        // A source or target without metadata must give a result with no camera make at all.
        EXPECT_TRUE(found.make.empty());
    }
}

// Every ordered pair of the five formats, same-to-same included: 25 runs.
INSTANTIATE_TEST_SUITE_P(Table, FormatToFormat, ::testing::ValuesIn([] {
                             std::vector<std::pair<int, int>> pairs;
                             for (int from = 0; from < 5; ++from) {
                                 for (int to = 0; to < 5; ++to) {
                                     pairs.emplace_back(from, to);
                                 }
                             }
                             return pairs;
                         }()),
                         [](const auto& info) {
                             // Names each run by its extensions, for example "jpg_to_png".
                             return std::string(kFormats[info.param.first].extension) + "_to_" +
                                    kFormats[info.param.second].extension;
                         });

TEST(BatchSaving, AConvertedResultOverwritingGoesBesideItsSourceWhichStays) {
    TempDir dir;
    SavedPhoto(dir, "a.png", 20, 10);
    SavedPhoto(dir, "b.jpeg", 20, 10);
    const std::string png = ReadFileBytes(dir.File("a.png"));
    // Turning a 20 x 10 picture a quarter makes it 10 wide, which the width checks below test.
    const BatchRun run = RunSaving(dir, {"--format", "jpeg", "--rotate", "90", "a.png", "b.jpeg"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A name that is already the format's keeps its own spelling, and is overwritten.
    EXPECT_EQ(ListFolder(dir.Path()), "a.jpg a.png b.jpeg");
    EXPECT_EQ(ReadFileBytes(dir.File("a.png")), png);
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("a.jpg"), &result));
    EXPECT_EQ(result.Width(), 10);
    ASSERT_TRUE(LoadImageFile(dir.File("b.jpeg"), &result));
    EXPECT_EQ(result.Width(), 10);
}

TEST(BatchSaving, TwoSourcesOfOneNewNameAreRefusedAsAnyTwoResultsOfOneFile) {
    TempDir dir;
    SavedPhoto(dir, "a.png", 20, 10);
    SavedPhoto(dir, "a.jpg", 20, 10);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    // Both sources map to out/a.jpg: the first one given is written, the second is reported as an
    // error and the run exits with 1.
    const BatchRun run =
        RunSaving(dir, {"--format", "jpeg", "--output-folder", "out", "a.png", "a.jpg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "OK\ta.png\nError\ta.jpg\n");
    EXPECT_EQ(ListFolder(dir.File("out")), "a.jpg");
}

struct QualityCase {
    // Source and expected qualities are checked within 1, as the quality is read back from the
    // file's tables.
    const char* quality; // the --quality value
    int source;          // the source JPEG's quality
    int expected;        // the result's, as estimated from its tables
};

class Quality : public ::testing::TestWithParam<QualityCase> {};

TEST_P(Quality, IsTheChosenOneOrTheSourcesEstimate) {
    const QualityCase& c = GetParam();
    TempDir dir;
    SaveOptions options;
    options.jpegQuality = c.source;
    SavedPhoto(dir, "a.jpg", 48, 32, options);
    SavedPhoto(dir, "b.png", 48, 32);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    // Resizing from 48 to 47 makes each result be encoded again, so the chosen quality is the one
    // written.
    const BatchRun run = RunSaving(dir, {"--quality", c.quality, "--width", "47", "--format",
                                         "jpeg", "--output-folder", "out", "a.jpg", "b.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(EstimateJpegQualityOfFile(dir.File("out/a.jpg")), c.expected, 1);
    // A source without tables takes the number (the default when only "source" was given).
    const int number = std::string(c.quality) == "source" ? 75 : std::atoi(c.quality);
    EXPECT_NEAR(EstimateJpegQualityOfFile(dir.File("out/b.jpg")), number, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Quality,
    ::testing::Values(QualityCase{"1", 92, 1}, QualityCase{"75", 92, 75},
                      QualityCase{"100", 40, 100}, QualityCase{"source", 92, 92},
                      QualityCase{"source", 96, 96}, QualityCase{"source", 40, 40}),
    [](const auto& info) {
        // Run names such as "source_from_92" or "75_from_92".
        return std::string(info.param.quality) + "_from_" + std::to_string(info.param.source);
    });

// A one-pixel red line on grey: full colour keeps it, 4:2:0 spreads its colour over the
// neighbouring column.
TEST(BatchSaving, FullColourKeepsAOnePixelLineThatSubsamplingSmears) {
    TempDir dir;
    TwDIB image;
    ASSERT_TRUE(image.Create(32, 16, 24));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = image.Row(y) + 3 * x;
            // Red is the third byte (BGR order); only column 13 is pure red, every other pixel is
            // mid grey.
            const bool line = x == 13;
            p[0] = line ? 0 : 128;
            p[1] = line ? 0 : 128;
            p[2] = line ? 255 : 128;
        }
    }
    ASSERT_TRUE(SaveImageFile(&image, dir.File("line.png")));
    ASSERT_EQ(mkdir(dir.File("full").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("half").c_str(), 0755), 0);
    // One run per subsampling, each into its own folder, both from the same line.png.
    for (const auto& [sampling, folder] : {std::pair{"444", "full"}, std::pair{"420", "half"}}) {
        const BatchRun run =
            RunSaving(dir, {"--format", "jpeg", "--quality", "100", "--subsampling", sampling,
                            "--output-folder", folder, "line.png"});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    TwDIB full;
    TwDIB half;
    ASSERT_TRUE(LoadImageFile(dir.File("full/line.jpg"), &full));
    ASSERT_TRUE(LoadImageFile(dir.File("half/line.jpg"), &half));
    // The line and its neighbour on the side that shares its chroma sample (12, 13).
    const Bgr fullLine = PixelAt(full, 13, 8);
    const Bgr fullNeighbour = PixelAt(full, 12, 8);
    EXPECT_GE(fullLine.r, 235);
    EXPECT_LE(fullLine.g, 20);
    // Under full colour the neighbouring column keeps red and green within 10 of each other.
    EXPECT_LE(std::abs(fullNeighbour.r - fullNeighbour.g), 10) << "still grey";
    const Bgr halfLine = PixelAt(half, 13, 8);
    const Bgr halfNeighbour = PixelAt(half, 12, 8);
    // Any one sign is enough: the line lost some of its red, gained green, or its neighbour took
    // on colour.
    EXPECT_TRUE(halfLine.r < 220 || halfLine.g > 40 ||
                std::abs(halfNeighbour.r - halfNeighbour.g) > 30)
        << "4:2:0 cannot hold one column of colour";
}

// A JPEG only turned, mirrored or cut on whole blocks keeps its quality (its coefficients
// are moved, not encoded again); the same result made the ordinary way shows the same
// picture. Sources stored on their side (EXIF orientation 6) are turned in the same step.
struct TurnCase {
    const char* name;
    std::vector<std::string> operations;
    // The EXIF orientation written into the source; 6 means stored on its side.
    int orientation;
    bool lossless;
    // Not lossless, but encoded again at the source's quality: a turn whose cut is off the
    // blocks, the quality left to the program.
    bool sourceQuality = false;
};

class LosslessBatch : public ::testing::TestWithParam<TurnCase> {};

// The `kept` run takes the program's own route; the `again` run forces a new encoding at 100 and
// 4:4:4, giving a reference picture to compare with.
TEST_P(LosslessBatch, KeepsTheSourcesBlocksAndShowsTheSamePicture) {
    const TurnCase& c = GetParam();
    TempDir dir;
    SaveOptions options;
    options.jpegQuality = 92;
    SavedPhoto(dir, "a.jpg", 64, 48, options);
    WritePhoneMetadata(dir.File("a.jpg"),
                       PhoneMetadata{.orientation = c.orientation, .withThumbnail = false});
    for (const char* folder : {"kept", "again"}) {
        ASSERT_EQ(mkdir(dir.File(folder).c_str(), 0755), 0);
    }
    std::vector<std::string> kept = c.operations;
    kept.insert(kept.end(), {"--output-folder", "kept", "a.jpg"});
    std::vector<std::string> again = c.operations;
    again.insert(again.end(), {"--reencode", "--quality", "100", "--subsampling", "444",
                               "--output-folder", "again", "a.jpg"});
    for (const auto& arguments : {kept, again}) {
        const BatchRun run = RunSaving(dir, arguments);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // A lossless route or one at the source's quality keeps the source's 92; any other route uses
    // the program's default of 75.
    EXPECT_NEAR(EstimateJpegQualityOfFile(dir.File("kept/a.jpg")),
                c.lossless || c.sourceQuality ? 92 : 75, 1);
    TwDIB lossless;
    TwDIB ordinary;
    ASSERT_TRUE(LoadImageFile(dir.File("kept/a.jpg"), &lossless));
    ASSERT_TRUE(LoadImageFile(dir.File("again/a.jpg"), &ordinary));
    ASSERT_EQ(lossless.Width(), ordinary.Width());
    ASSERT_EQ(lossless.Height(), ordinary.Height());
    // A lossless result must match the reference closely (under 1.5); one encoded again may differ
    // up to 4.
    EXPECT_LT(MeanDifference(lossless, ordinary), c.lossless ? 1.5 : 4.0);
    const FoundMetadata found = ReadMetadataWithExiv2(dir.File("kept/a.jpg"));
    EXPECT_EQ(found.make, kTestMake);
    // Any stored orientation is applied to the pixels, so the result is marked upright and its
    // pixel width tag matches its real width.
    EXPECT_EQ(found.orientation, 1) << "the result is upright";
    EXPECT_EQ(found.pixelX, lossless.Width());
}

// A cut of 16 pixels falls on whole JPEG blocks, while a cut of 5 does not and forces a new
// encoding; a free angle or a resize is never lossless.
INSTANTIATE_TEST_SUITE_P(
    Table, LosslessBatch,
    ::testing::Values(
        TurnCase{"Clockwise90", {"--rotate", "90"}, 1, true},
        TurnCase{"CounterClockwise90", {"--rotate", "90", "--counter-clockwise"}, 1, true},
        TurnCase{"Turn180", {"--rotate", "180"}, 1, true},
        TurnCase{"Clockwise270", {"--rotate", "270"}, 1, true},
        TurnCase{"MirrorLeftRight", {"--flip-horizontal"}, 1, true},
        TurnCase{"MirrorTopBottom", {"--flip-vertical"}, 1, true},
        TurnCase{"MirrorThenTurn", {"--flip-horizontal", "--rotate", "90"}, 1, true},
        TurnCase{"StoredOnItsSideThenTurned", {"--rotate", "90"}, 6, true},
        TurnCase{"StoredOnItsSideMirrored", {"--flip-vertical"}, 6, true},
        TurnCase{"CutOnBlocks", {"--rotate", "90", "--cut-left", "16", "--cut-top", "16"}, 1, true},
        TurnCase{"CutOffBlocks", {"--rotate", "90", "--cut-left", "5"}, 1, false, true},
        TurnCase{"FreeAngle", {"--rotate", "45"}, 1, false},
        TurnCase{"Resized", {"--rotate", "90", "--width", "50%"}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchSaving, ReencodeAndAChosenQualityTakeTheOrdinaryRoute) {
    TempDir dir;
    SaveOptions options;
    options.jpegQuality = 92;
    SavedPhoto(dir, "a.jpg", 64, 48, options);
    SavedPhoto(dir, "b.jpg", 64, 48, options);
    SavedPhoto(dir, "c.jpg", 64, 48, options);
    // Quarter turns that, by the test's name, would otherwise be lossless: --reencode takes the
    // default 75, a chosen 50 gives 50, and "source" keeps the source's 92.
    ASSERT_EQ(RunSaving(dir, {"--rotate", "90", "--reencode", "a.jpg"}).status, 0);
    ASSERT_EQ(RunSaving(dir, {"--rotate", "90", "--quality", "50", "b.jpg"}).status, 0);
    ASSERT_EQ(RunSaving(dir, {"--rotate", "90", "--quality", "source", "c.jpg"}).status, 0);
    EXPECT_NEAR(EstimateJpegQualityOfFile(dir.File("a.jpg")), 75, 1);
    EXPECT_NEAR(EstimateJpegQualityOfFile(dir.File("b.jpg")), 50, 1);
    EXPECT_NEAR(EstimateJpegQualityOfFile(dir.File("c.jpg")), 92, 1);
}

TEST(BatchSaving, RemovesTheLocationOnRequest) {
    TempDir dir;
    SavedPhoto(dir, "a.jpg", 32, 32);
    WriteLocationMetadata(dir.File("a.jpg"));
    const BatchRun run = RunSaving(dir, {"--metadata", "no-location", "--rotate", "90", "a.jpg"});
    ASSERT_EQ(run.status, 0) << run.err;
    // No key left in the result may name GPS, a city or a location, while the camera make still
    // reads kTestMake, so the rest of the metadata remains.
    for (const std::string& key : MetadataKeysWithExiv2(dir.File("a.jpg"))) {
        EXPECT_EQ(key.find("GPS"), std::string::npos) << key;
        EXPECT_EQ(key.find("City"), std::string::npos) << key;
        EXPECT_EQ(key.find("Location"), std::string::npos) << key;
    }
    EXPECT_EQ(ReadMetadataWithExiv2(dir.File("a.jpg")).make, kTestMake);
}

struct RefusalCase {
    std::vector<std::string> arguments;
    std::string message; // empty: accepted
};

class SavingOptions : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SavingOptions, AreRefusedBeforeAnythingIsTouched) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    SavedPhoto(dir, "a.png", 8, 8);
    const std::string before = ReadFileBytes(dir.File("a.png"));
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("a.png");
    const BatchRun run = RunSaving(dir, arguments);
    // An empty message means the options must be accepted and the run must succeed.
    if (c.message.empty()) {
        EXPECT_EQ(run.status, 0) << run.err;
        return;
    }
    // A refusal exits with 2 before any work: the folder still holds only a.png, byte for byte as
    // before.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ListFolder(dir.Path()), "a.png");
    EXPECT_EQ(ReadFileBytes(dir.File("a.png")), before);
}

// Each refused value comes with --rotate 90 so the run would otherwise have something to do,
// making the option's own message the reason given; --quality with an empty value is reported as
// out of range, not as a lack of digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SavingOptions,
    ::testing::Values(
        RefusalCase{{"--format", "heic"},
                    "--format: give one of jpeg, png, tiff, bmp, gif, webp, avif"},
        RefusalCase{{"--format", "JPEG2000"}, "--format: give one of"},
        RefusalCase{{"--quality", "0", "--rotate", "90"},
                    "--quality: Please input a value between 1 and 100."},
        RefusalCase{{"--quality", "101", "--rotate", "90"},
                    "--quality: Please input a value between 1 and 100."},
        RefusalCase{{"--quality", "9x", "--rotate", "90"}, "--quality: Please input digits."},
        RefusalCase{{"--quality=", "--rotate", "90"},
                    "--quality: Please input a value between 1 and 100."},
        RefusalCase{{"--subsampling", "422", "--rotate", "90"},
                    "--subsampling: give one of 420, 444"},
        RefusalCase{{"--png-compression", "best", "--rotate", "90"},
                    "--png-compression: give one of"},
        RefusalCase{{"--tiff-compression", "jpeg", "--rotate", "90"},
                    "--tiff-compression: give one of"},
        RefusalCase{{"--metadata", "some", "--rotate", "90"}, "--metadata: give one of"},
        RefusalCase{{"--reencode=yes", "--rotate", "90"}, "--reencode: takes no value"},
        // Overwriting with nothing but a new encoding of the same file.
        RefusalCase{{"--reencode"}, "nothing to do"},
        RefusalCase{{"--quality", "75"}, "nothing to do"},
        // Anything that makes the result differ from the source is something to do.
        RefusalCase{{"--png-compression", "smallest"}, ""}, RefusalCase{{"--metadata", "none"}, ""},
        RefusalCase{{"--format", "png"}, ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
