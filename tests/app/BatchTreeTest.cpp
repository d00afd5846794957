// quillmar-batch with folders (-r), export name patterns and --trash, end to end.
#include "BatchProgram.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Writes a patterned picture of the given size into dir. ASSERT_TRUE here ends only this helper on
// failure, not the calling test; the streamed name tells which file could not be saved.
void Picture(const TempDir& dir, const std::string& name, int width, int height,
             uint32_t seed = 1) {
    TwDIB image;
    MakePattern(&image, width, height, seed);
    ASSERT_TRUE(SaveImageFile(&image, dir.File(name))) << name;
}

// Creates the folders in the order given, so a parent such as "in" must come before "in/a"; mkdir
// makes one level only and fails on a folder that already exists.
void Folders(const TempDir& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        ASSERT_EQ(::mkdir(dir.File(name).c_str(), 0755), 0) << name;
    }
}

// The width of the picture in the file; -1 when it cannot be read.
int Width(const std::string& path) {
    TwDIB image;
    // A result the run did not write gives -1, which matches no real width, so the comparison
    // fails.
    return LoadImageFile(path, &image) ? image.Width() : -1;
}

// With -r each picture keeps its path relative to the given folder, so the two IMG_1.png files
// land in out/a and out/b without clashing. notes.txt is no picture: it is not written, and the
// status stays 0. At 50 % the widths become 8 -> 4, 10 -> 5 and 6 -> 3.
TEST(BatchTree, RecursiveFolderKeepsItsTreeUnderTheOutputFolder) {
    TempDir dir;
    Folders(dir, {"in", "in/a", "in/b", "in/b/deep", "out"});
    Picture(dir, "in/a/IMG_1.png", 8, 6, 1);
    Picture(dir, "in/b/IMG_1.png", 10, 4, 2);
    Picture(dir, "in/b/deep/c.bmp", 6, 6, 3);
    WriteFileBytes(dir.File("in/notes.txt"), "not a picture");
    const BatchRun run =
        RunBatchProgram(dir, {"-r", "--width", "50%", "--output-folder", "out", "in"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Width(dir.File("out/a/IMG_1.png")), 4);
    EXPECT_EQ(Width(dir.File("out/b/IMG_1.png")), 5);
    EXPECT_EQ(Width(dir.File("out/b/deep/c.bmp")), 3);
    // Only the two subfolders sit at the top of out; nothing is written flat beside them.
    EXPECT_EQ(ListFolder(dir.File("out")), "a b");
    EXPECT_FALSE(FileExists(dir.File("out/notes.txt")));
}

// Without -r a folder gives only the files directly in it, so in/sub and below.png are left out.
TEST(BatchTree, FolderWithoutRecursionTakesOnlyItsOwnFiles) {
    TempDir dir;
    Folders(dir, {"in", "in/sub", "out"});
    Picture(dir, "in/top.png", 4, 4);
    Picture(dir, "in/sub/below.png", 4, 4);
    const BatchRun run = RunBatchProgram(dir, {"--output-folder", "out", "in"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ListFolder(dir.File("out")), "top.png");
}

// Files named one by one drop their folders, so both map to out/IMG_1.png. The first is written;
// the second gets an Error line (outcome, tab, path as given) and makes the status 1.
TEST(BatchTree, FilesGivenOneByOneStayFlatAndTheSecondOfAClashIsRefused) {
    TempDir dir;
    Folders(dir, {"a", "b", "out"});
    Picture(dir, "a/IMG_1.png", 4, 4, 1);
    Picture(dir, "b/IMG_1.png", 4, 4, 2);
    const BatchRun run =
        RunBatchProgram(dir, {"--output-folder", "out", "a/IMG_1.png", "b/IMG_1.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "OK\ta/IMG_1.png\nError\tb/IMG_1.png\n");
    EXPECT_EQ(ListFolder(dir.File("out")), "IMG_1.png");
}

// {width} and {height} are the result's size: 8 x 6 at 50 % gives 4x3, and 4 x 10 gives 2x5. {n:3}
// counts across folders as 001, then 002. The names end in .png.png, because an extension follows
// the pattern's own .{ext}.
TEST(BatchTree, NamePatternNamesEachResult) {
    TempDir dir;
    Folders(dir, {"in", "in/x", "out"});
    Picture(dir, "in/a.png", 8, 6);
    Picture(dir, "in/x/b.png", 4, 10);
    const BatchRun run = RunBatchProgram(dir, {"-r", "--width", "50%", "--name",
                                               "{n:3}_{name}_{width}x{height}.{ext}",
                                               "--output-folder", "out", "in"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(FileExists(dir.File("out/001_a_4x3.png.png"))) << ListFolder(dir.File("out"));
    EXPECT_TRUE(FileExists(dir.File("out/x/002_b_2x5.png.png"))) << ListFolder(dir.File("out/x"));
}

// Refused patterns: exit 2, the message names the option, nothing is touched.
TEST(BatchTree, RefusedPatternsTouchNothing) {
    // Each pattern gets a fresh TempDir, so no case sees files left by another. Exit 2 sets a
    // refused option apart from the 1 of a failed file, and the unchanged bytes show a.png was not
    // rewritten.
    for (const char* pattern : {"a/b", "", ".", "..", "{size}", "{name"}) {
        TempDir dir;
        Folders(dir, {"out"});
        Picture(dir, "a.png", 4, 4);
        const std::string before = ReadFileBytes(dir.File("a.png"));
        const BatchRun run =
            RunBatchProgram(dir, {"--name", pattern, "--output-folder", "out", "a.png"});
        EXPECT_EQ(run.status, 2) << pattern;
        EXPECT_NE(run.err.find("--name: "), std::string::npos) << run.err;
        EXPECT_EQ(ListFolder(dir.File("out")), "") << pattern;
        EXPECT_EQ(ReadFileBytes(dir.File("a.png")), before);
    }
}

// Points XDG_DATA_HOME at the test's folder while the object lives, so the Trash is created there;
// the destructor removes the variable.
class DataHome {
public:
    explicit DataHome(const std::string& path) { ::setenv("XDG_DATA_HOME", path.c_str(), 1); }
    ~DataHome() { ::unsetenv("XDG_DATA_HOME"); }
};

// The original's bytes go to Trash/files, and Trash/info gets a .trashinfo with its absolute Path
// and a DeletionDate. The result takes the original's name, 8 wide at 50 % giving 4.
TEST(BatchTrash, OriginalsGoToTheTrashAndResultsTakeTheirNames) {
    TempDir dir;
    DataHome home(dir.File("data"));
    Picture(dir, "a.png", 8, 4, 1);
    Picture(dir, "b.png", 6, 6, 2);
    const std::string originalA = ReadFileBytes(dir.File("a.png"));
    const BatchRun run = RunBatchProgram(dir, {"--trash", "--width", "50%", "a.png", "b.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("2 originals moved to the Trash."), std::string::npos) << run.err;
    EXPECT_EQ(Width(dir.File("a.png")), 4);
    EXPECT_EQ(ReadFileBytes(dir.File("data/Trash/files/a.png")), originalA);
    const std::string info = ReadFileBytes(dir.File("data/Trash/info/a.png.trashinfo"));
    EXPECT_NE(info.find("Path=" + dir.File("a.png") + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;
}

// A plain file where the Trash folder belongs makes the move fail, so the run counts 0 moves,
// reports Error with status 1, and a.png keeps its original bytes.
TEST(BatchTrash, AFailedMoveFailsTheFileAndReplacesNothing) {
    TempDir dir;
    DataHome home(dir.File("data"));
    ASSERT_EQ(::mkdir(dir.File("data").c_str(), 0755), 0);
    WriteFileBytes(dir.File("data/Trash"), "a file where the Trash should be");
    Picture(dir, "a.png", 8, 4);
    const std::string before = ReadFileBytes(dir.File("a.png"));
    const BatchRun run = RunBatchProgram(dir, {"--trash", "--width", "50%", "a.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Error\ta.png\n");
    EXPECT_NE(run.err.find("Trash"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("0 originals moved to the Trash."), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("a.png")), before);
}

// lstat does not follow links, so it shows link.png stays a link. The target real.png holds the
// 4-wide result, and the Trash records real.png's original bytes and path.
TEST(BatchTrash, ThroughALinkTheFileItLeadsToGoesAndTheLinkStays) {
    TempDir dir;
    DataHome home(dir.File("data"));
    Picture(dir, "real.png", 8, 4);
    const std::string before = ReadFileBytes(dir.File("real.png"));
    ASSERT_EQ(::symlink("real.png", dir.File("link.png").c_str()), 0);
    const BatchRun run = RunBatchProgram(dir, {"--trash", "--width", "50%", "link.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File("link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Width(dir.File("real.png")), 4);
    EXPECT_EQ(ReadFileBytes(dir.File("data/Trash/files/real.png")), before);
    EXPECT_NE(ReadFileBytes(dir.File("data/Trash/info/real.png.trashinfo"))
                  .find("Path=" + dir.File("real.png") + "\n"),
              std::string::npos);
}

// Without --trash the data folder is never created and stderr does not mention the Trash.
TEST(BatchTrash, WithoutTheOptionNothingGoesToTheTrash) {
    TempDir dir;
    DataHome home(dir.File("data"));
    Picture(dir, "a.png", 8, 4);
    const BatchRun run = RunBatchProgram(dir, {"--width", "50%", "a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(FileExists(dir.File("data")));
    EXPECT_EQ(run.err.find("Trash"), std::string::npos) << run.err;
}

} // namespace
