// The plan of a run, read before anything is written: each file's route and what it
// replaces, and the count the window asks before a batch that would replace files for good.
#include "processing/FilePlan.h"

#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/SaveOptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// One planning case: the source's name, whether it is made at 32 x 16 or 8 x 6, the settings
// change, and the route and target state expected.
struct RouteCase {
    const char* name;
    const char* file; // made in the test's folder: 32 x 16 (whole JPEG blocks) or 8 x 6
    bool wholeBlocks;
    std::function<void(ProcessingSettings*)> choose;
    FileRoute route;
    AtTarget atTarget;
};

// Gives gtest the case's name to print, instead of the raw bytes of a struct holding a
// std::function.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class Routes : public ::testing::TestWithParam<RouteCase> {};

// The source is saved at quality 90 and the folder listing plus its bytes are kept, so the last
// check proves planning wrote, moved and deleted nothing.
TEST_P(Routes, AreDecidedFromTheSourceBeforeAnythingIsWritten) {
    const RouteCase& c = GetParam();
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    TwDIB image;
    MakePattern(&image, c.wholeBlocks ? 32 : 8, c.wholeBlocks ? 16 : 6, 3);
    SaveOptions options;
    options.jpegQuality = 90;
    ASSERT_TRUE(SaveImageFile(&image, dir.File(c.file), nullptr, nullptr, options));
    const std::string before = ListFolder(dir.Path()) + ReadFileBytes(dir.File(c.file));
    ProcessingSettings settings;
    settings.exportFolder = dir.File("out");
    c.choose(&settings);
    // The Trash setting must not change the route or what is at the target, only where a replaced
    // file goes.
    for (const int trash : {0, 1}) {
        settings.moveOriginalsToTrash = trash;
        const RunPlan plan = PlanRun({dir.File(c.file)}, {}, settings);
        ASSERT_EQ(plan.files.size(), 1u);
        const PlannedFile& file = plan.files[0];
        EXPECT_EQ(file.route, c.route) << RouteName(file.route) << " with the Trash " << trash;
        EXPECT_EQ(file.atTarget, c.atTarget);
        // Traced: SmallEnoughLeftAlone finds its own source at the target but is Untouched, so
        // Nowhere; QuarterTurnOfWholeBlocks with trash 1 replaces its source, so ToTrash, and with
        // trash 0 ForGood.
        const bool replaces = file.atTarget != AtTarget::Nothing && c.route != FileRoute::Untouched;
        EXPECT_EQ(file.replaced, !replaces ? ReplacedGoes::Nowhere
                                 : trash   ? ReplacedGoes::ToTrash
                                           : ReplacedGoes::ForGood);
    }
    EXPECT_EQ(ListFolder(dir.Path()) + ReadFileBytes(dir.File(c.file)), before)
        << "planning touched a file";
}

// A quarter turn, the one operation these cases expect to go Lossless for a JPEG.
void QuarterTurn(ProcessingSettings* s) {
    s->rotateEnabled = 1;
    s->rotateAngle = 90.0f;
}

// Shrink only to 16 wide: the 8-wide picture is already small enough, the 32-wide one must be
// shrunk.
void ShrinkTo16(ProcessingSettings* s) {
    s->resizeMode = 1;
    s->resizeWidthValue = 16;
    s->resizeShrinkOnly = 1;
}

// Lossless needs a JPEG of whole blocks with losslessWhenPossible left on; taking the source's
// quality keeps it, a PNG is always encoded. Overwriting targets the source itself; exporting to
// the empty out/ or converting to a.jpg beside a.png finds nothing there.
INSTANTIATE_TEST_SUITE_P(
    Plans, Routes,
    ::testing::Values(RouteCase{"QuarterTurnOfWholeBlocks", "a.jpg", true, QuarterTurn,
                                FileRoute::Lossless, AtTarget::OwnSource},
                      RouteCase{"QuarterTurnOfPartBlocks", "a.jpg", false, QuarterTurn,
                                FileRoute::Encode, AtTarget::OwnSource},
                      RouteCase{"QuarterTurnAtTheSourcesQuality", "a.jpg", true,
                                [](ProcessingSettings* s) {
                                    QuarterTurn(s);
                                    s->jpegQualityFromSource = 1;
                                },
                                FileRoute::Lossless, AtTarget::OwnSource},
                      RouteCase{"QuarterTurnReencoded", "a.jpg", true,
                                [](ProcessingSettings* s) {
                                    QuarterTurn(s);
                                    s->losslessWhenPossible = 0;
                                },
                                FileRoute::Encode, AtTarget::OwnSource},
                      RouteCase{"QuarterTurnOfAPng", "a.png", true, QuarterTurn, FileRoute::Encode,
                                AtTarget::OwnSource},
                      RouteCase{"SmallEnoughLeftAlone", "a.png", false, ShrinkTo16,
                                FileRoute::Untouched, AtTarget::OwnSource},
                      RouteCase{"TooLargeShrunk", "a.png", true, ShrinkTo16, FileRoute::Encode,
                                AtTarget::OwnSource},
                      RouteCase{"SmallEnoughCopied", "a.png", false,
                                [](ProcessingSettings* s) {
                                    ShrinkTo16(s);
                                    s->overwriteOriginal = 0;
                                },
                                FileRoute::Copy, AtTarget::Nothing},
                      RouteCase{"ConvertedBesideItsSource", "a.png", false,
                                [](ProcessingSettings* s) {
                                    s->saveFormat = ProcessingSettings::SaveFormat::Jpeg;
                                },
                                FileRoute::Encode, AtTarget::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// Overwriting the three sources with no Trash replaces 3 for good, with the Trash 0. The earlier
// out/a.png is replaced for good but not counted, since out/ holds no source. Converting to BMP
// beside the sources finds only a.bmp already there, so 1.
TEST(PlanCount, CountsWhatWouldBeReplacedForGoodWhereSourcesAre) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    const std::vector<std::string> sources = {WritePicture(dir, "a.png", 8, 6, 1),
                                              WritePicture(dir, "b.png", 8, 6, 2),
                                              WritePicture(dir, "c.png", 8, 6, 3)};
    // Puts a file at a.png's export target so the exported plan finds something to replace.
    WritePicture(dir, "out/a.png", 8, 6, 4); // an earlier result
    ProcessingSettings settings;
    settings.flipEnabled = 1;
    settings.flipHorizontal = 1;
    EXPECT_EQ(PlanRun(sources, {}, settings).ReplacedForGoodInSourceFolders(), 3);
    settings.moveOriginalsToTrash = 1;
    EXPECT_EQ(PlanRun(sources, {}, settings).ReplacedForGoodInSourceFolders(), 0);
    // Earlier results in an export folder that holds no source: replaced without asking.
    settings.moveOriginalsToTrash = 0;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    const RunPlan exported = PlanRun(sources, {}, settings);
    EXPECT_EQ(exported.files[0].replaced, ReplacedGoes::ForGood);
    EXPECT_EQ(exported.ReplacedForGoodInSourceFolders(), 0);
    // Converted beside the sources, replacing the other photos there by choice: counted.
    WritePicture(dir, "a.bmp", 8, 6, 5);
    settings.overwriteOriginal = 1;
    settings.saveFormat = ProcessingSettings::SaveFormat::Bmp;
    settings.existingFiles = ProcessingSettings::ExistingFiles::Replace;
    EXPECT_EQ(PlanRun(sources, {}, settings).ReplacedForGoodInSourceFolders(), 1);
}

} // namespace

namespace {

// The plan reads a picture's size from its headers; a file it would copy as it is (or leave
// untouched) must be one the run could have loaded: a JPEG whose data is cut short after
// sound headers goes the ordinary way, and fails at its load.
TEST(PlanReading, LeavesAsItIsOnlyAPictureThatDecodes) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    TwDIB image;
    MakePattern(&image, 64, 48, 3);
    ASSERT_TRUE(SaveImageFile(&image, dir.File("sound.jpg")));
    const std::string bytes = ReadFileBytes(dir.File("sound.jpg"));
    // Keeps the first two thirds of the bytes: per the note above, headers sound, picture data cut
    // short.
    WriteFileBytes(dir.File("cut.jpg"), bytes.substr(0, bytes.size() * 2 / 3));
    ProcessingSettings settings;
    ShrinkTo16(&settings);
    settings.resizeWidthValue = 100; // larger than either: only shrink leaves them
    for (const int overwrite : {1, 0}) {
        settings.overwriteOriginal = overwrite;
        settings.exportFolder = dir.File("out");
        const RunPlan plan = PlanRun({dir.File("sound.jpg"), dir.File("cut.jpg")}, {}, settings);
        ASSERT_EQ(plan.files.size(), 2u);
        // The sound JPEG, narrower than 100, is left alone when overwriting and copied when
        // exporting; the cut one is planned for Encode, so its failure comes at its load.
        EXPECT_EQ(plan.files[0].route, overwrite ? FileRoute::Untouched : FileRoute::Copy);
        EXPECT_EQ(plan.files[1].route, FileRoute::Encode) << RouteName(plan.files[1].route);
    }
}

} // namespace
