// quillmar-batch's --jobs and --files-from, and several programs sharing one folder.
#include "BatchProgram.h"
#include "QuillmarBuildInfo.h"
#include "TempDir.h"
#include "TestImages.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/FileListInput.h"
#include "image/ImageCodec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Finished = BatchRun;

// quillmar-batch started in `folder`, standard input read from `input` (a file; empty
// for none).
class Started : public BatchProcess {
public:
    Started(const TempDir& folder, std::vector<std::string> arguments,
            const std::string& input = "")
        : BatchProcess(folder, std::move(arguments), BatchStart{input}) {}
};

// Writes a patterned image of the given size into `dir`; because ASSERT_TRUE sits in a void
// helper, a failed save ends only this helper and records a failure, while the calling test keeps
// running.
void Picture(const TempDir& dir, const std::string& name, int width, int height, uint32_t seed) {
    TwDIB image;
    MakePattern(&image, width, height, seed);
    ASSERT_TRUE(SaveImageFile(&image, dir.File(name)));
}

// "p<n><suffix>" (formatted, since GCC 12 warns falsely about "p" + std::to_string(n)).
std::string Named(int n, const char* suffix) {
    char name[32];
    std::snprintf(name, sizeof name, "p%d%s", n, suffix);
    return name;
}

// Returns -1 when the file cannot be loaded, so a missing or unreadable output never equals any
// width a test expects.
int WidthOf(const std::string& path) {
    TwDIB image;
    return LoadImageFile(path, &image) ? image.Width() : -1;
}

// One --files-from scenario; `expectedOut` holds the tab-separated status lines the program must
// print, in order.
struct FilesFromCase {
    const char* name;
    std::string list;   // the list's bytes
    bool nul;           // -0
    bool standardInput; // "--files-from -"
    std::vector<std::string> extraArguments;
    const char* expectedOut;
};

class FilesFrom : public ::testing::TestWithParam<FilesFromCase> {};

TEST_P(FilesFrom, TakesTheListedFilesInOrder) {
    const FilesFromCase& c = GetParam();
    TempDir dir;
    // The space in "a b.png" checks that list entries are taken whole and not split at whitespace.
    Picture(dir, "a b.png", 20, 10, 1);
    Picture(dir, "c.bmp", 30, 10, 2);
    Picture(dir, "d.png", 40, 10, 3);
    WriteFileBytes(dir.File("list"), c.list);
    // Extra arguments go before --files-from, so in the "AfterTheCommandLinesFiles" case d.png is
    // a command-line file and must be reported before the listed ones.
    std::vector<std::string> arguments{"--width", "50%"};
    arguments.insert(arguments.end(), c.extraArguments.begin(), c.extraArguments.end());
    arguments.push_back("--files-from");
    arguments.push_back(c.standardInput ? "-" : "list");
    if (c.nul) {
        arguments.push_back("-0");
    }
    Finished run =
        Started(dir, arguments, c.standardInput ? dir.File("list") : std::string()).Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.expectedOut);
    // Each listed file was processed once; a file not listed was left alone.
    const bool dTaken = std::string(c.expectedOut).find("d.png") != std::string::npos;
    // At 50%, widths 20, 30 and 40 become 10, 15 and 20; a file processed twice would shrink
    // further and fail these checks.
    EXPECT_EQ(WidthOf(dir.File("a b.png")), 10);
    EXPECT_EQ(WidthOf(dir.File("c.bmp")), 15);
    EXPECT_EQ(WidthOf(dir.File("d.png")), dTaken ? 20 : 40);
}

// NUL-separated lists are built with an explicit length, because a plain literal would stop at the
// first NUL: "a b.png\0c.bmp\0" is 7+1+5+1 = 14 bytes and "c.bmp\0a b.png" is 13 bytes.
INSTANTIATE_TEST_SUITE_P(
    Lists, FilesFrom,
    ::testing::Values(
        FilesFromCase{"Lines", "a b.png\nc.bmp\n", false, false, {}, "OK\ta b.png\nOK\tc.bmp\n"},
        FilesFromCase{"LastLineWithoutNewlineAndEmptyLines",
                      "\nc.bmp\n\na b.png",
                      false,
                      false,
                      {},
                      "OK\tc.bmp\nOK\ta b.png\n"},
        FilesFromCase{"NulSeparated",
                      std::string("a b.png\0c.bmp\0", 14),
                      true,
                      false,
                      {},
                      "OK\ta b.png\nOK\tc.bmp\n"},
        FilesFromCase{"StandardInput",
                      std::string("c.bmp\0a b.png", 13),
                      true,
                      true,
                      {},
                      "OK\tc.bmp\nOK\ta b.png\n"},
        FilesFromCase{"AfterTheCommandLinesFiles",
                      "a b.png\nc.bmp\n",
                      false,
                      true,
                      {"d.png"},
                      "OK\td.png\nOK\ta b.png\nOK\tc.bmp\n"},
        FilesFromCase{"OneFileAtATime",
                      "a b.png\nc.bmp\n",
                      false,
                      false,
                      {"--jobs", "1"},
                      "OK\ta b.png\nOK\tc.bmp\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list is a successful run that prints nothing, while a list that cannot be read ends
// with status 2 and a message; a.png stays 8 wide in both runs.
TEST(FilesFromList, AnEmptyListDoesNothingAndAMissingOneIsRefused) {
    TempDir dir;
    Picture(dir, "a.png", 8, 6, 1);
    WriteFileBytes(dir.File("empty"), "");
    Finished run = Started(dir, {"--width", "50%", "--files-from", "empty"}).Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    run = Started(dir, {"--width", "50%", "--files-from", "missing"}).Wait();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--files-from: cannot read missing"), std::string::npos) << run.err;
    EXPECT_EQ(WidthOf(dir.File("a.png")), 8);
}

// A `jobs` of 0 is the value expected when no --jobs option is given, as in the {"f"} case.
struct JobsCase {
    std::vector<std::string> arguments;
    int jobs;          // -1: refused
    const char* error; // when refused
};

TEST(BatchOptionsJobs, AcceptsOneToAThousandFiles) {
    const JobsCase cases[] = {
        {{"--jobs", "1", "f"}, 1, ""},
        {{"-j", "3", "f"}, 3, ""},
        {{"--jobs=64", "f"}, 64, ""},
        {{"f"}, 0, ""},
        {{"--jobs", "0", "f"}, -1, "--jobs: give a number of files from 1 to 1000"},
        {{"--jobs", "-2", "f"}, -1, "--jobs: give a number of files from 1 to 1000"},
        {{"--jobs", "two", "f"}, -1, "--jobs: give a number of files from 1 to 1000"},
        {{"--jobs", "1001", "f"}, -1, "--jobs: give a number of files from 1 to 1000"},
        {{"--jobs"}, -1, "--jobs: a value is missing"},
        {{"-0", "f"}, -1, "-0: only with --files-from"},
    };
    for (const JobsCase& c : cases) {
        BatchOptions options;
        std::string error;
        // "--width 5" is put in front of every case so that each one has an operation, and the
        // outcome depends only on the tested options.
        std::vector<std::string> arguments{"--width", "5"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ParseOutcome outcome = ParseBatchOptions(arguments, &options, &error);
        if (c.jobs < 0) {
            // The case's first argument is streamed so a failure shows which row broke.
            EXPECT_EQ(outcome, ParseOutcome::Error) << c.arguments[0];
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_EQ(outcome, ParseOutcome::Run) << error;
            EXPECT_EQ(options.jobs, c.jobs);
        }
    }
}

// One file after the other and the overlapped batch print the same lines and messages and
// write the same files.
TEST(BatchJobs, OneJobAndTheDefaultGiveTheSameResults) {
    TempDir dir;
    std::vector<std::string> names;
    // Names with n % 3 == 0 get .jpg, so p0, p3 and p6 are JPEGs and the rest PNGs.
    for (int n = 0; n < 7; ++n) {
        const std::string name = Named(n, n % 3 ? ".png" : ".jpg");
        Picture(dir, name, 120 + 10 * n, 90, uint32_t(n));
        names.push_back(name);
    }
    // Overwriting p3.jpg with bytes that are not an image makes one file fail, so both runs must
    // exit with status 1 and print "Error\tp3.jpg".
    WriteFileBytes(dir.File("p3.jpg"), "broken");
    // Separate output folders keep the two runs from overwriting each other's results, so the
    // files can be compared byte for byte.
    ASSERT_EQ(mkdir(dir.File("one").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("many").c_str(), 0755), 0);
    std::vector<std::string> common{"--rotate", "30", "--width", "50%", "--output-folder"};
    std::vector<std::string> one = common;
    one.insert(one.end(), {"one", "--jobs", "1"});
    one.insert(one.end(), names.begin(), names.end());
    std::vector<std::string> many = common;
    many.push_back("many");
    many.insert(many.end(), names.begin(), names.end());
    const Finished first = Started(dir, one).Wait();
    const Finished second = Started(dir, many).Wait();
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, first.out);
    EXPECT_NE(first.out.find("Error\tp3.jpg\n"), std::string::npos) << first.out;
    // The messages name the output folder; apart from it they are the same.
    std::string secondErr = second.err;
    // "one/" is shorter than "many/" and contains no "many/", so resuming the search at the same
    // position cannot loop or match the replaced text again.
    for (size_t at = 0; (at = secondErr.find("many/", at)) != std::string::npos;) {
        secondErr.replace(at, 5, "one/");
    }
    EXPECT_EQ(secondErr, first.err);
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFileBytes(dir.File("many/" + name)), ReadFileBytes(dir.File("one/" + name)))
            << name;
    }
}

// Several machines or processes may share one job by taking disjoint files of one folder:
// each writes only its own files, and no temporary file of one disturbs the other.
TEST(BatchJobs, TwoProgramsOnDisjointFilesOfOneFolderDoNotDisturbEachOther) {
    TempDir dir;
    std::vector<std::string> even{"--width", "50%"};
    std::vector<std::string> odd{"--width", "50%"};
    // Widths 200 + 2n halve exactly to 100 + n, which gives each file a distinct expected width.
    for (int n = 0; n < 12; ++n) {
        const std::string name = Named(n, ".png");
        Picture(dir, name, 200 + 2 * n, 150, uint32_t(n));
        (n % 2 ? odd : even).push_back(name);
    }
    // Both programs are started before either is waited on.
    Started a(dir, even);
    Started b(dir, odd);
    const Finished first = a.Wait();
    const Finished second = b.Wait();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    for (int n = 0; n < 12; ++n) {
        // Each file halved exactly once.
        EXPECT_EQ(WidthOf(dir.File(Named(n, ".png"))), 100 + n) << n;
    }
    // ListFolder's result is compared to the space-joined names after a lexicographic sort (p0,
    // p1, p10, p11, p2, …), so any leftover temporary or extra file makes the listing differ.
    std::string expected;
    std::vector<std::string> sorted;
    for (int n = 0; n < 12; ++n) {
        sorted.push_back(Named(n, ".png"));
    }
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) {
        expected += (expected.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(ListFolder(dir.Path()), expected);
}

} // namespace
