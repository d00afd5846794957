// Where exported results land: folder trees kept under the export folder, the name pattern's
// tokens, and the capture date read from EXIF.
#include "ProcessingFixtures.h"
#include "TempDir.h"
#include "processing/Export.h"
#include "processing/FilePlan.h"
#include "settings/ProcessingSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

struct TreeCase {
    const char* name;
    std::vector<std::string> sources; // under the test's folder
    std::vector<std::string> roots;   // "" a file added on its own; else under the folder
    std::vector<std::string> targets; // under out/; "!" refused
};

void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.name;
}

class Trees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Trees, ResultsKeepTheirPlaceBelowTheRoot) {
    const TreeCase& c = GetParam();
    TempDir dir;
    ProcessingSettings settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    std::vector<std::string> sources;
    std::vector<std::string> roots;
    for (size_t k = 0; k < c.sources.size(); ++k) {
        sources.push_back(dir.File(c.sources[k]));
        roots.push_back(c.roots[k].empty() ? "" : dir.File(c.roots[k]));
    }
    const std::vector<PlannedFile> plan = PlanRun(sources, roots, settings).files;
    ASSERT_EQ(plan.size(), c.targets.size());
    for (size_t k = 0; k < plan.size(); ++k) {
        if (c.targets[k] == "!") {
            EXPECT_TRUE(plan[k].Refused()) << c.sources[k] << " -> " << plan[k].target;
            EXPECT_EQ(plan[k].refusal.kind, FileFailure::TargetInUse);
        } else {
            EXPECT_FALSE(plan[k].Refused()) << c.sources[k];
            EXPECT_EQ(plan[k].target, dir.File("out/" + c.targets[k])) << c.sources[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, Trees,
    ::testing::Values(
        TreeCase{"ClashingNamesInTwoFolders",
                 {"in/a/IMG_1.jpg", "in/b/IMG_1.jpg"},
                 {"in", "in"},
                 {"a/IMG_1.jpg", "b/IMG_1.jpg"}},
        TreeCase{"DeepAndTopLevel",
                 {"in/top.png", "in/x/y/z/deep.png"},
                 {"in", "in"},
                 {"top.png", "x/y/z/deep.png"}},
        // Added one by one: flat, as before, so the second result would meet the first.
        TreeCase{"FilesAddedOneByOneStayFlat",
                 {"in/a/IMG_1.jpg", "in/b/IMG_1.jpg"},
                 {"", ""},
                 {"IMG_1.jpg", "!"}},
        // Each folder given is its own root: both land at the top and clash.
        TreeCase{"TwoRootsSameRelativePathClash",
                 {"one/IMG_1.jpg", "two/IMG_1.jpg"},
                 {"one", "two"},
                 {"IMG_1.jpg", "!"}},
        TreeCase{
            "MixedRootedAndLoose", {"in/a/p.png", "loose/p.png"}, {"in", ""}, {"a/p.png", "p.png"}},
        // A root that is not a folder above the file changes nothing.
        TreeCase{"RootNotAboveTheFile", {"in/a/p.png"}, {"elsewhere"}, {"p.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trees, OverwritingIgnoresTheRoot) {
    ProcessingSettings settings;
    settings.overwriteOriginal = 1;
    const auto plan = PlanRun({"/p/in/a/x.png"}, {"/p/in"}, settings).files;
    EXPECT_EQ(plan[0].target, "/p/in/a/x.png");
}

TEST(Trees, SubfoldersAreMadeAndALinkInTheWayIsRefused) {
    TempDir dir;
    ProcessingSettings settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    FailureReason reason;
    ASSERT_TRUE(MakeExportSubfolders(settings, dir.File("out/a/b/x.png"), &reason));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File("out/a/b").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A link in the export tree could lead a result out of the export folder.
    ASSERT_EQ(::mkdir(dir.File("outside").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(dir.File("outside").c_str(), dir.File("out/l").c_str()), 0);
    EXPECT_FALSE(MakeExportSubfolders(settings, dir.File("out/l/c/x.png"), &reason));
    EXPECT_EQ(ListFolder(dir.File("outside")), "");
    // A file where a folder is wanted.
    WriteFileBytes(dir.File("out/f"), "x");
    EXPECT_FALSE(MakeExportSubfolders(settings, dir.File("out/f/x.png"), &reason));
}

struct TokenCase {
    const char* pattern;
    const char* source;
    const char* expected; // file name; "" when no name is left
};

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, ExpandToTheResultsName) {
    const TokenCase& c = GetParam();
    ProcessingSettings settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = "/out";
    settings.exportNamePattern = c.pattern;
    ExportNaming naming;
    naming.position = 7;
    naming.width = 1920;
    naming.height = 1280;
    naming.date = "2021-06-30";
    const std::string path = ExportPathFor(settings, c.source, naming);
    EXPECT_EQ(path, std::string(c.expected).empty() ? "" : std::string("/out/") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Tokens,
    ::testing::Values(TokenCase{"{name}", "/in/IMG_1.JPG", "IMG_1.JPG"},
                      TokenCase{"{name}", "/in/archive.tar.png", "archive.tar.png"},
                      TokenCase{"{name}", "/in/noext", "noext"},
                      TokenCase{"{name}", "/in/.png", ".png"},
                      TokenCase{"{name}_{ext}", "/in/a.tif", "a_tif.tif"},
                      TokenCase{"{n}", "/in/a.png", "7.png"},
                      TokenCase{"{n:3}-{name}", "/in/a.png", "007-a.png"},
                      TokenCase{"{n:1}", "/in/a.png", "7.png"},
                      TokenCase{"{name}-{width}x{height}", "/in/a.jpg", "a-1920x1280.jpg"},
                      TokenCase{"{date} {name}", "/in/a.jpg", "2021-06-30 a.jpg"},
                      TokenCase{"web", "/in/a.gif", "web.gif"},
                      // Nothing is left of the name: refused, never a file called "" or "."
                      TokenCase{"{ext}", "/in/noext", ""}, TokenCase{".{ext}", "/in/noext", ""}));

// A TIFF-structured EXIF block: IFD0 with the Exif pointer, the Exif IFD with
// DateTimeOriginal stored after it.
std::vector<uint8_t> ExifBlock(bool little, const std::string& date) {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) {
        if (little) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        } else {
            b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v));
        }
    };
    auto u32 = [&](uint32_t v) {
        if (little) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        } else {
            u16(v >> 16);
            u16(v & 0xFFFF);
        }
    };
    b.push_back(little ? 'I' : 'M');
    b.push_back(little ? 'I' : 'M');
    u16(42);
    u32(8);
    // IFD0 at 8: one entry, the Exif IFD pointer.
    u16(1);
    u16(0x8769);
    u16(4);
    u32(1);
    u32(26);
    u32(0);
    // Exif IFD at 26: one entry, DateTimeOriginal (ASCII, 20 bytes at 44).
    u16(1);
    u16(0x9003);
    u16(2);
    u32(20);
    u32(44);
    u32(0);
    for (char ch : date) {
        b.push_back(uint8_t(ch));
    }
    b.push_back(0);
    return b;
}

TEST(CaptureDate, ReadFromDateTimeOriginalInBothByteOrders) {
    for (const bool little : {true, false}) {
        const auto block = ExifBlock(little, "2019:07:14 16:05:59");
        EXPECT_EQ(ExifCaptureDate(block.data(), block.size()), "2019-07-14") << little;
    }
}

TEST(CaptureDate, DamagedOrEmptyBlocksGiveNothing) {
    const auto good = ExifBlock(true, "2019:07:14 16:05:59");
    // Cut anywhere: never a read beyond the block, never a date from half of it.
    for (size_t size = 0; size < good.size() - 11; ++size) {
        EXPECT_EQ(ExifCaptureDate(good.data(), size), "") << size;
    }
    const auto blank = ExifBlock(true, "0000:00:00 00:00:00");
    EXPECT_EQ(ExifCaptureDate(blank.data(), blank.size()), "");
    const auto words = ExifBlock(true, "yesterday at noon!!");
    EXPECT_EQ(ExifCaptureDate(words.data(), words.size()), "");
}

TEST(CaptureDate, PlanningTakesSizeAndFileDateWithoutExif) {
    TempDir dir;
    const std::string source = WritePicture(dir, "p.png", 40, 30);
    // A file date well away from today: 2001-02-03 at noon, local time.
    std::tm when{};
    when.tm_year = 101;
    when.tm_mon = 1;
    when.tm_mday = 3;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(::utimes(source.c_str(), times), 0);
    ProcessingSettings settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    settings.resizeWidthEnabled = 1;
    settings.resizeWidthByPixel = 0;
    settings.resizeWidthValue = 50;
    settings.exportNamePattern = "{date}_{width}x{height}";
    const auto plan = PlanRun({source}, {}, settings).files;
    EXPECT_EQ(plan[0].target, dir.File("out/2001-02-03_20x15.png"));
}

TEST(CaptureDate, AFileThatCannotBeReadClaimsNoTarget) {
    TempDir dir;
    WriteFileBytes(dir.File("bad.png"), "not a picture");
    const std::string good = WritePicture(dir, "good.png", 4, 4);
    ProcessingSettings settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    settings.exportNamePattern = "{width}";
    const auto plan = PlanRun({dir.File("bad.png"), good}, {}, settings).files;
    // The unreadable one fails at its load; it does not take "0.png" or refuse the other.
    EXPECT_FALSE(plan[0].Refused());
    EXPECT_FALSE(plan[1].Refused());
    EXPECT_EQ(plan[1].target, dir.File("out/4.png"));
}

} // namespace
