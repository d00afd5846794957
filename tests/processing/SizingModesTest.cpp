// The sizing modes (width and height, long edge, short edge, fit within a box) and "only
// shrink", from the sizes they give to the files a batch writes.

#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "processing/Export.h"
#include "processing/StageSizes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The explicit numbers are the values written into ProcessingSettings::resizeMode; any other
// number, such as 7 below, is an unknown mode.
enum Mode { WidthHeight = 0, LongEdge = 1, ShortEdge = 2, Fit = 3 };

// One sizing case: the settings to apply, the size of the source photo, and the size the resize
// must produce.
struct SizeCase {
    const char* name;
    Mode mode;
    int first, second; // the edge, or the box; width and height by pixels
    bool shrinkOnly;
    int width, height;       // the photo
    int newWidth, newHeight; // the result
};

// For the edge modes, the edge goes into resizeWidthValue, and for Fit the box is width by height.
// Only WidthHeight also needs both sides switched on and measured in pixels.
ProcessingSettings SettingsFor(const SizeCase& c) {
    ProcessingSettings s;
    s.resizeMode = c.mode;
    s.resizeWidthValue = c.first;
    s.resizeHeightValue = c.second;
    s.resizeShrinkOnly = c.shrinkOnly;
    if (c.mode == WidthHeight) {
        s.resizeWidthEnabled = s.resizeHeightEnabled = 1;
        s.resizeWidthByPixel = s.resizeHeightByPixel = 1;
    }
    return s;
}

// Examples traced through the table: LongEdge 1920 on 3000x4000 scales by 1920/4000 = 0.48, giving
// 1440x1920. Fit 1920x1080 on 8000x2000 takes the smaller of 0.24 and 0.54, giving 1920x480. With
// a thin strip, 3 * 100/4000 = 0.075 would round to no rows, so one row is kept.
const SizeCase kSizes[] = {
    {"longPortrait", LongEdge, 1920, 0, false, 3000, 4000, 1440, 1920},
    {"longLandscape", LongEdge, 1920, 0, false, 4000, 3000, 1920, 1440},
    {"longSquare", LongEdge, 1920, 0, false, 2000, 2000, 1920, 1920},
    {"longTinyEnlarged", LongEdge, 1920, 0, false, 64, 48, 1920, 1440},
    {"longTinyShrinkOnly", LongEdge, 1920, 0, true, 64, 48, 64, 48},
    {"longPortraitShrinkOnly", LongEdge, 1920, 0, true, 3000, 4000, 1440, 1920},
    {"longExactlyThatSize", LongEdge, 1920, 0, true, 1920, 1080, 1920, 1080},
    {"longThinStripKeepsARow", LongEdge, 100, 0, false, 4000, 3, 100, 1},
    {"shortPortrait", ShortEdge, 1080, 0, false, 3000, 4000, 1080, 1440},
    {"shortLandscape", ShortEdge, 1080, 0, false, 4000, 3000, 1440, 1080},
    {"shortSquare", ShortEdge, 1080, 0, false, 2000, 2000, 1080, 1080},
    {"shortTinyShrinkOnly", ShortEdge, 1080, 0, true, 64, 48, 64, 48},
    {"fitPortrait", Fit, 1920, 1080, false, 3000, 4000, 810, 1080},
    {"fitLandscape", Fit, 1920, 1080, false, 4000, 3000, 1440, 1080},
    {"fitPanorama", Fit, 1920, 1080, false, 8000, 2000, 1920, 480},
    {"fitSquare", Fit, 1920, 1080, false, 2000, 2000, 1080, 1080},
    {"fitTinyEnlarged", Fit, 1920, 1080, false, 64, 48, 1440, 1080},
    {"fitTinyShrinkOnly", Fit, 1920, 1080, true, 64, 48, 64, 48},
    {"fitBoxWiderThanPictureOnOneSide", Fit, 5000, 1000, true, 4000, 3000, 1333, 1000},
    // The side that follows is rounded to the nearest pixel. Each of these sizes is what
    // vipsthumbnail (-s 1920x1920, -s 1920x1080) and ImageMagick (-resize 1920x1920,
    // 1080x1080^, 1920x1080) made of the same sources.
    {"longRoundsUp", LongEdge, 1920, 0, false, 5640, 3172, 1920, 1080},
    {"longRoundsUpPortrait", LongEdge, 1920, 0, false, 3172, 5640, 1080, 1920},
    {"longRoundsDown", LongEdge, 1920, 0, false, 1203, 797, 1920, 1272},
    {"longRoundsUpEnlarged", LongEdge, 1920, 0, false, 601, 400, 1920, 1278},
    {"longRoundsUpOdd", LongEdge, 1920, 0, false, 2001, 1335, 1920, 1281},
    {"longNearlySquare", LongEdge, 1920, 0, false, 2000, 1999, 1920, 1919},
    {"shortRoundsDown", ShortEdge, 1080, 0, false, 5640, 3172, 1920, 1080},
    {"shortRoundsDownEnlarged", ShortEdge, 1080, 0, false, 1203, 797, 1630, 1080},
    {"shortRoundsUp", ShortEdge, 1080, 0, false, 601, 400, 1623, 1080},
    {"shortNearlySquareRoundsUp", ShortEdge, 1080, 0, false, 2000, 1999, 1081, 1080},
    {"fitRoundsUp", Fit, 1920, 1080, false, 5640, 3172, 1920, 1080},
    {"fitPortraitRoundsDown", Fit, 1920, 1080, false, 3172, 5640, 607, 1080},
    {"fitRoundsDownByHeight", Fit, 1920, 1080, false, 1203, 797, 1630, 1080},
    {"fitRoundsUpByHeight", Fit, 1920, 1080, false, 601, 400, 1623, 1080},
    {"fitNearlySquareRoundsUp", Fit, 1920, 1080, false, 2000, 1999, 1081, 1080},
    {"fitOddRoundsUp", Fit, 1920, 1080, false, 2001, 1335, 1619, 1080},
    {"fitThinStripKeepsARow", Fit, 1920, 1080, false, 4000, 3, 1920, 1},
    // Width and height by their own values still stretch; "only shrink" keeps a side that
    // would grow.
    {"bothStretchPortrait", WidthHeight, 1920, 1080, false, 3000, 4000, 1920, 1080},
    {"bothShrinkOnlyPortrait", WidthHeight, 1920, 1080, true, 3000, 4000, 1920, 1080},
    {"bothShrinkOnlyOneSideGrows", WidthHeight, 1920, 1080, true, 1000, 4000, 1000, 1080},
    {"bothShrinkOnlyTiny", WidthHeight, 1920, 1080, true, 64, 48, 64, 48},
};

class SizingModes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizingModes, GiveTheResultSize) {
    const SizeCase& c = GetParam();
    const ProcessingSettings s = SettingsFor(c);
    // Every case must count as an enabled resize, or ResizeTarget's answer would mean nothing.
    ASSERT_TRUE(StageSizes::ResizeEnabled(s));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(StageSizes::ResizeTarget(s, c.width, c.height, &width, &height));
    EXPECT_EQ(width, c.newWidth);
    EXPECT_EQ(height, c.newHeight);
    // A picture kept at its size passes through; any other is resized.
    const bool kept = c.newWidth == c.width && c.newHeight == c.height;
    EXPECT_EQ(StageSizes::ResizeChangesPicture(s, c.width, c.height), !kept);
}

// The prefix is empty and each case is named by its name field, so a failure names the case that
// broke.
INSTANTIATE_TEST_SUITE_P(, SizingModes, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// The width is set as a percentage, not in pixels. At 100 percent the size stays the same but the
// picture is still resampled; only "only shrink" turns that into a pass-through.
TEST(SizingRules, WidthAndHeightToTheSameSizeStillResampleAsTheyAlwaysHave) {
    ProcessingSettings s;
    s.resizeWidthEnabled = 1;
    s.resizeWidthValue = 100; // percent
    EXPECT_TRUE(StageSizes::ResizeChangesPicture(s, 64, 48));
    s.resizeShrinkOnly = 1;
    EXPECT_FALSE(StageSizes::ResizeChangesPicture(s, 64, 48));
}

// 3172 * 1920 / 5640 = 1079.83. The width-only path truncates this to 1079, whereas the long-edge
// mode (longRoundsUp) rounds the same sum to 1080.
TEST(SizingRules, TheWidthAloneStillTruncatesTheSideThatFollows) {
    ProcessingSettings s;
    s.resizeWidthEnabled = 1;
    s.resizeWidthByPixel = 1;
    s.resizeWidthValue = 1920;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(StageSizes::ResizeTarget(s, 5640, 3172, &width, &height));
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1079); // 1079.83, by the width and height rule
}

// A 0x0 picture is refused, and so is mode 7, which is none of the four modes.
TEST(SizingRules, AnEmptyPictureOrAnUnknownModeIsRefused) {
    ProcessingSettings s;
    s.resizeMode = LongEdge;
    s.resizeWidthValue = 100;
    int w = 0;
    int h = 0;
    EXPECT_FALSE(StageSizes::ResizeTarget(s, 0, 0, &w, &h));
    s.resizeMode = 7;
    EXPECT_FALSE(StageSizes::ResizeTarget(s, 10, 10, &w, &h));
}

// A batch with "only shrink": the small photo is copied as it is, the large one resized.
class ShrinkOnlyBatch : public ::testing::Test {
protected:
    // Because rig is declared first, settings binds to a fully built object. Each Request copies
    // config.settings when it is called, so edits made in SetUp and in the tests reach the run.
    PipelineRig rig;
    ProcessingSettings& settings = rig.config.settings;

    // A JPEG written at a quality a save would not use, so that encoding it again would
    // change its bytes.
    std::string Photo(const std::string& name, int width, int height) {
        TwDIB image;
        // Seed 5 only fixes the pattern, so every photo of a given size has the same pixels.
        MakePattern(&image, width, height, 5);
        SaveOptions options;
        options.jpegQuality = 97;
        const std::string path = rig.dir.File(name);
        EXPECT_TRUE(SaveImageFile(&image, path, nullptr, nullptr, options));
        return path;
    }
    bool Run(const std::string& file) {
        // The "File" stage runs the whole chain from loading the file; the export result is read
        // only as success or failure.
        return bool(ProcessAndExport(rig.Request("File", file), &rig.view));
    }
    // Long edge 32 with "only shrink": a 20x30 photo (long edge 30) is kept. A 60x40 photo becomes
    // 32 x 40*32/60 = 21.33, which rounds to 21.
    void SetUp() override {
        settings.resizeMode = LongEdge;
        settings.resizeWidthValue = 32;
        settings.resizeShrinkOnly = 1;
    }
};

TEST_F(ShrinkOnlyBatch, CopiesASmallPhotoByteForByteAndResizesALargeOne) {
    settings.overwriteOriginal = 0;
    settings.exportFolder = rig.dir.File("out");
    // The export folder has to exist beforehand; the last test shows that a missing one fails the
    // file.
    ASSERT_EQ(mkdir(settings.exportFolder.c_str(), 0755), 0);
    const std::string small = Photo("small.jpg", 20, 30);
    const std::string large = Photo("large.jpg", 60, 40);
    ASSERT_TRUE(Run(small));
    ASSERT_TRUE(Run(large));
    // Equal bytes prove a copy, because saving again would not use quality 97.
    EXPECT_EQ(ReadFileBytes(rig.dir.File("out/small.jpg")), ReadFileBytes(small));
    TwDIB resized;
    ASSERT_TRUE(LoadImageFile(rig.dir.File("out/large.jpg"), &resized));
    EXPECT_EQ(resized.Width(), 32);
    EXPECT_EQ(resized.Height(), 21);
    EXPECT_TRUE(rig.messages.messages.empty());
}

TEST_F(ShrinkOnlyBatch, LeavesASmallSourceUntouchedWhenOverwriting) {
    settings.overwriteOriginal = 1;
    const std::string small = Photo("small.jpg", 20, 30);
    const std::string before = ReadFileBytes(small);
    // The inode is recorded so the test can tell an untouched file from one rewritten with the
    // same bytes.
    struct stat old {};
    ASSERT_EQ(stat(small.c_str(), &old), 0);
    ASSERT_TRUE(Run(small));
    struct stat now {};
    ASSERT_EQ(stat(small.c_str(), &now), 0);
    EXPECT_EQ(ReadFileBytes(small), before);
    EXPECT_EQ(now.st_ino, old.st_ino); // not even replaced by a copy of itself
}

TEST_F(ShrinkOnlyBatch, ACopyThatCannotBeWrittenFailsTheFile) {
    settings.overwriteOriginal = 0;
    // This folder is never created, so the copy has nowhere to go. The file must fail with exactly
    // one message and leave no output.
    settings.exportFolder = rig.dir.File("missing-folder");
    const std::string small = Photo("small.jpg", 20, 30);
    EXPECT_FALSE(Run(small));
    EXPECT_EQ(rig.messages.messages.size(), 1u);
    EXPECT_FALSE(FileExists(rig.dir.File("missing-folder/small.jpg")));
}

// One case of whether the output would be the source file as it is: flip turns on flipEnabled, and
// expected is the answer WouldSaveAsSource must give.
struct SaveAsSourceCase {
    const char* name;
    const char* sourceName; // a JPEG's content under this name
    const char* outputName;
    bool flip;
    bool expected;
};

const SaveAsSourceCase kSaveAsSource[] = {
    {"sameFormat", "a.jpg", "out.jpeg", false, true},
    {"otherExtensionOtherFormat", "a.jpg", "out.png", false, false},
    // The format is the content's: a JPEG named .png becomes a PNG when saved.
    {"misnamedSource", "a.png", "out.png", false, false},
    {"anOperationLeft", "a.jpg", "out.jpg", true, false},
};

class SaveAsSource : public ::testing::TestWithParam<SaveAsSourceCase> {};

TEST_P(SaveAsSource, OnlyWhenNothingChangesAndTheFormatIsTheSources) {
    const SaveAsSourceCase& c = GetParam();
    TempDir dir;
    TwDIB image;
    // The settings below use long edge 100 with "only shrink", so this 8x6 picture is never
    // resized. Only a flip or a change of format can make the output differ.
    MakePattern(&image, 8, 6);
    const std::string source = dir.File("source.jpg");
    ASSERT_TRUE(SaveImageFile(&image, source));
    const std::string named = dir.File(c.sourceName);
    // The same JPEG bytes are stored under the case's name, so the extension can differ from the
    // actual content.
    WriteFileBytes(named, ReadFileBytes(source));
    ProcessingSettings s;
    s.resizeMode = LongEdge;
    s.resizeWidthValue = 100;
    s.resizeShrinkOnly = 1;
    s.flipEnabled = c.flip;
    // The picture's size, 8x6, is passed in directly, so the check does not need to load the file.
    EXPECT_EQ(WouldSaveAsSource(s, named, dir.File(c.outputName), 8, 6), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, SaveAsSource, ::testing::ValuesIn(kSaveAsSource),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
