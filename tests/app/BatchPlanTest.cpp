// quillmar-batch's plan end to end: an export onto its own originals refused as a whole,
// presets that never say where results go, signals during a run with the Trash, -r and the
// output folder, unreadable and linked folders, --existing and --dry-run.
#include "BatchProgram.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Picture(const TempDir& dir, const std::string& name, int width = 16, int height = 12,
             uint32_t seed = 1) {
    TwDIB image;
    MakePattern(&image, width, height, seed);
    ASSERT_TRUE(SaveImageFile(&image, dir.File(name))) << name;
}

void Folder(const TempDir& dir, const std::string& name) {
    ASSERT_EQ(::mkdir(dir.File(name).c_str(), 0755), 0) << name;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every entry below the folder with its bytes: what a run that touches nothing leaves.
std::string Tree(const TempDir& dir, const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) {
        all +=
            name + ":" + (FileExists(dir.File(name)) ? ReadFileBytes(dir.File(name)) : "-") + "\n";
    }
    return all;
}

// Sets an environment variable for the test's lifetime.
class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name)) {
            had = true;
            previous = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        if (had) {
            ::setenv(name, previous.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    const char* name;
    bool had = false;
    std::string previous;
};

// Fault 2: "--output-folder photos photos" replaced every original for good.
TEST(BatchPlan, AnExportOntoItsOwnOriginalsIsRefusedAsAWhole) {
    TempDir dir;
    Folder(dir, "photos");
    Picture(dir, "photos/a.png", 16, 12, 1);
    Picture(dir, "photos/b.png", 16, 12, 2);
    const std::vector<std::string> names = {"photos/a.png", "photos/b.png"};
    const std::string before = Tree(dir, names);
    const BatchRun run =
        RunBatchProgram(dir, {"--width", "50%", "--output-folder", "photos", "photos"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "would replace the original")) << run.err;
    EXPECT_TRUE(Contains(run.err, "--existing number")) << run.err;
    EXPECT_EQ(Tree(dir, names), before);
    EXPECT_EQ(ListFolder(dir.File("photos")), "a.png b.png");

    // A name pattern that changes the names is what the message offers instead.
    const BatchRun renamed = RunBatchProgram(
        dir, {"--width", "50%", "--output-folder", "photos", "--name", "{name}-web", "photos"});
    EXPECT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(Tree(dir, names), before);
    EXPECT_EQ(ListFolder(dir.File("photos")), "a-web.png a.png b-web.png b.png");
}

// Fault 3: a preset saved with --output-folder switched later runs to where it said.
TEST(BatchPlan, PresetsNeverSayWhereResultsGo) {
    TempDir dir;
    EnvScope config("XDG_CONFIG_HOME", dir.File("config"));
    Folder(dir, "out");
    Picture(dir, "a.png");
    BatchRun run = RunBatchProgram(dir, {"--width", "50%", "--output-folder", "out", "--trash",
                                         "--existing", "replace", "--save-preset", "web"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string saved = ReadFileBytes(dir.File("config/quillmar/presets/web.preset"));
    EXPECT_TRUE(Contains(saved, "resize.width.value = 50")) << saved;
    EXPECT_FALSE(Contains(saved, dir.File("out"))) << saved;

    // A preset file that holds a mode and a folder all the same (an older one, or edited by
    // hand): the command line's own say where results go.
    WriteFileBytes(dir.File("config/quillmar/presets/old.preset"),
                   "flip = 1\nflip.horizontal = 1\nexport.overwrite = 1\nexport.trash = 0\n");
    const std::string a = ReadFileBytes(dir.File("a.png"));
    run = RunBatchProgram(dir, {"--preset", "old", "--output-folder", "out", "a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("a.png")), a);
    EXPECT_TRUE(FileExists(dir.File("out/a.png")));

    WriteFileBytes(dir.File("config/quillmar/presets/away.preset"),
                   "flip = 1\nflip.horizontal = 1\nexport.overwrite = 0\nexport.folder = " +
                       dir.File("out") + "\n");
    ::unlink(dir.File("out/a.png").c_str());
    run = RunBatchProgram(dir, {"--preset", "away", "a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFileBytes(dir.File("a.png")), a) << "overwriting, as no --output-folder says";
    EXPECT_FALSE(FileExists(dir.File("out/a.png")));
}

class TrashSignals : public ::testing::TestWithParam<int> {};

// Fault 6: SIGTERM or SIGHUP during a --trash run left a photo only in the Trash. Whenever a
// signal hits, each photo is in its place: its original, or its complete result with the
// original in the Trash.
TEST_P(TrashSignals, LeaveEveryPhotoInItsPlace) {
    TempDir dir;
    EnvScope data("XDG_DATA_HOME", dir.File("data"));
    std::vector<std::string> arguments = {"--trash", "--rotate", "30"};
    std::vector<std::string> originals;
    for (int n = 0; n < 4; ++n) {
        const std::string name = "p" + std::to_string(n) + ".png";
        Picture(dir, name, 500, 400, uint32_t(n + 1));
        originals.push_back(ReadFileBytes(dir.File(name)));
        arguments.push_back(name);
    }
    BatchProcess process(dir, arguments);
    ::usleep(useconds_t(GetParam()) * 1000);
    ::kill(process.Pid(), GetParam() % 2 == 0 ? SIGTERM : SIGHUP);
    const BatchRun run = process.Wait();
    EXPECT_TRUE(run.status == 0 || run.status == 128 + SIGTERM || run.status == 128 + SIGHUP)
        << run.status;
    for (int n = 0; n < 4; ++n) {
        const std::string name = "p" + std::to_string(n) + ".png";
        ASSERT_TRUE(FileExists(dir.File(name))) << name << " is missing from its folder";
        const std::string now = ReadFileBytes(dir.File(name));
        if (now != originals[size_t(n)]) {
            TwDIB result;
            EXPECT_TRUE(LoadImageFile(dir.File(name), &result)) << name;
            EXPECT_EQ(ReadFileBytes(dir.File("data/Trash/files/" + name)), originals[size_t(n)])
                << name << " was replaced, but its original is not in the Trash";
        }
    }
    // No temporary file beside them (the Trash's folder is made by the first replacement).
    std::string listed = ListFolder(dir.Path());
    if (listed.rfind("data ", 0) == 0) {
        listed.erase(0, 5);
    }
    EXPECT_EQ(listed, "p0.png p1.png p2.png p3.png");
}

INSTANTIATE_TEST_SUITE_P(Moments, TrashSignals,
                         ::testing::Values(10, 35, 60, 85, 110, 140, 170, 200, 260, 330),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// Fault 7: with the output folder inside the tree, -r read its own earlier results back.
TEST(BatchPlan, RecursionNeverReadsTheOutputFolder) {
    TempDir dir;
    Folder(dir, "photos");
    Folder(dir, "photos/2023");
    Folder(dir, "photos/web");
    Picture(dir, "photos/a.png");
    Picture(dir, "photos/2023/b.png");
    const std::vector<std::string> arguments = {"-r",         "--width", "50%", "--output-folder",
                                                "photos/web", "photos"};
    BatchRun run = RunBatchProgram(dir, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    run = RunBatchProgram(dir, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\tphotos/a.png\nOK\tphotos/2023/b.png\n");
    EXPECT_EQ(ListFolder(dir.File("photos/web")), "2023 a.png");
}

// Fault 7: -r passed an unreadable or linked subfolder over without a word.
TEST(BatchPlan, RecursionNamesWhatItCouldNotReadOrDidNotFollow) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    Folder(dir, "photos");
    Folder(dir, "photos/locked");
    Folder(dir, "elsewhere");
    Picture(dir, "photos/a.png");
    Picture(dir, "photos/locked/b.png");
    Picture(dir, "elsewhere/c.png");
    ASSERT_EQ(::symlink("../elsewhere", dir.File("photos/linked").c_str()), 0);
    ASSERT_EQ(::chmod(dir.File("photos").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.File("photos/a.png").c_str(), 0666), 0);

    BatchRun run = RunBatchProgram(dir, {"-r", "--flip-horizontal", "photos"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "not followed, a link to a folder: photos/linked")) << run.err;

    ASSERT_EQ(::chmod(dir.File("photos/locked").c_str(), 0), 0);
    BatchStart start;
    start.asNobody = true;
    run = RunBatchProgram(dir, {"-r", "--flip-horizontal", "photos"}, start);
    ::chmod(dir.File("photos/locked").c_str(), 0755);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "OK\tphotos/a.png\n");
    EXPECT_TRUE(Contains(run.err, "cannot read the folder photos/locked")) << run.err;
}

// Fault 1 on the command line, and what --existing makes of it.
TEST(BatchPlan, ExistingFilesAreRefusedNumberedOrReplacedAsChosen) {
    TempDir dir;
    Picture(dir, "IMG_0005.png", 16, 12, 1);
    Picture(dir, "IMG_0005.jpg", 16, 12, 2);
    const std::string jpg = ReadFileBytes(dir.File("IMG_0005.jpg"));
    BatchRun run = RunBatchProgram(dir, {"--format", "jpeg", "--width", "50%", "IMG_0005.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "IMG_0005.jpg is already there and is not this file's source"))
        << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("IMG_0005.jpg")), jpg);

    run = RunBatchProgram(
        dir, {"--format", "jpeg", "--width", "50%", "--existing", "number", "IMG_0005.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("IMG_0005.jpg")), jpg);
    EXPECT_EQ(ListFolder(dir.Path()), "IMG_0005-1.jpg IMG_0005.jpg IMG_0005.png");

    run = RunBatchProgram(dir, {"--format", "jpeg", "--existing", "bogus", "IMG_0005.png"});
    EXPECT_EQ(run.status, 2);
}

// Fault 8: a file named ".png" lost its extension under a pattern.
TEST(BatchPlan, AnExtensionSurvivesAnyPattern) {
    TempDir dir;
    Folder(dir, "out");
    Picture(dir, ".png");
    const BatchRun run = RunBatchProgram(
        dir, {"--flip-horizontal", "--output-folder", "out", "--name", "{date}_{n:3}", ".png"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string made = ListFolder(dir.File("out"));
    EXPECT_EQ(made.size(), std::string("YYYY-MM-DD_001.png").size()) << made;
    EXPECT_EQ(made.substr(made.size() - 8), "_001.png") << made;
}

TEST(BatchPlan, DryRunPrintsThePlanAndTouchesNothing) {
    TempDir dir;
    EnvScope data("XDG_DATA_HOME", dir.File("data"));
    Folder(dir, "out");
    Picture(dir, "a.png", 16, 12, 1);
    Picture(dir, "b.png", 16, 12, 2);
    Picture(dir, "out/b.png", 16, 12, 3);
    Picture(dir, "out/a.jpg", 16, 12, 4);
    const std::vector<std::string> names = {"a.png", "b.png", "out/b.png", "out/a.jpg"};
    const std::string before = Tree(dir, names);

    BatchRun run =
        RunBatchProgram(dir, {"--dry-run", "--trash", "--flip-horizontal", "a.png", "b.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "encode\ta.png\t" + dir.File("a.png") + "\tsource, to the Trash\t\n" +
                           "encode\tb.png\t" + dir.File("b.png") + "\tsource, to the Trash\t\n");

    // Exporting: an earlier result replaced (auto), a converted name refused (fail).
    run = RunBatchProgram(dir, {"--dry-run", "--output-folder", "out", "--existing", "fail",
                                "--format", "jpeg", "a.png"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "refused\ta.png\tout/a.jpg\t-\ta.jpg is already there and is not this file's "
              "source\n");
    run = RunBatchProgram(dir, {"--dry-run", "--output-folder", "out", "b.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "copy\tb.png\tout/b.png\tother file, for good\t\n");

    // A run refused as a whole exits as it would.
    run = RunBatchProgram(dir, {"--dry-run", "--flip-horizontal", "--output-folder", ".", "a.png"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, "would replace the original")) << run.err;

    EXPECT_EQ(Tree(dir, names), before);
    EXPECT_FALSE(FileExists(dir.File("data")));
}

} // namespace
