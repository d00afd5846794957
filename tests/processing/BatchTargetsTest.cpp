// One run never writes two results into one file, nor a result over a file that another of
// its items reads; files are compared as the system resolves their paths. These drive the
// batch loop the window runs, on real files.
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwTool.h"
#include "processing/BatchRunner.h"
#include "processing/PathIdentity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One scenario for a whole run. Folders are made first, then links, then pictures, and the list is
// filled last; every path is relative to the rig's temporary folder.
struct CollisionCase {
    const char* name;
    std::vector<std::string> folders;
    // The target text goes to symlink unchanged, so a relative target such as "../real/deep"
    // resolves from the folder that holds the link.
    std::vector<std::pair<std::string, std::string>> links; // link -> text of its target
    std::vector<std::string> pictures;
    std::vector<std::string> items; // the list's paths, under the test's folder
    const char* exportFolder;       // nullptr: overwrite the sources
    // The expected Status column in list order. Its size is also the expected number of files
    // taken, and its "OK" and "Error" counts are the expected succeeded and failed counts.
    std::vector<std::string> statuses;
    // Files that must hold their picture flipped exactly once: file -> picture it came from.
    std::vector<std::pair<std::string, std::string>> results;
    // Compared byte for byte with the file as it was right after it was saved, so any rewrite
    // shows even if the pixels come out the same.
    std::vector<std::string> untouched; // pictures that keep their bytes
    // For each "Error", in order: the output path named by the message and a part of its
    // details.
    std::vector<std::pair<std::string, std::string>> refusals;
    // "{name}" keeps the source's file name. In the "p{n}" cases the comments name the first
    // item's result p1 and the second's p2, so the number follows the item's place in the run.
    const char* namePattern = "{name}";
};

// gtest prints a parameter through this hook, so a failing case is reported by its name and not as
// raw bytes.
void PrintTo(const CollisionCase& c, std::ostream* os) {
    *os << c.name;
}

class Collisions : public ::testing::TestWithParam<CollisionCase> {};

// A horizontal flip is its own inverse. A result written twice, or a source read after it was
// replaced, would hold the picture unflipped or flipped twice, and the check against one flip
// would fail.
TEST_P(Collisions, TheFirstWritesAndLaterOnesFailWithoutTouchingAnything) {
    const CollisionCase& c = GetParam();
    PipelineRig rig;
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    // Overwriting is switched on only in the cases that give no export folder.
    rig.config.settings.overwriteOriginal = c.exportFolder == nullptr ? 1 : 0;
    if (c.exportFolder != nullptr) {
        rig.config.settings.exportFolder = rig.dir.File(c.exportFolder);
    }
    rig.config.settings.exportNamePattern = c.namePattern;
    for (const std::string& folder : c.folders) {
        ASSERT_EQ(mkdir(rig.dir.File(folder).c_str(), 0755), 0) << folder;
    }
    for (const auto& [link, target] : c.links) {
        ASSERT_EQ(symlink(target.c_str(), rig.dir.File(link).c_str()), 0) << link;
    }
    // made keeps each picture's pixels to build the expected result; before keeps its saved bytes
    // for the untouched check.
    std::map<std::string, TwDIB> made;
    std::map<std::string, std::string> before;
    uint32_t seed = 1;
    for (const std::string& picture : c.pictures) {
        // Seed 1 gives a 4x2 picture, seed 2 a 5x2 one, and so on. Each picture differs in width
        // and pattern, so a result shows which source it came from.
        MakePattern(&made[picture], 3 + int(seed), 2, seed);
        ASSERT_TRUE(SaveImageFile(&made[picture], rig.dir.File(picture)));
        before[picture] = ReadFileBytes(rig.dir.File(picture));
        ++seed;
    }
    for (const std::string& item : c.items) {
        // Each item starts with an empty status and is not selected; the whole-list request takes
        // it anyway.
        rig.list.items.push_back({"", rig.dir.File(item), false});
    }
    ProcessRequest request = rig.Request("File");
    request.requestMode = kRequestAll;
    // The run writes each item's status into rig.list and each error message, with its details,
    // into rig.messages.
    const BatchResult done = RunBatchAll(request, &rig.list);

    EXPECT_EQ(rig.list.Statuses(), c.statuses);
    // The counts the batch returns agree with what the list was told.
    EXPECT_EQ(done.taken, int(c.statuses.size()));
    EXPECT_EQ(done.succeeded, int(std::count(c.statuses.begin(), c.statuses.end(), "OK")));
    EXPECT_EQ(done.failed, int(std::count(c.statuses.begin(), c.statuses.end(), "Error")));
    // The expected picture is the saved one flipped once in memory, in the same direction the
    // settings ask of the run.
    for (const auto& [file, picture] : c.results) {
        TwDIB expected;
        ASSERT_TRUE(TwTool::Flip(&made[picture], &expected, true, false));
        TwDIB written;
        ASSERT_TRUE(LoadImageFile(rig.dir.File(file), &written)) << file;
        EXPECT_TRUE(SameBlock(written, expected))
            << file << " should hold " << picture << " flipped once";
    }
    for (const std::string& picture : c.untouched) {
        EXPECT_EQ(ReadFileBytes(rig.dir.File(picture)), before[picture]) << picture;
    }
    // ASSERT, not EXPECT, so that the indexing below stays within both vectors.
    ASSERT_EQ(rig.messages.messages.size(), c.refusals.size());
    for (size_t k = 0; k < c.refusals.size(); ++k) {
        // The message names the output that was refused. The details must contain the full path of
        // the clashing file; in OneFileThroughALinkedFolder that is the test folder followed by
        // "/real/a.png".
        EXPECT_EQ(rig.messages.messages[k],
                  "Export file error : " + rig.dir.File(c.refusals[k].first));
        EXPECT_NE(rig.messages.details[k].find(rig.dir.Path() + "/" + c.refusals[k].second),
                  std::string::npos)
            << rig.messages.details[k];
    }
    // No temporary file or stray result was left anywhere.
    for (const std::string& folder : c.folders) {
        // The listing is searched as one text, so a single find covers every name in the folder.
        EXPECT_EQ(ListFolder(rig.dir.File(folder)).find(".quillmar"), std::string::npos);
    }
}

// This name holds a newline, a tab and the word OK. Its case expects the same outcome as
// SameNameFromTwoFoldersIntoOne, so such characters must not change how paths are matched.
const std::string kNewline = "a\nOK\tb.png";

// Each case is named by its name field, which gtest requires to hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, Collisions,
    ::testing::Values(
        CollisionCase{"SameNameFromTwoFoldersIntoOne",
                      {"d1", "d2", "out"},
                      {},
                      {"d1/x.png", "d2/x.png"},
                      {"d1/x.png", "d2/x.png"},
                      "out",
                      {"OK", "Error"},
                      {{"out/x.png", "d1/x.png"}},
                      {"d1/x.png", "d2/x.png"},
                      {{"out/x.png", "d1/x.png"}}},
        // The result of d1/a.png (the first, "p1") would replace d2/p1.png before d2/p1.png
        // is read; d2/p1.png's own result is "p2".
        CollisionCase{"OutputFolderHoldsAnotherSource",
                      {"d1", "d2"},
                      {},
                      {"d1/a.png", "d2/p1.png"},
                      {"d1/a.png", "d2/p1.png"},
                      "d2",
                      {"Error", "OK"},
                      {{"d2/p2.png", "d2/p1.png"}},
                      {"d1/a.png", "d2/p1.png"},
                      {{"d2/p1.png", "d2/p1.png"}},
                      "p{n}"},
        // Also when the file read comes first: it would be replaced once read.
        CollisionCase{"OutputFolderHoldsAnEarlierSource",
                      {"d1", "d2"},
                      {},
                      {"d1/a.png", "d2/p2.png"},
                      {"d2/p2.png", "d1/a.png"},
                      "d2",
                      {"OK", "Error"},
                      {{"d2/p1.png", "d2/p2.png"}},
                      {"d1/a.png", "d2/p2.png"},
                      {{"d2/p2.png", "d2/p2.png"}},
                      "p{n}"},
        CollisionCase{"OneFileThroughALinkedFolder",
                      {"real"},
                      {{"alias", "real"}},
                      {"real/a.png"},
                      {"real/a.png", "alias/a.png"},
                      nullptr,
                      {"OK", "Error"},
                      {{"real/a.png", "real/a.png"}},
                      {},
                      {{"alias/a.png", "real/a.png"}}},
        CollisionCase{"OneFileThroughALinkedName",
                      {"d"},
                      {{"d/b.png", "a.png"}},
                      {"d/a.png"},
                      {"d/a.png", "d/b.png"},
                      nullptr,
                      {"OK", "Error"},
                      {{"d/a.png", "d/a.png"}},
                      {},
                      {{"d/b.png", "d/a.png"}}},
        CollisionCase{"OneFileWithADotInItsPath",
                      {"d"},
                      {},
                      {"d/a.png"},
                      {"d/a.png", "d/./a.png"},
                      nullptr,
                      {"OK", "Error"},
                      {{"d/a.png", "d/a.png"}},
                      {},
                      {{"d/./a.png", "d/a.png"}}},
        // sublink/.. is the folder above the link's target, not lk/other: the photo the
        // system opens is lk/real/photo.png, and lk/other/photo.png stays as it is.
        CollisionCase{"DotDotAfterALinkIsWhatTheSystemOpens",
                      {"lk", "lk/real", "lk/real/deep", "lk/other"},
                      {{"lk/other/sublink", "../real/deep"}},
                      {"lk/real/photo.png", "lk/other/photo.png"},
                      {"lk/other/sublink/../photo.png"},
                      nullptr,
                      {"OK"},
                      {{"lk/real/photo.png", "lk/real/photo.png"}},
                      {"lk/other/photo.png"},
                      {}},
        CollisionCase{"DotDotAfterALinkMeetsTheSameFile",
                      {"lk", "lk/real", "lk/real/deep", "lk/other"},
                      {{"lk/other/sublink", "../real/deep"}},
                      {"lk/real/photo.png", "lk/other/photo.png"},
                      {"lk/real/photo.png", "lk/other/sublink/../photo.png", "lk/other/photo.png"},
                      nullptr,
                      {"OK", "Error", "OK"},
                      {{"lk/real/photo.png", "lk/real/photo.png"},
                       {"lk/other/photo.png", "lk/other/photo.png"}},
                      {},
                      {{"lk/other/sublink/../photo.png", "lk/real/photo.png"}}},
        CollisionCase{"NamesWithANewline",
                      {"d1", "d2", "out"},
                      {},
                      {"d1/" + kNewline, "d2/" + kNewline},
                      {"d1/" + kNewline, "d2/" + kNewline},
                      "out",
                      {"OK", "Error"},
                      {{"out/" + kNewline, "d1/" + kNewline}},
                      {"d1/" + kNewline, "d2/" + kNewline},
                      {{"out/" + kNewline, "d1/" + kNewline}}},
        CollisionCase{"DistinctNamesAreAllWritten",
                      {"d1", "d2", "out"},
                      {},
                      {"d1/a.png", "d2/b.png"},
                      {"d1/a.png", "d2/b.png"},
                      "out",
                      {"OK", "OK"},
                      {{"out/a.png", "d1/a.png"}, {"out/b.png", "d2/b.png"}},
                      {"d1/a.png", "d2/b.png"},
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the items a run takes count: an item left out of "Resize selected files" is not read
// by that run, and the selected items collide among themselves as in a whole run.
TEST(CollisionsOfSelected, OnlyTheItemsOfTheRunCount) {
    // The selection runs d1 and d3 into d2. Both results are named p.png, and d2/p.png is a list
    // item that is not selected.
    PipelineRig rig;
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipVertical = 1;
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("d2");
    for (const char* folder : {"d1", "d2", "d3"}) {
        ASSERT_EQ(mkdir(rig.dir.File(folder).c_str(), 0755), 0);
    }
    // Widths 4, 5 and 6 tell the three pictures apart once written.
    const std::string d1 = WritePicture(rig.dir, "d1/p.png", 4, 2, 1);
    const std::string d2 = WritePicture(rig.dir, "d2/p.png", 5, 2, 2);
    const std::string d3 = WritePicture(rig.dir, "d3/p.png", 6, 2, 3);
    // Each item holds a status, a path and whether it is selected. The item left out keeps "old",
    // which shows it was not touched.
    rig.list.items = {{"old", d1, true}, {"old", d2, false}, {"old", d3, true}};
    const std::string d2Before = ReadFileBytes(d2);
    const std::string d3Before = ReadFileBytes(d3);
    ProcessRequest request = rig.Request("File");
    request.requestMode = kRequestSelected;
    const BatchResult done = RunBatchSelected(request, &rig.list);
    EXPECT_EQ(done.taken, 2);
    EXPECT_EQ(done.succeeded, 1);
    // d1's result may replace d2/p.png because this run never reads it. d3's result needs the same
    // file d1 already wrote, so it fails.
    EXPECT_EQ(done.failed, 1);
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"OK", "old", "Error"}));
    TwDIB written;
    ASSERT_TRUE(LoadImageFile(d2, &written));
    EXPECT_EQ(written.Width(), 4); // d1's result
    EXPECT_EQ(ReadFileBytes(d3), d3Before);
    EXPECT_NE(ReadFileBytes(d2), d2Before);
}

struct AbsoluteCase {
    const char* given;
    const char* expected; // "@" stands for the working folder
};

class AbsolutePaths : public ::testing::TestWithParam<AbsoluteCase> {};

// Relative paths are joined to the working folder, and "." and empty parts are dropped. ".." stays
// as text because after a link it need not lead to the parent of the folder written before it.
TEST_P(AbsolutePaths, DropDotsAndEmptyPartsButKeepDotDot) {
    // getcwd returns null when the folder does not fit in the buffer; the ASSERT stops the test
    // there.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string expected = GetParam().expected;
    // "@/a.png" becomes the working folder followed by "/a.png".
    if (expected[0] == '@') {
        expected = std::string(cwd) + expected.substr(1);
    }
    EXPECT_EQ(AbsolutePathAsGiven(GetParam().given), expected);
}

// Worked example: "//x//./y/." loses its empty parts and dots and becomes "/x/y". The newline case
// passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, AbsolutePaths,
                         ::testing::Values(AbsoluteCase{"a.png", "@/a.png"},
                                           AbsoluteCase{"./a.png", "@/a.png"},
                                           AbsoluteCase{"lk/sub/../a.png", "@/lk/sub/../a.png"},
                                           AbsoluteCase{"//x//./y/.", "/x/y"},
                                           AbsoluteCase{"/", "/"},
                                           AbsoluteCase{"/p/../q\n.png", "/p/../q\n.png"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Each entry is the index of the first earlier path naming the same file, or -1 when none does.
TEST(SameFile, PathsOfOneFileAreFoundWhateverTheirText) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real", dir.File("alias").c_str()), 0);
    WriteFileBytes(dir.File("real/a.png"), "x");
    // hard.png shares no path text with real/a.png, yet both name one file, so it is expected to
    // match index 0.
    ASSERT_EQ(link(dir.File("real/a.png").c_str(), dir.File("hard.png").c_str()), 0);
    // missing.png does not exist, yet alias/../missing.png matches it at 4. In the same way
    // alias/b.png matches real/b.png at 6, so paths to files not yet written are matched through
    // links too.
    const std::vector<std::string> paths = {
        dir.File("real/a.png"), dir.File("real/./a.png"), dir.File("alias/a.png"),
        dir.File("hard.png"),   dir.File("missing.png"),  dir.File("alias/../missing.png"),
        dir.File("real/b.png"), dir.File("alias/b.png"),
    };
    // alias/.. is the test folder itself (alias points to real, one level down).
    EXPECT_EQ(EarlierSameFile(paths), (std::vector<int>{-1, 0, 0, 0, -1, 4, -1, 6}));
}

} // namespace
