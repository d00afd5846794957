// A JPEG keeps what it can of its source's encoding: a file whose only change is its
// metadata keeps its compressed data, and one whose turn cannot rearrange its blocks is
// encoded again at the source's quality and colour resolution.
#include "JpegBlocks.h"
#include "MetadataFixtures.h"
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "processing/Export.h"
#include "processing/FilePlan.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using S = ProcessingSettings;

// A JPEG of that size, quality and colour resolution in the folder; its path.
std::string Photo(const TempDir& dir, const std::string& name, int width, int height,
                  int quality = 80, JpegSubsampling subsampling = JpegSubsampling::Yuv420) {
    TwDIB image;
    MakePattern(&image, width, height, 9);
    SaveOptions options;
    options.jpegQuality = quality;
    options.jpegSubsampling = subsampling;
    const std::string path = dir.File(name);
    // A failed save is recorded but the path is still returned, because gtest's ASSERT macros can
    // only be used in functions that return void.
    EXPECT_TRUE(SaveImageFile(&image, path, nullptr, nullptr, options));
    return path;
}

// Resize mode 1 with a width of 1920 that only shrinks: a picture narrower than 1920, such as 800
// x 600, is left at its size, so these settings by themselves change nothing and plan a Copy,
// while a 2400 x 1800 picture must shrink and is encoded.
void ShrinkOnlyTo1920(S* s) {
    s->resizeMode = 1;
    s->resizeWidthValue = 1920;
    s->resizeShrinkOnly = 1;
}

// Adds removing the location to a resize that leaves small pictures alone, so for an 800 x 600
// JPEG the metadata is the only change and the plan can keep the compressed data.
void NoLocation(S* s) {
    ShrinkOnlyTo1920(s);
    s->metadata = S::Metadata::RemoveLocation;
}

// One planning case: the file name's extension picks how the source is written, choose adjusts the
// settings, and route is the plan the case expects.
struct MetadataOnlyCase {
    const char* name;
    const char* file;
    int width, height;
    std::function<void(S*)> choose;
    FileRoute route;
};

// gtest prints a failing parameter with this overload, showing the case's name instead of its raw
// bytes.
void PrintTo(const MetadataOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class MetadataOnly : public ::testing::TestWithParam<MetadataOnlyCase> {};

TEST_P(MetadataOnly, KeepsTheCompressedDataOfAJpegOnly) {
    const MetadataOnlyCase& c = GetParam();
    TempDir dir;
    // A fresh TempDir has no out folder, so mkdir must return 0; the settings below point the
    // export there.
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    // A .png name is written by WritePicture; anything else is a JPEG from Photo at its default
    // quality 80 and 4:2:0.
    const std::string source = std::string(c.file).ends_with(".png")
                                   ? WritePicture(dir, c.file, c.width, c.height)
                                   : Photo(dir, c.file, c.width, c.height);
    S settings;
    // With overwriting off, results go to the export folder instead of replacing the source.
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    // The case's choice runs after the base settings, so it can override them.
    c.choose(&settings);
    // One source is planned, so files[0] is its only plan.
    const PlannedFile file = PlanRun({source}, {}, settings).files[0];
    EXPECT_EQ(file.route, c.route) << RouteName(file.route);
    // Even the Lossless cases move no blocks, because none of them turns the picture.
    EXPECT_EQ(file.losslessTurn, JpegTurn::None);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, MetadataOnly,
    ::testing::Values(MetadataOnlyCase{"ShrinkOnlyWithoutLocation", "a.jpg", 800, 600, NoLocation,
                                       FileRoute::Lossless},
                      // The blocks need not be whole when nothing moves them.
                      MetadataOnlyCase{"PartBlocksWithoutLocation", "a.jpg", 801, 603, NoLocation,
                                       FileRoute::Lossless},
                      MetadataOnlyCase{"OnlyTheColourProfile", "a.jpg", 800, 600,
                                       [](S* s) {
                                           ShrinkOnlyTo1920(s);
                                           // Keeping only the colour profile is a metadata change
                                           // too, so it stays Lossless like removing the location.
                                           s->metadata = S::Metadata::OnlyColourProfile;
                                       },
                                       FileRoute::Lossless},
                      MetadataOnlyCase{"NothingChangedIsCopied", "a.jpg", 800, 600,
                                       ShrinkOnlyTo1920, FileRoute::Copy},
                      MetadataOnlyCase{"LargeEnoughToShrink", "a.jpg", 2400, 1800, NoLocation,
                                       FileRoute::Encode},
                      MetadataOnlyCase{"AQualityChosen", "a.jpg", 800, 600,
                                       [](S* s) {
                                           NoLocation(s);
                                           // Choosing a quality asks for new compressed data, so
                                           // the plan encodes even though the picture is small.
                                           s->jpegQuality = 90;
                                       },
                                       FileRoute::Encode},
                      MetadataOnlyCase{"FullColourChosen", "a.jpg", 800, 600,
                                       [](S* s) {
                                           NoLocation(s);
                                           // Full colour asks for a colour resolution other than
                                           // the source's 4:2:0, which only an encoding can give.
                                           s->jpegFullColour = 1;
                                       },
                                       FileRoute::Encode},
                      MetadataOnlyCase{"AlwaysReencoded", "a.jpg", 800, 600,
                                       [](S* s) {
                                           NoLocation(s);
                                           // With lossless saving turned off, the plan encodes
                                           // even when metadata is the only change.
                                           s->losslessWhenPossible = 0;
                                       },
                                       FileRoute::Encode},
                      MetadataOnlyCase{"APng", "a.png", 80, 60, NoLocation, FileRoute::Encode}),
    [](const auto& info) { return std::string(info.param.name); });

// A quarter turn clockwise, the kind of turn that can be done on the blocks when the picture's
// size allows it.
void QuarterTurn(S* s) {
    s->rotateEnabled = 1;
    s->rotateAngle = 90.0f;
}

// The note the plan and the run carry when a turn falls back to encoding.
constexpr const char* kNotWholeBlocks = "re-encoded: not a whole number of blocks";

// A turn's planning case: quality and subsampling are what the plan must choose, and told says
// whether the plan must carry the note.
struct FallbackCase {
    const char* name;
    const char* file;
    int width, height; // 64 x 48 is whole blocks at every colour resolution
    int sourceQuality;
    JpegSubsampling sourceSubsampling;
    std::function<void(S*)> choose;
    FileRoute route;
    int quality;
    std::optional<JpegSubsampling> subsampling; // empty: the settings'
    bool told;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class LosslessFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(LosslessFallback, KeepsTheSourcesQualityWhenNoneWasChosen) {
    const FallbackCase& c = GetParam();
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    const std::string source =
        std::string(c.file).ends_with(".png")
            ? WritePicture(dir, c.file, c.width, c.height)
            : Photo(dir, c.file, c.width, c.height, c.sourceQuality, c.sourceSubsampling);
    S settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    c.choose(&settings);
    const PlannedFile file = PlanRun({source}, {}, settings).files[0];
    EXPECT_EQ(file.route, c.route) << RouteName(file.route);
    // Where the fallback keeps the source's quality this is the source's value, for example 92 for
    // PartBlocks420; otherwise it is 75, including the Lossless plan of WholeBlocksStayLossless.
    EXPECT_EQ(file.jpegQuality, c.quality);
    // An empty optional means the plan leaves the colour resolution to the settings.
    EXPECT_EQ(file.jpegSubsampling, c.subsampling);
    // Only a fallback forced by part blocks carries the note; a quality or colour the user chose
    // gets an empty note.
    EXPECT_EQ(file.note, c.told ? kNotWholeBlocks : "");
}

using Sub = JpegSubsampling;

// 40 x 30 has part blocks at every colour resolution: 30 is not a multiple of 8, and 40 is not a
// multiple of 16. A quarter turn of such a source is therefore encoded again at the source's
// quality and subsampling, for example 88 and 4:4:0 for PartBlocks440.
INSTANTIATE_TEST_SUITE_P(
    Plans, LosslessFallback,
    ::testing::Values(
        FallbackCase{"PartBlocks420", "a.jpg", 40, 30, 92, Sub::Yuv420, QuarterTurn,
                     FileRoute::Encode, 92, Sub::Yuv420, true},
        FallbackCase{"PartBlocks422", "a.jpg", 40, 30, 92, Sub::Yuv422, QuarterTurn,
                     FileRoute::Encode, 92, Sub::Yuv422, true},
        FallbackCase{"PartBlocks440", "a.jpg", 40, 30, 88, Sub::Yuv440, QuarterTurn,
                     FileRoute::Encode, 88, Sub::Yuv440, true},
        FallbackCase{"PartBlocks444", "a.jpg", 40, 30, 60, Sub::Yuv444, QuarterTurn,
                     FileRoute::Encode, 60, Sub::Yuv444, true},
        FallbackCase{"CutOffTheBlocks", "a.jpg", 64, 48, 92, Sub::Yuv420,
                     [](S* s) {
                         // 64 x 48 is made of whole blocks, but cutting 3 pixels off the left
                         // moves the edge off the block grid, so this case falls back like the
                         // part-block ones.
                         QuarterTurn(s);
                         s->cutLeftEnabled = 1;
                         s->cutLeftValue = 3;
                     },
                     FileRoute::Encode, 92, Sub::Yuv420, true},
        FallbackCase{"TheSourcesQualityAskedFor", "a.jpg", 40, 30, 92, Sub::Yuv422,
                     [](S* s) {
                         QuarterTurn(s);
                         // Asking for the source's quality gives the same result as the fallback's
                         // own choice, and the note is still given.
                         s->jpegQualityFromSource = 1;
                     },
                     FileRoute::Encode, 92, Sub::Yuv422, true},
        FallbackCase{"WholeBlocksStayLossless", "a.jpg", 64, 48, 92, Sub::Yuv420, QuarterTurn,
                     FileRoute::Lossless, 75, std::nullopt, false},
        FallbackCase{"AQualityChosen", "a.jpg", 40, 30, 92, Sub::Yuv422,
                     [](S* s) {
                         QuarterTurn(s);
                         // A chosen quality wins over the source's 92; the colour resolution is
                         // left to the settings and no note is given.
                         s->jpegQuality = 90;
                     },
                     FileRoute::Encode, 90, std::nullopt, false},
        FallbackCase{"FullColourChosen", "a.jpg", 40, 30, 92, Sub::Yuv422,
                     [](S* s) {
                         QuarterTurn(s);
                         // Full colour leaves the quality at 75 and the subsampling to the
                         // settings, with no note.
                         s->jpegFullColour = 1;
                     },
                     FileRoute::Encode, 75, std::nullopt, false},
        FallbackCase{"AlwaysReencoded", "a.jpg", 40, 30, 92, Sub::Yuv420,
                     [](S* s) {
                         QuarterTurn(s);
                         // With lossless saving turned off the turn is an ordinary encoding, so
                         // nothing is kept from the source.
                         s->losslessWhenPossible = 0;
                     },
                     FileRoute::Encode, 75, std::nullopt, false},
        FallbackCase{"AnyOtherAngle", "a.jpg", 40, 30, 92, Sub::Yuv420,
                     [](S* s) {
                         QuarterTurn(s);
                         // 45 degrees cannot be done by moving blocks, so this is an ordinary
                         // encoding at 75, not a fallback.
                         s->rotateAngle = 45.0f;
                     },
                     FileRoute::Encode, 75, std::nullopt, false},
        FallbackCase{"APng", "a.png", 40, 30, 0, Sub::Yuv420, QuarterTurn, FileRoute::Encode,
                     75, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The file written: the source's quality and colour resolution, and the note in the result.
TEST(LosslessFallbackWrite, WritesAtTheSourcesQualityAndColourResolution) {
    PipelineRig rig;
    S& settings = rig.config.settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = rig.dir.File("out");
    ASSERT_EQ(::mkdir(settings.exportFolder.c_str(), 0755), 0);
    QuarterTurn(&settings);
    // 40 x 30 at quality 92 and 4:2:2 cannot be turned on its blocks, so the run falls back.
    const std::string source = Photo(rig.dir, "a.jpg", 40, 30, 92, Sub::Yuv422);
    const RunResult done = ProcessAndExport(rig.Request("File", source), &rig.view);
    ASSERT_TRUE(done);
    // The plan's note reaches the run's result.
    EXPECT_EQ(done.note, kNotWholeBlocks);
    const std::string result = rig.dir.File("out/a.jpg");
    // The quality is estimated from the written file, so this checks what was encoded, not only
    // what was planned.
    EXPECT_EQ(EstimateJpegQualityOfFile(result), 92);
    JpegSubsampling subsampling{};
    ASSERT_TRUE(ReadJpegSubsamplingOfFile(result, &subsampling));
    EXPECT_EQ(subsampling, Sub::Yuv422);
    TwDIB turned;
    ASSERT_TRUE(LoadImageFile(result, &turned));
    // A 40 x 30 source turned a quarter is 30 wide and 40 high.
    EXPECT_EQ(turned.Width(), 30);
    EXPECT_EQ(turned.Height(), 40);
    // The fallback is reported only as the note, never as a message.
    EXPECT_TRUE(rig.messages.messages.empty());
}

class KeptBlocks : public ::testing::Test {
protected:
    PipelineRig rig;
    // A reference into the rig's settings; it is declared after rig, so rig is built first and the
    // reference is valid.
    S& settings = rig.config.settings;

    void SetUp() override {
        settings.overwriteOriginal = 0;
        settings.exportFolder = rig.dir.File("out");
        ASSERT_EQ(::mkdir(settings.exportFolder.c_str(), 0755), 0);
        // Every test here removes the location and resizes only pictures wider than 1920, so for
        // small photos the metadata is the only change.
        NoLocation(&settings);
    }
    JpegBlocks BlocksOf(const std::string& path) {
        JpegBlocks blocks;
        // On a failed read this records the failure and returns default blocks, so the comparisons
        // that follow also fail.
        EXPECT_TRUE(ReadJpegBlocks(ReadFileBytes(path), &blocks)) << path;
        return blocks;
    }
};

TEST_F(KeptBlocks, ASmallPhotoLosesItsLocationAndKeepsItsBlocks) {
    // 200 x 150 is not whole 16-pixel blocks, which does not matter when nothing moves them.
    const std::string source = Photo(rig.dir, "a.jpg", 200, 150, 80);
    WriteLocationMetadata(source);
    // The camera make being present shows the metadata was written before the run.
    ASSERT_FALSE(ReadMetadataWithExiv2(source).make.empty());
    ASSERT_TRUE(ProcessAndExport(rig.Request("File", source), &rig.view));
    const std::string result = rig.dir.File("out/a.jpg");
    // Equal blocks mean the compressed data went through untouched.
    EXPECT_EQ(BlocksOf(result), BlocksOf(source));
    const std::vector<std::string> keys = MetadataKeysWithExiv2(result);
    // Every metadata key left must be free of GPS.
    for (const std::string& key : keys) {
        EXPECT_EQ(key.find("GPS"), std::string::npos) << key;
    }
    // The make survives, so only the location was removed.
    EXPECT_EQ(ReadMetadataWithExiv2(result).make, ReadMetadataWithExiv2(source).make);
    EXPECT_TRUE(rig.messages.messages.empty());
}

TEST_F(KeptBlocks, ATurnedPhotoIsSetUprightOnItsBlocks) {
    // Stored on its side, whole blocks: the result stands upright, no turn left in EXIF.
    const std::string source = Photo(rig.dir, "a.jpg", 64, 48, 80);
    // Orientation 6 marks the stored 64 x 48 picture as lying on its side.
    WriteOrientation(source, 6);
    // The test depends on a Lossless plan; an encoding would pass the size checks without keeping
    // any blocks.
    ASSERT_EQ(PlanRun({source}, {}, settings).files[0].route, FileRoute::Lossless);
    ASSERT_TRUE(ProcessAndExport(rig.Request("File", source), &rig.view));
    const JpegBlocks result = BlocksOf(rig.dir.File("out/a.jpg"));
    EXPECT_EQ(result.width, 48);
    EXPECT_EQ(result.height, 64);
    const int orientation = ReadMetadataWithExiv2(rig.dir.File("out/a.jpg")).orientation;
    // 0 (no tag) and 1 (upright) both mean no turn is left to apply.
    EXPECT_TRUE(orientation == 0 || orientation == 1) << orientation;
    // Blocks laid on their side: the source's quantisation, rows and columns exchanged (a
    // new encoding would have made the default tables), and as many coefficients.
    const JpegBlocks before = BlocksOf(source);
    ASSERT_EQ(result.components.size(), before.components.size());
    const std::vector<int>& turned = result.components[0].quantisation;
    const std::vector<int>& own = before.components[0].quantisation;
    ASSERT_EQ(turned.size(), 64u);
    ASSERT_EQ(own.size(), 64u);
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            // Laying blocks on their side transposes each 8 x 8 table, so entry (v, u) of the
            // result is entry (u, v) of the source; for example index 1 of the result must equal
            // index 8 of the source.
            EXPECT_EQ(turned[size_t(v * 8 + u)], own[size_t(u * 8 + v)]) << v << "," << u;
        }
    }
    // The same number of coefficients shows the blocks were moved, not made again.
    EXPECT_EQ(result.components[0].coefficients.size(), before.components[0].coefficients.size());
}

} // namespace
