#include "TempDir.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/codecs/SafeFileWriter.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

// Runs the save in a child process that has given up root, so that folder and file
// permissions apply even when the tests run as root. Returns the save's result.
bool SaveAsUnprivileged(const TwDIB& image, const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(3);
        }
        _exit(SaveImageFile(&image, path) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        MakePattern(&previous, 8, 8, 1);
        MakePattern(&next, 8, 8, 2);
    }
    TempDir dir;
    TwDIB previous;
    TwDIB next;
};

TEST_F(SafeSave, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const std::string path = dir.File("photo.png");
    ASSERT_TRUE(SaveImageFile(&previous, path));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveImageFile(&next, path));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(path, &loaded));
    EXPECT_TRUE(SameBlock(loaded, next));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ListFolder(dir.Path()), "photo.png");
}

TEST_F(SafeSave, WritesThroughASymbolicLinkToItsTarget) {
    ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
    const std::string real = dir.File("real/photo.bmp");
    ASSERT_TRUE(SaveImageFile(&previous, real));
    ASSERT_EQ(symlink("real/photo.bmp", dir.File("link.bmp").c_str()), 0);
    ASSERT_TRUE(SaveImageFile(&next, dir.File("link.bmp")));
    struct stat st {};
    ASSERT_EQ(lstat(dir.File("link.bmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    TwDIB loaded;
    ASSERT_TRUE(LoadImageFile(real, &loaded));
    EXPECT_TRUE(SameBlock(loaded, next));
    EXPECT_EQ(ListFolder(dir.File("real")), "photo.bmp");
}

// Every failure leaves the earlier file byte for byte and no temporary file behind.
TEST_F(SafeSave, FailuresLeaveThePreviousFileAndNoTemporaryFile) {
    const std::string path = dir.File("keep.png");
    ASSERT_TRUE(SaveImageFile(&previous, path));
    const std::string before = ReadFileBytes(path);

    // No encoder for the extension, and a folder that does not exist.
    EXPECT_FALSE(SaveImageFile(&next, dir.File("keep.jpx")));
    EXPECT_FALSE(SaveImageFile(&next, dir.File("missing/keep.png")));
    // A path that is a folder.
    ASSERT_EQ(mkdir(dir.File("folder.png").c_str(), 0755), 0);
    EXPECT_FALSE(SaveImageFile(&next, dir.File("folder.png")));
    // A read-only target.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(SaveImageFile(&next, path));
    EXPECT_EQ(ReadFileBytes(path), before);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);

    EXPECT_EQ(ListFolder(dir.Path()), "folder.png keep.png");
}

TEST_F(SafeSave, ReadOnlyFolderRefusesTheWriteAndKeepsTheFile) {
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    const std::string path = dir.File("keep.jpg");
    ASSERT_TRUE(SaveImageFile(&previous, path));
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const std::string before = ReadFileBytes(path);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_FALSE(SaveAsUnprivileged(next, path));
    EXPECT_FALSE(SaveAsUnprivileged(next, dir.File("new.jpg")));
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(ListFolder(dir.Path()), "keep.jpg");
}

TEST_F(SafeSave, AnUnprivilegedWriterCanSaveWhereItMay) {
    // Sanity check for the helper above: the same write succeeds in a writable folder.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    EXPECT_TRUE(SaveAsUnprivileged(next, dir.File("ok.jpg")));
    EXPECT_EQ(ListFolder(dir.Path()), "ok.jpg");
}

struct SignalCase {
    int signal;
    bool unnamed; // the unnamed way, or named temporary files as on filesystems without it
    int delayMs;
};

class SignalDuringWrite : public ::testing::TestWithParam<SignalCase> {};

// A child writes a large file over and over; a signal that ends it leaves the target either
// as it was or complete, and never a temporary file beside it.
TEST_P(SignalDuringWrite, LeavesNoTemporaryFile) {
    const SignalCase c = GetParam();
    TempDir dir;
    const std::string target = dir.File("target.bin");
    constexpr size_t kBytes = size_t{16} << 20;
    const pid_t child = fork();
    if (child == 0) {
        InstallTemporaryFileCleanup();
        SetUnnamedTemporaryFiles(c.unnamed);
        const std::vector<uint8_t> data(kBytes, 0x5A);
        for (;;) {
            WriteFileAtomically(target, data.data(), data.size());
        }
    }
    // From the first complete file on, the child spends its time writing.
    for (int waited = 0; waited < 5000 && !FileExists(target); ++waited) {
        usleep(1000);
    }
    usleep(useconds_t(c.delayMs * 1000));
    kill(child, c.signal);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    const std::string names = ListFolder(dir.Path());
    EXPECT_TRUE(names.empty() || names == "target.bin") << names;
    if (names == "target.bin") {
        const std::string bytes = ReadFileBytes(target);
        ASSERT_EQ(bytes.size(), kBytes);
        EXPECT_EQ(bytes.find_first_not_of('\x5A'), std::string::npos);
    }
}

std::vector<SignalCase> SignalCases() {
    std::vector<SignalCase> cases;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        for (const bool unnamed : {true, false}) {
            for (const int delayMs : {0, 7}) {
                cases.push_back({signal, unnamed, delayMs});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWrite, ::testing::ValuesIn(SignalCases()),
                         [](const auto& info) {
                             const SignalCase& c = info.param;
                             return std::string(sigabbrev_np(c.signal)) +
                                    (c.unnamed ? "_unnamed_" : "_named_") +
                                    std::to_string(c.delayMs) + "ms";
                         });

} // namespace

namespace {

// A disk error at one step of a save: the data's flush or the rename into place.
struct InjectedCase {
    WriteStep step;
    bool unnamed;      // O_TMPFILE, or a named temporary file
    bool targetExists; // replacing a file, or making a new one
};

class InjectedWriteFailure : public ::testing::TestWithParam<InjectedCase> {
protected:
    void TearDown() override {
        InjectWriteFailureForTests(WriteStep::None, "");
        SetUnnamedTemporaryFiles(true);
    }
};

TEST_P(InjectedWriteFailure, LeavesTheOldFileAsItWasAndNoTemporaryFile) {
    const InjectedCase c = GetParam();
    TempDir dir;
    TwDIB previous;
    TwDIB next;
    MakePattern(&previous, 8, 8, 1);
    MakePattern(&next, 8, 8, 2);
    const std::string path = dir.File("photo.png");
    const std::string other = dir.File("other.png");
    if (c.targetExists) {
        ASSERT_TRUE(SaveImageFile(&previous, path));
    }
    const std::string before = c.targetExists ? ReadFileBytes(path) : "";
    SetUnnamedTemporaryFiles(c.unnamed);
    InjectWriteFailureForTests(c.step, "photo.png");
    EXPECT_FALSE(SaveImageFile(&next, path));
    // Only the file named is hit: another one in the same folder is written.
    EXPECT_TRUE(SaveImageFile(&next, other));
    InjectWriteFailureForTests(WriteStep::None, "");
    EXPECT_EQ(ListFolder(dir.Path()), c.targetExists ? "other.png photo.png" : "other.png");
    if (c.targetExists) {
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    // Once the disk is well again the same save goes through.
    EXPECT_TRUE(SaveImageFile(&next, path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(other));
}

std::vector<InjectedCase> InjectedCases() {
    std::vector<InjectedCase> cases;
    for (const WriteStep step : {WriteStep::Flush, WriteStep::Rename}) {
        for (const bool unnamed : {true, false}) {
            for (const bool exists : {true, false}) {
                cases.push_back({step, unnamed, exists});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, InjectedWriteFailure, ::testing::ValuesIn(InjectedCases()),
                         [](const auto& info) {
                             const InjectedCase& c = info.param;
                             return std::string(c.step == WriteStep::Flush ? "Flush" : "Rename") +
                                    (c.unnamed ? "Unnamed" : "Named") +
                                    (c.targetExists ? "Replacing" : "New");
                         });

// The folder's flush comes after the rename: the new file is in place, but the write says
// that it may not survive a power cut.
TEST(InjectedFolderFlushFailure, IsReportedAsAFailedWrite) {
    TempDir dir;
    TwDIB image;
    MakePattern(&image, 8, 8, 1);
    InjectWriteFailureForTests(WriteStep::FolderFlush, "photo.png");
    EXPECT_FALSE(SaveImageFile(&image, dir.File("photo.png")));
    InjectWriteFailureForTests(WriteStep::None, "");
    EXPECT_EQ(ListFolder(dir.Path()), "photo.png");
}

} // namespace
