// quillmar-batch on runs whose files meet: two results for one file, a result over a file
// the run reads, a file given twice, paths through symbolic links; and the reasons of
// failures on standard error.
#include "BatchProgram.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwTool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Outcome = BatchRun;

// Runs quillmar-batch in `folder`. With `asNobody` the program runs as the user nobody when
// the test runs as root, who could read and write every file.
Outcome Batch(const TempDir& folder, std::vector<std::string> arguments, bool asNobody = false) {
    BatchStart start;
    start.asNobody = asNobody;
    return RunBatchProgram(folder, std::move(arguments), start);
}

// A picture of its own (width and seed) under `name`, also kept in `made` when given.
void Picture(const TempDir& dir, const std::string& name, int width, uint32_t seed,
             TwDIB* made = nullptr) {
    TwDIB image;
    MakePattern(&image, width, 3, seed);
    EXPECT_TRUE(SaveImageFile(&image, dir.File(name)));
    if (made != nullptr) {
        made->Swap(image);
    }
}

// True when the file holds `source` flipped left to right exactly once.
bool HoldsFlipped(const std::string& path, const TwDIB& source) {
    TwDIB expected;
    TwDIB written;
    return TwTool::Flip(&source, &expected, true, false) && LoadImageFile(path, &written) &&
           SameBlock(written, expected);
}

void Folders(const TempDir& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        ASSERT_EQ(mkdir(dir.File(name).c_str(), 0755), 0) << name;
    }
}

TEST(BatchCollisions, TwoSourcesOfOneNameIntoOneFolder) {
    TempDir dir;
    Folders(dir, {"a", "b", "out"});
    TwDIB a;
    Picture(dir, "a/x.png", 8, 1, &a);
    Picture(dir, "b/x.png", 10, 2);
    const std::string bBefore = ReadFileBytes(dir.File("b/x.png"));
    const Outcome run =
        Batch(dir, {"--flip-horizontal", "--output-folder", "out", "a/x.png", "b/x.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "OK\ta/x.png\nError\tb/x.png\n");
    EXPECT_NE(run.err.find("Export file error : out/x.png\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("It receives the result of " + dir.File("a/x.png")), std::string::npos)
        << run.err;
    EXPECT_TRUE(HoldsFlipped(dir.File("out/x.png"), a));
    EXPECT_EQ(ReadFileBytes(dir.File("b/x.png")), bBefore);
    EXPECT_EQ(ListFolder(dir.File("out")), "x.png");
}

TEST(BatchCollisions, AResultIsNeverWrittenOverAnotherSource) {
    TempDir dir;
    Folders(dir, {"d1", "d2"});
    Picture(dir, "d1/a.png", 8, 1);
    TwDIB d2;
    Picture(dir, "d2/p1.png", 10, 2, &d2);
    const std::string d1Before = ReadFileBytes(dir.File("d1/a.png"));
    const std::string d2Before = ReadFileBytes(dir.File("d2/p1.png"));
    // The first file's result is named p1.png, which the second file is.
    const Outcome run = Batch(dir, {"--flip-horizontal", "--output-folder", "d2", "--name", "p{n}",
                                    "d1/a.png", "d2/p1.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Error\td1/a.png\nOK\td2/p1.png\n");
    EXPECT_NE(run.err.find("Export file error : d2/p1.png\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("It is the source of " + dir.File("d2/p1.png")), std::string::npos)
        << run.err;
    // d2/p1.png was processed once, from its own picture, and stays as it was.
    EXPECT_TRUE(HoldsFlipped(dir.File("d2/p2.png"), d2));
    EXPECT_EQ(ReadFileBytes(dir.File("d2/p1.png")), d2Before);
    EXPECT_EQ(ReadFileBytes(dir.File("d1/a.png")), d1Before);
}

TEST(BatchCollisions, AFileGivenTwiceIsProcessedOnce) {
    TempDir dir;
    Folders(dir, {"real"});
    ASSERT_EQ(symlink("real", dir.File("alias").c_str()), 0);
    TwDIB a;
    Picture(dir, "real/a.png", 8, 1, &a);
    const Outcome run = Batch(dir, {"--flip-horizontal", "real/a.png", "./real/a.png", "real/a.png",
                                    "alias/a.png", "real//a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\treal/a.png\n");
    for (const char* again : {"./real/a.png", "alias/a.png", "real//a.png"}) {
        EXPECT_NE(run.err.find(std::string("Skipped, given twice: ") + again), std::string::npos)
            << run.err;
    }
    // Flipped once; three or five flips would also be one, two or four would not.
    EXPECT_TRUE(HoldsFlipped(dir.File("real/a.png"), a));
}

// sublink/.. is the folder above the link's target: the system opens lk/real/photo.png
// for lk/other/sublink/../photo.png, so that is the file rewritten, and lk/other/photo.png
// stays as it is.
TEST(BatchCollisions, DotDotAfterASymbolicLinkIsTheFileTheSystemOpens) {
    TempDir dir;
    Folders(dir, {"lk", "lk/real", "lk/real/deep", "lk/other"});
    ASSERT_EQ(symlink("../real/deep", dir.File("lk/other/sublink").c_str()), 0);
    TwDIB real;
    Picture(dir, "lk/real/photo.png", 8, 1, &real);
    Picture(dir, "lk/other/photo.png", 10, 2);
    const std::string otherBefore = ReadFileBytes(dir.File("lk/other/photo.png"));
    Outcome run = Batch(dir, {"--flip-horizontal", "lk/other/sublink/../photo.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\tlk/other/sublink/../photo.png\n");
    EXPECT_TRUE(HoldsFlipped(dir.File("lk/real/photo.png"), real));
    EXPECT_EQ(ReadFileBytes(dir.File("lk/other/photo.png")), otherBefore);

    // The same file under its two paths is given twice.
    run = Batch(dir, {"--flip-horizontal", "lk/real/photo.png", "lk/other/sublink/../photo.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\tlk/real/photo.png\n");
    EXPECT_NE(run.err.find("Skipped, given twice: lk/other/sublink/../photo.png"),
              std::string::npos)
        << run.err;
    TwDIB back;
    ASSERT_TRUE(LoadImageFile(dir.File("lk/real/photo.png"), &back));
    EXPECT_TRUE(SameBlock(back, real)) << "flipped twice in all: back to the picture";
    EXPECT_EQ(ReadFileBytes(dir.File("lk/other/photo.png")), otherBefore);
}

TEST(BatchCollisions, NamesWithANewlineCollideAndPrintEscaped) {
    TempDir dir;
    Folders(dir, {"d1", "d2", "out"});
    const std::string name = "a\nOK\tb.png";
    TwDIB first;
    Picture(dir, "d1/" + name, 8, 1, &first);
    Picture(dir, "d2/" + name, 10, 2);
    const Outcome run =
        Batch(dir, {"--flip-horizontal", "--output-folder", "out", "d1/" + name, "d2/" + name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "OK\td1/a\\nOK\\tb.png\nError\td2/a\\nOK\\tb.png\n");
    EXPECT_NE(run.err.find("Export file error : out/a\\nOK\\tb.png\n"), std::string::npos)
        << run.err;
    EXPECT_TRUE(HoldsFlipped(dir.File("out/" + name), first));
}

// Why a file failed reaches standard error, under the step's message; standard output
// keeps its one record per file.
struct ReasonCase {
    const char* name;
    const char* file;
    std::function<void(const TempDir&)> make;
    const char* message; // the step's message, before the path
    const char* reason;
    bool asNobody = false; // run as an ordinary user, also when the test runs as root
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchReasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(BatchReasons, ReachStandardErrorUnderTheMessage) {
    const ReasonCase& c = GetParam();
    TempDir dir;
    // The user nobody must reach the folder to be refused the file itself.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    c.make(dir);
    const Outcome run = Batch(dir, {"--flip-horizontal", c.file}, c.asNobody);
    chmod(dir.File(c.file).c_str(), 0644);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string("Error\t") + c.file + "\n");
    const std::string expected = std::string(c.message) + dir.File(c.file) + "\n  " + c.reason;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

std::string ValidPng() {
    TwDIB image;
    MakePattern(&image, 40, 30, 7);
    const TempDir scratch;
    EXPECT_TRUE(SaveImageFile(&image, scratch.File("v.png")));
    return ReadFileBytes(scratch.File("v.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchReasons,
    ::testing::Values(
        ReasonCase{"Missing", "gone.png", [](const TempDir&) {},
                   "Load file error : ", "The file, or a folder of its path, does not exist."},
        ReasonCase{"Empty", "empty.png",
                   [](const TempDir& d) { WriteFileBytes(d.File("empty.png"), ""); },
                   "Load file error : ", "The file is empty."},
        ReasonCase{"UnknownFormat", "text.png",
                   [](const TempDir& d) { WriteFileBytes(d.File("text.png"), "plain text"); },
                   "Load file error : ", "Not a picture in a known format"},
        // A HEIC photo kept under its own name: what it holds is the reason, not the
        // extension no format is written under.
        ReasonCase{"HeicUnderItsName", "photo.heic",
                   [](const TempDir& d) {
                       WriteFileBytes(d.File("photo.heic"), std::string("\0\0\0\x18"
                                                                        "ftypheic\0\0\0\0mif1heic",
                                                                        24) +
                                                                std::string(200, '\x5a'));
                   },
                   "Load file error : ", "The picture is damaged or incomplete"},
        ReasonCase{"PictureUnderAnUnwrittenName", "picture.jpx",
                   [](const TempDir& d) { WriteFileBytes(d.File("picture.jpx"), ValidPng()); },
                   "Export file error : ", "No picture format can be written under this extension"},
        ReasonCase{"Truncated", "cut.png",
                   [](const TempDir& d) {
                       const std::string png = ValidPng();
                       WriteFileBytes(d.File("cut.png"), png.substr(0, png.size() / 2));
                   },
                   "Load file error : ", "The picture is damaged or incomplete"},
        ReasonCase{"AFolder", "folder.png",
                   [](const TempDir& d) { mkdir(d.File("folder.png").c_str(), 0755); },
                   "Load file error : ", "The path names a folder or a device, not a file."},
        ReasonCase{"ReadOnlyFile", "locked.png",
                   [](const TempDir& d) {
                       WriteFileBytes(d.File("locked.png"), ValidPng());
                       chmod(d.File("locked.png").c_str(), 0444);
                   },
                   "Export file error : ", "The file is read-only."},
        ReasonCase{"Unreadable", "secret.png",
                   [](const TempDir& d) {
                       WriteFileBytes(d.File("secret.png"), ValidPng());
                       chmod(d.File("secret.png").c_str(), 0);
                   },
                   "Load file error : ", "Permission denied.", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
