// quillmar-batch end to end, on real files in a temporary folder.
#include "BatchProgram.h"
#include "QuillmarBuildInfo.h"
#include "TempDir.h"
#include "TestImages.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/TerminalText.h"
#include "image/ImageCodec.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RunResult = BatchRun;

// Starts quillmar-batch in `folder` with the arguments; `whileRunning` may signal it.
RunResult RunBatch(const TempDir& folder, std::vector<std::string> arguments,
                   const std::function<void(pid_t)>& whileRunning = nullptr) {
    BatchProcess process(folder, std::move(arguments));
    if (whileRunning) {
        whileRunning(process.Pid());
    }
    return process.Wait();
}

// Runs quillmar-batch in `folder` with its address space limited to `bytes`, as a machine
// that runs out of memory would.
RunResult RunBatchWithMemoryLimit(const TempDir& folder, std::vector<std::string> arguments,
                                  rlim_t bytes) {
    BatchStart start;
    start.addressLimit = bytes;
    return RunBatchProgram(folder, std::move(arguments), start);
}

// "p<n>.png" (formatted, since GCC 12 warns falsely about "p" + std::to_string(n)).
std::string NumberedName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "p%d.png", n);
    return name;
}

std::string Picture(const TempDir& dir, const std::string& name, int width, int height) {
    TwDIB image;
    MakePattern(&image, width, height);
    EXPECT_TRUE(SaveImageFile(&image, dir.File(name)));
    return dir.File(name);
}

TEST(BatchCommand, ProcessesEveryFileAndReportsEachOnStandardOutput) {
    TempDir dir;
    Picture(dir, "a.png", 20, 10);
    Picture(dir, "b.jpg", 30, 10);
    WriteFileBytes(dir.File("broken.bmp"), "not a picture");
    const RunResult run = RunBatch(dir, {"--width", "50%", "a.png", "broken.bmp", "b.jpg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "OK\ta.png\nError\tbroken.bmp\nOK\tb.jpg\n");
    EXPECT_NE(run.err.find("Load file error : " + dir.File("broken.bmp")), std::string::npos);
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("a.png"), &result));
    EXPECT_EQ(result.Width(), 10);
    EXPECT_EQ(result.Height(), 5);
    ASSERT_TRUE(LoadImageFile(dir.File("b.jpg"), &result));
    EXPECT_EQ(result.Width(), 15);
}

TEST(BatchCommand, WritesIntoTheOutputFolderAndLeavesSourcesAlone) {
    TempDir dir;
    Picture(dir, "a.tif", 8, 6);
    const std::string before = ReadFileBytes(dir.File("a.tif"));
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    const RunResult run =
        RunBatch(dir, {"--rotate", "90", "--counter-clockwise", "--output-folder", "out", "a.tif"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\ta.tif\n");
    EXPECT_EQ(ReadFileBytes(dir.File("a.tif")), before);
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("out/a.tif"), &result));
    EXPECT_EQ(result.Width(), 6);
    EXPECT_EQ(result.Height(), 8);
}

// A preset saved from one command line is where another starts; the options given on the
// second change it. The preset lives under $XDG_CONFIG_HOME, here the test's own folder.
TEST(BatchCommand, PresetsSavedAndApplied) {
    TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    Picture(dir, "a.png", 40, 20);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);

    RunResult run = RunBatch(dir, {"--width", "50%", "--flip-horizontal", "--save-preset", "half"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(FileExists(dir.File("config/quillmar/presets/half.preset")));
    EXPECT_FALSE(FileExists(dir.File("out/a.png"))) << "saving a preset runs nothing";

    // The preset's width, with the height given here as well: 50 % x 150 %.
    run =
        RunBatch(dir, {"--height", "150%", "--output-folder", "out", "--preset", "half", "a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("out/a.png"), &result));
    EXPECT_EQ(result.Width(), 20);
    EXPECT_EQ(result.Height(), 30);

    run = RunBatch(dir, {"--preset", "missing", "a.png"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no preset named \"missing\""), std::string::npos) << run.err;
    run = RunBatch(dir, {"--save-preset", "../escape"});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(FileExists(dir.File("config/quillmar/escape.preset")));
    if (old != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

// $XDG_CONFIG_HOME in the test's folder while it lives, so presets are the test's own.
class ConfigHomeIn {
public:
    explicit ConfigHomeIn(const TempDir& dir) {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld = old != nullptr;
        saved = hadOld ? old : "";
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        mkdir(dir.File("config").c_str(), 0755);
        mkdir(dir.File("config/quillmar").c_str(), 0755);
        mkdir(dir.File("config/quillmar/presets").c_str(), 0755);
    }
    ~ConfigHomeIn() {
        if (hadOld) {
            setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    bool hadOld = false;
    std::string saved;
};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Where results go is given on each command line, never taken from a preset: --save-preset
// writes none of it, and a preset file holding it (written by an older version) is run
// without it, the user told once on standard error.
TEST(BatchCommand, PresetsHoldNothingOfWhereResultsGo) {
    TempDir dir;
    const ConfigHomeIn config(dir);
    Picture(dir, "a.png", 40, 20);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);

    RunResult run = RunBatch(
        dir, {"--width", "50%", "--output-folder", "out", "--trash", "--save-preset", "web"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string saved = ReadFileBytes(dir.File("config/quillmar/presets/web.preset"));
    EXPECT_NE(saved.find("resize.width.value = 50"), std::string::npos) << saved;
    for (const char* key :
         {"export.overwrite", "export.folder", "export.trash", "export.existing"}) {
        EXPECT_EQ(saved.find(key), std::string::npos) << key << " in\n" << saved;
    }

    WriteFileBytes(dir.File("config/quillmar/presets/older.preset"),
                   "resize.width = 1\nresize.width.value = 50\nexport.overwrite = 0\n"
                   "export.folder = out\nexport.trash = 1\n");
    run = RunBatch(dir, {"--preset", "older", "a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "preset older: where results go is not taken from presets"), 1u)
        << run.err;
    // Overwritten in place, as this command line says, not exported as the file said.
    EXPECT_EQ(ListFolder(dir.File("out")), "");
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("a.png"), &result));
    EXPECT_EQ(result.Width(), 20);

    // A preset without such keys tells nothing.
    run = RunBatch(dir, {"--preset", "web", "--output-folder", "out", "a.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("where results go"), std::string::npos) << run.err;
}

// A preset that is no settings file, or that would fail every file, is refused before any
// file, at once and with a message that says why (a FIFO once hung the program, a link to
// /dev/zero aborted it after 2 GB).
TEST(BatchCommand, PresetsThatCannotBeUsedAreRefusedBeforeAnyFile) {
    TempDir dir;
    const ConfigHomeIn config(dir);
    Picture(dir, "a.png", 8, 6);
    const std::string before = ReadFileBytes(dir.File("a.png"));
    const std::string folder = dir.File("config/quillmar/presets/");
    ASSERT_EQ(symlink("/dev/zero", (folder + "zeros.preset").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "pipe.preset").c_str(), 0600), 0);
    WriteFileBytes(folder + "huge.preset", std::string(1 << 20, '#'));
    WriteFileBytes(folder + "zero.preset",
                   "# by hand\nflip = 1\nresize.height = 1\nresize.height.pixels = 1\n"
                   "\n\nresize.height.value = 0\n");
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"zeros", "--preset: preset \"zeros\": " + folder +
                      "zeros.preset is a device, a pipe or a socket, not a settings file"},
        {"pipe", "--preset: preset \"pipe\": " + folder +
                     "pipe.preset is a device, a pipe or a socket, not a settings file"},
        {"huge", "--preset: preset \"huge\": " + folder +
                     "huge.preset is larger than 64 KiB: not a settings file"},
        {"zero", "--preset: preset \"zero\", line 7: resize.height.value: Please input a value "
                 "between 1 and 20000."},
    };
    for (const auto& c : cases) {
        const RunResult run = RunBatch(dir, {"--preset", c.name, "--width", "50%", "a.png"});
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
        EXPECT_FALSE(run.endedBySignal) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(ReadFileBytes(dir.File("a.png")), before) << c.name;
    }
}

// Web copies by the long edge: a photo already small enough is copied as it is, byte for
// byte, and reported OK like the one that was made smaller.
TEST(BatchCommand, ShrinkOnlyCopiesSmallPhotosAsTheyAre) {
    TempDir dir;
    Picture(dir, "small.jpg", 12, 30);
    Picture(dir, "large.jpg", 80, 40);
    ASSERT_EQ(mkdir(dir.File("web").c_str(), 0755), 0);
    const RunResult run = RunBatch(dir, {"--long-edge", "40px", "--shrink-only", "--output-folder",
                                         "web", "small.jpg", "large.jpg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\tsmall.jpg\nOK\tlarge.jpg\n");
    EXPECT_EQ(ReadFileBytes(dir.File("web/small.jpg")), ReadFileBytes(dir.File("small.jpg")));
    TwDIB result;
    ASSERT_TRUE(LoadImageFile(dir.File("web/large.jpg"), &result));
    EXPECT_EQ(result.Width(), 40);
    EXPECT_EQ(result.Height(), 20);
}

// A quarter turn that cannot be lossless (30 rows are no whole number of 16-row blocks) is
// encoded again at the source's quality, reported OK with the reason indented on standard
// error; one of whole blocks says nothing.
TEST(BatchCommand, SaysWhyATurnWasNotLossless) {
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 40, 30);
    SaveOptions options;
    options.jpegQuality = 92;
    ASSERT_TRUE(SaveImageFile(&image, dir.File("part.jpg"), nullptr, nullptr, options));
    MakePattern(&image, 64, 48);
    ASSERT_TRUE(SaveImageFile(&image, dir.File("whole.jpg"), nullptr, nullptr, options));
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    const RunResult run =
        RunBatch(dir, {"--rotate", "90", "--output-folder", "out", "part.jpg", "whole.jpg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\tpart.jpg\nOK\twhole.jpg\n");
    const size_t note = run.err.find("  part.jpg: re-encoded: not a whole number of blocks\n");
    ASSERT_NE(note, std::string::npos) << run.err;
    EXPECT_TRUE(note == 0 || run.err[note - 1] == '\n') << run.err;
    EXPECT_EQ(run.err.find("whole.jpg"), std::string::npos) << run.err;
    EXPECT_EQ(EstimateJpegQualityOfFile(dir.File("out/part.jpg")), 92);
}

// A folder that cannot take the results refuses the whole command line before any file is
// read; the window program, which tests nothing beforehand, still reports it per file.
TEST(BatchCommand, AMissingOrUnwritableOutputFolderIsRefusedBeforeAnyFile) {
    TempDir dir;
    Picture(dir, "a.gif", 8, 6);
    const std::string before = ReadFileBytes(dir.File("a.gif"));
    WriteFileBytes(dir.File("plain"), "a file, not a folder");
    ASSERT_EQ(mkdir(dir.File("locked").c_str(), 0555), 0);
    struct Case {
        const char* folder;
        const char* message;
    } cases[] = {
        {"missing", "--output-folder: no such folder: missing"},
        {"plain", "--output-folder: no such folder: plain"},
        {"locked", "--output-folder: cannot write into locked"},
    };
    for (const Case& c : cases) {
        if (std::string(c.folder) == "locked" && geteuid() == 0) {
            continue; // root may write anywhere
        }
        const RunResult run =
            RunBatch(dir, {"--width", "50%", "--output-folder", c.folder, "a.gif"});
        EXPECT_EQ(run.status, 2) << c.folder;
        EXPECT_EQ(run.out, "") << c.folder;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFileBytes(dir.File("a.gif")), before);
    }
    EXPECT_EQ(ListFolder(dir.Path()), "a.gif locked plain");
}

// An extension without an encoder fails that file before it is decoded: a JPEG named .jpx
// is neither read nor written, and the batch goes on.
TEST(BatchCommand, AnExtensionWithoutAnEncoderFailsBeforeDecoding) {
    TempDir dir;
    Picture(dir, "a.jpg", 8, 6);
    ASSERT_EQ(rename(dir.File("a.jpg").c_str(), dir.File("a.jpx").c_str()), 0);
    Picture(dir, "b.png", 8, 6);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    const RunResult run = RunBatch(dir, {"--output-folder", "out", "a.jpx", "b.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Error\ta.jpx\nOK\tb.png\n");
    EXPECT_NE(run.err.find("Export file error : out/a.jpx"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Load file error"), std::string::npos) << run.err;
    EXPECT_EQ(ListFolder(dir.File("out")), "b.png");
}

// .jpe is the third spelling of JPEG: read, processed and written back as JPEG.
TEST(BatchCommand, AJpeFileIsWrittenAsJpeg) {
    TempDir dir;
    Picture(dir, "a.jpg", 8, 6);
    ASSERT_EQ(rename(dir.File("a.jpg").c_str(), dir.File("a.JPE").c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    const RunResult run = RunBatch(dir, {"--output-folder", "out", "--width", "4", "a.JPE"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "OK\ta.JPE\n");
    EXPECT_EQ(ReadFileBytes(dir.File("out/a.JPE")).substr(0, 3), "\xFF\xD8\xFF");
}

// A HEIF, which is read only, saved "as the source" becomes a JPEG named .jpg; with
// --format webp a WebP. The program writes no HEIF itself: an AVIF of its own under a .HEIF
// name stands for one (the same container, read by the same decoder).
TEST(BatchCommand, AHeifBecomesJpegOrWebp) {
    TempDir dir;
    Picture(dir, "a.png", 12, 8);
    ASSERT_EQ(RunBatch(dir, {"--format", "avif", "--output-folder", ".", "a.png"}).status, 0);
    ASSERT_EQ(rename(dir.File("a.avif").c_str(), dir.File("phone.HEIF").c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
    const RunResult asSource =
        RunBatch(dir, {"--output-folder", "out", "--width", "6", "phone.HEIF"});
    EXPECT_EQ(asSource.status, 0) << asSource.err;
    EXPECT_EQ(ReadFileBytes(dir.File("out/phone.jpg")).substr(0, 3), "\xFF\xD8\xFF");
    const RunResult toWebp = RunBatch(
        dir, {"--output-folder", "out", "--format", "webp", "--quality", "70", "phone.HEIF"});
    EXPECT_EQ(toWebp.status, 0) << toWebp.err;
    const std::string webp = ReadFileBytes(dir.File("out/phone.webp"));
    ASSERT_GE(webp.size(), 12u);
    EXPECT_EQ(webp.substr(8, 4), "WEBP");
    EXPECT_EQ(ListFolder(dir.File("out")), "phone.jpg phone.webp");
}

struct RefusedCase {
    std::vector<std::string> arguments;
    const char* message;
};

TEST(BatchCommand, RefusedCommandLinesTouchNothing) {
    const RefusedCase cases[] = {
        {{"--width", "-5", "a.png"}, "--width: Please input digits."},
        {{"--width", "2001%", "a.png"}, "--width: Please input a value between 1 and 2000."},
        {{"--height=20001", "a.png"}, "--height: Please input a value between 1 and 20000."},
        // Values every file would fail with are refused before any file.
        {{"--width", "0", "a.png"}, "--width: Please input a value between 1 and 20000."},
        {{"--height", "0", "%", "a.png"}, "--height: Please input a value between 1 and 2000."},
        {{"--long-edge", "0px", "a.png"}, "--long-edge: Please input a value between 1 and 20000."},
        {{"--short-edge", "50%", "a.png"}, "--short-edge: by pixels only (a plain number)"},
        {{"--fit", "1920", "a.png"}, "--fit: give the box as WIDTHxHEIGHT, such as 1920x1080"},
        {{"--fit", "1920x0", "a.png"}, "--fit: Please input a value between 1 and 20000."},
        {{"--fit", "axb", "a.png"}, "--fit: Please input digits."},
        {{"--long-edge", "100", "--width", "50%", "a.png"},
         "--long-edge, --width: give one way of sizing"},
        {{"--cut-left", "60%", "--cut-right", "40%", "a.png"},
         "--cut-left, --cut-right: the margins leave nothing of the picture"},
        {{"--cut-top", "100%", "a.png"},
         "--cut-top, --cut-bottom: the margins leave nothing of the picture"},
        {{"--width", "1920pixels", "a.png"}, "--width: Please input digits."},
        {{"--shrink-only", "a.png"}, "nothing to do: give an operation or --output-folder"},
        {{"--cut-left", "101%", "a.png"}, "--cut-left: Please input a value between 0 and 100."},
        {{"--cut-top", "5.0", "a.png"}, "--cut-top: Please input digits."},
        {{"--rotate", "360.5", "a.png"}, "--rotate: Please input a value between 0 and 360."},
        {{"--rotate", "90°", "a.png"}, "--rotate: Please input digits."},
        // Beyond a double: never read as 0, which would rewrite the file.
        {{"--rotate", "1" + std::string(400, '0'), "a.png"},
         "--rotate: Please input a value between 0 and 360."},
        {{"--rotate"}, "--rotate: a value is missing"},
        // Either of the two turns counter-clockwise; both at once is not guessed at.
        {{"--rotate", "-90", "--counter-clockwise", "a.png"},
         "--rotate -90, --counter-clockwise: a negative angle already turns counter-clockwise"},
        {{"--frobnicate", "a.png"}, "unknown option --frobnicate"},
        {{"--width", "50%"}, "no file given"},
        {{"--flip-horizontal=yes", "a.png"}, "--flip-horizontal: takes no value"},
        {{"a.png"}, "nothing to do: give an operation or --output-folder"},
        {{"--counter-clockwise", "a.png"}, "nothing to do: give an operation or --output-folder"},
        // Smoothing is a way of resizing, not an operation of its own.
        {{"--smooth", "a.png"}, "nothing to do: give an operation or --output-folder"},
        {{"--smooth=1", "--width", "50%", "a.png"}, "--smooth: takes no value"},
    };
    TempDir dir;
    Picture(dir, "a.png", 8, 6);
    const std::string before = ReadFileBytes(dir.File("a.png"));
    for (const RefusedCase& c : cases) {
        const RunResult run = RunBatch(dir, c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFileBytes(dir.File("a.png")), before) << c.message;
    }
    EXPECT_EQ(ListFolder(dir.Path()), "a.png");
}

// A name cannot forge a result line, or reach the terminal as a command: the "bad" file
// below would otherwise print a line "OK<TAB>bad2.png" for a file that failed.
TEST(BatchCommand, ControlCharactersInNamesArePrintedEscaped) {
    TempDir dir;
    const std::string forged = "bad\nOK\tbad2.png";
    const std::string escaping = "e\x1b[2J\\.png";
    WriteFileBytes(dir.File(forged), "not a picture");
    Picture(dir, escaping, 4, 2);
    const RunResult run = RunBatch(dir, {"--width", "50%", forged, escaping});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Error\tbad\\nOK\\tbad2.png\nOK\te\\x1b[2J\\\\.png\n");
    EXPECT_NE(run.err.find("Load file error : " + dir.Path() + "/bad\\nOK\\tbad2.png"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\t'), std::string::npos) << run.err;
}

// With -z the records end with NUL and carry the paths as they are, for scripts.
TEST(BatchCommand, NullEndedRecordsCarryThePathsUnchanged) {
    TempDir dir;
    const std::string forged = "bad\nOK\tbad2.png";
    WriteFileBytes(dir.File(forged), "not a picture");
    Picture(dir, "a\\b.png", 4, 2);
    for (const char* option : {"-z", "--null"}) {
        const RunResult run = RunBatch(dir, {option, "--flip-vertical", forged, "a\\b.png"});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.out, std::string("Error\t") + forged + '\0' + "OK\ta\\b.png" + '\0')
            << option;
        // Standard error is read by people: it stays escaped.
        EXPECT_NE(run.err.find("bad\\nOK\\tbad2.png"), std::string::npos) << run.err;
    }
    const RunResult refused = RunBatch(dir, {"--null=yes", "--flip-vertical", "a\\b.png"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--null: takes no value"), std::string::npos) << refused.err;
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

class TerminalText : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalText, ShowsEachControlCharacterAsItsEscape) {
    EXPECT_EQ(EscapeForTerminal(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalText,
    ::testing::Values(
        EscapeCase{"Plain", "photo 1.png", "photo 1.png"},
        EscapeCase{"Utf8PassesUnchanged", "\xc3\xa9t\xc3\xa9.jpg", "\xc3\xa9t\xc3\xa9.jpg"},
        EscapeCase{"NewlineTabReturn", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        EscapeCase{"Backslash", "a\\n", "a\\\\n"}, EscapeCase{"Escape", "\x1b[31m", "\\x1b[31m"},
        EscapeCase{"OtherC0AndDel", std::string("\x00\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
        EscapeCase{"SpaceAndTildeStay", " ~", " ~"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchCommand, HelpAndVersion) {
    TempDir dir;
    RunResult run = RunBatch(dir, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("SYNOPSIS"), std::string::npos);
    EXPECT_NE(run.out.find("--output-folder DIR"), std::string::npos);
    EXPECT_NE(run.out.find("-z, --null"), std::string::npos);
    run = RunBatch(dir, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "quillmar-batch " QUILLMAR_VERSION "\n");
}

// Two interrupts in a row end the program at once; whatever moment they hit, every
// source is either untouched or completely written, and no temporary file stays behind.
TEST(BatchCommand, InterruptsNeverLeaveHalfWrittenFiles) {
    TempDir dir;
    std::vector<std::string> arguments{"--rotate", "33"};
    std::vector<std::string> before;
    for (int n = 0; n < 4; ++n) {
        const std::string name = NumberedName(n);
        Picture(dir, name, 600, 400);
        before.push_back(ReadFileBytes(dir.File(name)));
        arguments.push_back(name);
    }
    for (const int delayMs : {0, 30, 120}) {
        const RunResult run = RunBatch(dir, arguments, [&](pid_t child) {
            usleep(useconds_t(delayMs * 1000));
            kill(child, SIGINT);
            usleep(2000);
            kill(child, SIGINT);
        });
        EXPECT_TRUE(run.status == 130 || run.status == 128 + SIGINT || run.status == 0)
            << run.status;
        for (int n = 0; n < 4; ++n) {
            TwDIB image;
            EXPECT_TRUE(LoadImageFile(dir.File(NumberedName(n)), &image))
                << "p" << n << " after " << delayMs << " ms";
        }
        EXPECT_EQ(ListFolder(dir.Path()), "p0.png p1.png p2.png p3.png") << delayMs;
    }
}

TEST(BatchCommand, OneInterruptFinishesTheFileUnderWayAndSkipsTheRest) {
    TempDir dir;
    std::vector<std::string> arguments{"--rotate", "33"};
    for (int n = 0; n < 6; ++n) {
        const std::string name = NumberedName(n);
        Picture(dir, name, 900, 700);
        arguments.push_back(name);
    }
    const RunResult run = RunBatch(dir, arguments, [](pid_t child) {
        usleep(150 * 1000);
        kill(child, SIGINT);
    });
    if (run.status == 0) {
        GTEST_SKIP() << "the batch finished before the interrupt arrived";
    }
    if (run.endedBySignal) {
        // On a slow machine (a sanitizer build under load) the interrupt can come before the
        // program has set up its handling: the system's default then ends it.
        GTEST_SKIP() << "the interrupt arrived before the batch began";
    }
    EXPECT_EQ(run.status, 130);
    EXPECT_NE(run.err.find("Stopping after the current file"), std::string::npos);
    // The lines printed are a prefix of the files, each "OK", and fewer than all of them.
    size_t lines = 0;
    for (size_t at = 0; (at = run.out.find('\n', at)) != std::string::npos; ++at) {
        ++lines;
    }
    EXPECT_LT(lines, 6u);
    EXPECT_EQ(run.out.find("Error"), std::string::npos);
}

// Under a small memory limit, pictures that would need more than there is fail alone: the
// program never aborts, every file gets its line, and the files after them are done.
TEST(BatchCommand, PicturesBeyondTheMemoryLimitFailAloneAndTheBatchGoesOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve terabytes of address space and cannot run under a limit";
#endif
    TempDir dir;
    // 35 bytes that declare a 16384 x 16384 screen (805 MB as a bitmap).
    const std::string huge("GIF89a\x00\x40\x00\x40\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                           ",\x00\x00\x00\x00\x00\x40\x00\x40\x00\x02\x02\x44\x01\x00;",
                           35);
    WriteFileBytes(dir.File("huge.gif"), huge);
    Picture(dir, "small.png", 300, 200);
    WriteFileBytes(dir.File("huge2.gif"), huge);
    Picture(dir, "small.jpg", 300, 200);
    const RunResult run = RunBatchWithMemoryLimit(
        dir, {"--rotate", "45", "huge.gif", "small.png", "huge2.gif", "small.jpg"},
        rlim_t{600} << 20);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Error\thuge.gif\nOK\tsmall.png\nError\thuge2.gif\nOK\tsmall.jpg\n");
    EXPECT_NE(run.err.find("Load file error : " + dir.File("huge.gif")), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("huge.gif")), huge);
    EXPECT_EQ(ListFolder(dir.Path()), "huge.gif huge2.gif small.jpg small.png");
}

struct SignalCase {
    int signal;
    int delayMs;
};

class BatchSignals : public ::testing::TestWithParam<SignalCase> {};

// SIGTERM and SIGHUP end the batch at once; whatever moment they hit, every source is
// either untouched or completely written, and no temporary file stays behind.
TEST_P(BatchSignals, EndAtOnceWithoutHalfWrittenOrTemporaryFiles) {
    const SignalCase c = GetParam();
    TempDir dir;
    std::vector<std::string> arguments{"--rotate", "33"};
    for (int n = 0; n < 4; ++n) {
        Picture(dir, NumberedName(n), 700, 500);
        arguments.push_back(NumberedName(n));
    }
    const RunResult run = RunBatch(dir, arguments, [&](pid_t child) {
        usleep(useconds_t(c.delayMs * 1000));
        kill(child, c.signal);
    });
    EXPECT_TRUE(run.status == 128 + c.signal || run.status == 0) << run.status;
    for (int n = 0; n < 4; ++n) {
        TwDIB image;
        EXPECT_TRUE(LoadImageFile(dir.File(NumberedName(n)), &image)) << n;
    }
    EXPECT_EQ(ListFolder(dir.Path()), "p0.png p1.png p2.png p3.png");
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchSignals,
                         ::testing::Values(SignalCase{SIGTERM, 20}, SignalCase{SIGTERM, 120},
                                           SignalCase{SIGHUP, 20}, SignalCase{SIGHUP, 120}),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(info.param.signal)) + "_" +
                                    std::to_string(info.param.delayMs) + "ms";
                         });

struct ParseCase {
    std::vector<std::string> arguments;
    std::function<bool(const ProcessingSettings&)> check;
};

TEST(BatchOptions, SetTheSettingsLikeTheForm) {
    const ParseCase cases[] = {
        {{"--flip-horizontal", "f"},
         [](const ProcessingSettings& s) {
             return s.flipEnabled && s.flipHorizontal && !s.flipVertical;
         }},
        {{"--rotate", "1.2.3", "--counter-clockwise", "f"},
         [](const ProcessingSettings& s) {
             return s.rotateEnabled && s.rotateAngle == 1.2f && !s.rotateClockwise;
         }},
        {{"--cut-bottom=007", "f"},
         [](const ProcessingSettings& s) {
             return s.cutBottomEnabled && s.cutBottomByPixel && s.cutBottomValue == 7;
         }},
        {{"--height", "150%", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeHeightEnabled && !s.resizeHeightByPixel && s.resizeHeightValue == 150 &&
                    !s.resizeWidthEnabled;
         }},
        {{"--width", "1920", "--smooth", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeWidthEnabled && s.resizeSmooth && !s.resizeHeightEnabled;
         }},
        {{"--width", "50%", "f"}, [](const ProcessingSettings& s) { return !s.resizeSmooth; }},
        // What people type: a unit of pixels, a percent sign apart from its number.
        {{"--width", "1920px", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeWidthEnabled && s.resizeWidthByPixel && s.resizeWidthValue == 1920;
         }},
        {{"--width", "50", "%", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeWidthEnabled && !s.resizeWidthByPixel && s.resizeWidthValue == 50;
         }},
        {{"--height=75", "%", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeHeightEnabled && !s.resizeHeightByPixel && s.resizeHeightValue == 75;
         }},
        {{"--long-edge", "1920", "px", "--shrink-only", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeMode == 1 && s.resizeWidthValue == 1920 && s.resizeShrinkOnly &&
                    !s.resizeWidthEnabled;
         }},
        {{"--short-edge=1080", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeMode == 2 && s.resizeWidthValue == 1080 && !s.resizeShrinkOnly;
         }},
        {{"--fit", "1920X1080px", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeMode == 3 && s.resizeWidthValue == 1920 && s.resizeHeightValue == 1080;
         }},
        {{"--width", "1920", "--height", "1080", "f"},
         [](const ProcessingSettings& s) {
             return s.resizeMode == 0 && s.resizeWidthEnabled && s.resizeHeightEnabled;
         }},
        // --quality belongs to the format chosen, before or after it.
        {{"--format", "webp", "--quality", "55", "f"},
         [](const ProcessingSettings& s) {
             return s.saveFormat == ProcessingSettings::SaveFormat::Webp && s.webpQuality == 55 &&
                    s.jpegQuality == ProcessingSettings::kDefaultJpegQuality &&
                    s.avifQuality == ProcessingSettings::kDefaultAvifQuality;
         }},
        {{"--quality", "40", "--format", "avif", "f"},
         [](const ProcessingSettings& s) {
             return s.saveFormat == ProcessingSettings::SaveFormat::Avif && s.avifQuality == 40 &&
                    s.webpQuality == ProcessingSettings::kDefaultWebpQuality &&
                    s.jpegQuality == ProcessingSettings::kDefaultJpegQuality;
         }},
        {{"--quality", "90", "--width", "4", "f"},
         [](const ProcessingSettings& s) {
             return s.jpegQuality == 90 && s.webpQuality == ProcessingSettings::kDefaultWebpQuality;
         }},
        {{"--format=webp", "--webp-lossless", "f"},
         [](const ProcessingSettings& s) {
             return s.saveFormat == ProcessingSettings::SaveFormat::Webp && s.webpLossless == 1;
         }},
        {{"--existing", "number", "--trash", "--width", "4", "f"},
         [](const ProcessingSettings& s) {
             return s.existingFiles == ProcessingSettings::ExistingFiles::Number &&
                    s.moveOriginalsToTrash;
         }},
        {{"--existing=replace", "--flip-vertical", "f"},
         [](const ProcessingSettings& s) {
             return s.existingFiles == ProcessingSettings::ExistingFiles::Replace;
         }},
        {{"--output-folder", "/x", "--", "--width"},
         [](const ProcessingSettings& s) {
             return !s.overwriteOriginal && s.exportFolder == "/x" && !s.resizeWidthEnabled;
         }},
    };
    for (const ParseCase& c : cases) {
        BatchOptions options;
        std::string error;
        ASSERT_EQ(ParseBatchOptions(c.arguments, &options, &error), ParseOutcome::Run) << error;
        EXPECT_TRUE(c.check(options.settings)) << c.arguments[0];
        EXPECT_EQ(options.files.size(), 1u);
    }
}

} // namespace
