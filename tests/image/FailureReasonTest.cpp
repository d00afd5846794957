// Why a load or a save failed: each failure names its own reason, for the details of the
// message the step shows.
#include "image/FailureReason.h"

#include "TempDir.h"
#include "TestImages.h"
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/codecs/SafeFileWriter.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exit status a child uses to say it could not set itself up, read by the tests as a reason to
// skip; it and the sentinels 100 and 101 must differ from every FileFailure value.
constexpr int kCannotIsolate = 200;

// Encodes a pattern with seed 3 as PNG in a scratch folder of its own and returns the bytes, so a
// case's folder holds only the file it writes.
std::string PngBytes(int width, int height) {
    TwDIB image;
    MakePattern(&image, width, height, 3);
    const TempDir scratch;
    EXPECT_TRUE(SaveImageFile(&image, scratch.File("p.png")));
    return ReadFileBytes(scratch.File("p.png"));
}

struct LoadCase {
    const char* name;
    std::function<std::string(const TempDir&)> make; // returns the path to load
    FileFailure expected;
    const char* textPart;
};

// Googletest prints a parameter through PrintTo; printing the name keeps messages readable, since
// the std::function member has nothing useful to show.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadReasons : public ::testing::TestWithParam<LoadCase> {
protected:
    // Two cases change the process-wide pixel limit and memory budget inside make; resetting both
    // after every case keeps later cases from running under them.
    void TearDown() override {
        DecodeLimits::SetMaxPixels(DecodeLimits::kDefaultMaxPixels);
        MemoryBudget::SetLimit(0);
    }
};

TEST_P(LoadReasons, TellWhyTheFileWasNotRead) {
    const LoadCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);
    TwDIB image;
    // The target holds a 2 x 2 picture first, so the width check below shows that the failed load
    // left it alone.
    MakePattern(&image, 2, 2);
    FailureReason reason;
    EXPECT_FALSE(LoadImageFile(path, &image, nullptr, &reason));
    // Both sides are cast to int so a mismatch prints as numbers.
    EXPECT_EQ(int(reason.kind), int(c.expected)) << reason.Text();
    EXPECT_NE(reason.Text().find(c.textPart), std::string::npos) << reason.Text();
    EXPECT_EQ(image.Width(), 2) << "the target stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadReasons,
    ::testing::Values(LoadCase{"Missing", [](const TempDir& d) { return d.File("none.png"); },
                               FileFailure::Missing, "does not exist"},
                      LoadCase{"MissingFolder",
                               [](const TempDir& d) { return d.File("no/where.png"); },
                               FileFailure::Missing, "does not exist"},
                      LoadCase{"AFileAsFolder",
                               [](const TempDir& d) {
                                   // Using a regular file as a folder fails with ENOTDIR, which
                                   // counts as Missing, as FromErrno classifies it in the last
                                   // test.
                                   WriteFileBytes(d.File("f"), "x");
                                   return d.File("f/a.png");
                               },
                               FileFailure::Missing, "does not exist"},
                      LoadCase{"Folder",
                               [](const TempDir& d) {
                                   mkdir(d.File("f.png").c_str(), 0755);
                                   return d.File("f.png");
                               },
                               FileFailure::NotAFile, "folder"},
                      LoadCase{"Empty",
                               [](const TempDir& d) {
                                   WriteFileBytes(d.File("e.png"), "");
                                   return d.File("e.png");
                               },
                               FileFailure::Empty, "empty"},
                      LoadCase{"UnknownFormat",
                               [](const TempDir& d) {
                                   // The bytes decide, not the extension: SVG text in a .png file
                                   // is no known format.
                                   WriteFileBytes(d.File("t.png"), "<svg></svg>");
                                   return d.File("t.png");
                               },
                               FileFailure::UnknownFormat, "known format"},
                      LoadCase{"TruncatedPng",
                               [](const TempDir& d) {
                                   const std::string png = PngBytes(60, 40);
                                   // Half of a valid PNG must be called damaged, with the word
                                   // truncated in its text.
                                   WriteFileBytes(d.File("t.png"), png.substr(0, png.size() / 2));
                                   return d.File("t.png");
                               },
                               FileFailure::Damaged, "truncated"},
                      LoadCase{"CorruptJpeg",
                               [](const TempDir& d) {
                                   // Begins with JPEG markers and continues with 200 filler bytes,
                                   // so it starts like a JPEG but cannot be decoded.
                                   WriteFileBytes(d.File("c.jpg"),
                                                  std::string("\xFF\xD8\xFF\xE0", 4) +
                                                      std::string(200, '\x55'));
                                   return d.File("c.jpg");
                               },
                               FileFailure::Damaged, "damaged"},
                      LoadCase{"BeyondThePixelLimit",
                               [](const TempDir& d) {
                                   WriteFileBytes(d.File("big.png"), PngBytes(60, 40));
                                   // One pixel below the picture's 60 * 40 = 2400, so the size
                                   // check refuses it.
                                   DecodeLimits::SetMaxPixels(60 * 40 - 1);
                                   return d.File("big.png");
                               },
                               FileFailure::TooLarge, "too large"},
                      LoadCase{"OverTheMemoryBudget",
                               [](const TempDir& d) {
                                   WriteFileBytes(d.File("big.png"), PngBytes(60, 40));
                                   // Room for the file's bytes, not for the picture.
                                   MemoryBudget::SetLimit(8000);
                                   return d.File("big.png");
                               },
                               FileFailure::OutOfMemory, "memory"},
                      LoadCase{"FileOverTheMemoryBudget",
                               [](const TempDir& d) {
                                   WriteFileBytes(d.File("big.png"), PngBytes(60, 40));
                                   // A budget smaller than the file's own bytes must also be
                                   // reported as out of memory.
                                   MemoryBudget::SetLimit(10);
                                   return d.File("big.png");
                               },
                               FileFailure::OutOfMemory, "memory"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
    const char* name;
    std::function<std::string(const TempDir&)> make; // returns the path to write
    FileFailure expected;
    const char* textPart;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveReasons : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveReasons, TellWhyTheFileWasNotWritten) {
    const SaveCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);
    // A file already at the path must keep its bytes after the failed save.
    const bool existed = FileExists(path);
    const std::string before = existed ? ReadFileBytes(path) : "";
    TwDIB image;
    MakePattern(&image, 5, 4);
    FailureReason reason;
    EXPECT_FALSE(SaveImageFile(&image, path, nullptr, &reason));
    EXPECT_EQ(int(reason.kind), int(c.expected)) << reason.Text();
    EXPECT_NE(reason.Text().find(c.textPart), std::string::npos) << reason.Text();
    if (existed) {
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveReasons,
    ::testing::Values(SaveCase{"NoEncoder", [](const TempDir& d) { return d.File("a.jpx"); },
                               FileFailure::NoEncoder, "extension"},
                      SaveCase{"MissingFolder", [](const TempDir& d) { return d.File("no/a.png"); },
                               FileFailure::Missing, "does not exist"},
                      SaveCase{"ReadOnlyFile",
                               [](const TempDir& d) {
                                   WriteFileBytes(d.File("r.png"), "old");
                                   // Mode 0444 makes the existing file read-only; its old bytes
                                   // are then checked to be unchanged.
                                   chmod(d.File("r.png").c_str(), 0444);
                                   return d.File("r.png");
                               },
                               FileFailure::ReadOnlyFile, "read-only"},
                      SaveCase{"FolderInTheWay",
                               [](const TempDir& d) {
                                   mkdir(d.File("f.png").c_str(), 0755);
                                   return d.File("f.png");
                               },
                               FileFailure::NotAFile, "folder"},
                      SaveCase{"LinkLoop",
                               [](const TempDir& d) {
                                   // Two links pointing at each other make resolving the path fail
                                   // with too many levels of symbolic links, an error told in the
                                   // system's own words.
                                   symlink("b.png", d.File("a.png").c_str());
                                   symlink("a.png", d.File("b.png").c_str());
                                   return d.File("a.png");
                               },
                               FileFailure::System, "symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveReason, AnEmptyPictureHasNothingToWrite) {
    TempDir dir;
    TwDIB empty;
    FailureReason reason;
    // An empty picture is refused before any file is created, so the folder must stay empty.
    EXPECT_FALSE(SaveImageFile(&empty, dir.File("a.png"), nullptr, &reason));
    EXPECT_EQ(reason.kind, FileFailure::NothingToWrite);
    EXPECT_EQ(ListFolder(dir.Path()), "");
}

// Runs `body` in a child process with a mount namespace of its own, on a fresh tmpfs at
// `mountPoint` mounted with `flags` and `options`, as whichever user the test runs as; the
// machine's mounts are not touched. Returns the child's exit status, or kCannotIsolate
// when the system does not allow such a namespace.
int InPrivateMount(const std::string& mountPoint, unsigned long flags, const char* options,
                   const std::function<int()>& body) {
    // The ids are read before forking and unsharing, since they feed the maps written below.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    const pid_t child = fork();
    if (child == 0) {
        // A non-root caller gains the right to mount only inside a user namespace of its own; root
        // needs just a mount namespace.
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                _exit(kCannotIsolate);
            }
            // Writes the whole text to a proc file and returns true only if every byte went in.
            auto put = [](const char* file, const std::string& text) {
                const int fd = open(file, O_WRONLY);
                const bool ok =
                    fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
                if (fd >= 0) {
                    close(fd);
                }
                return ok;
            };
            // Setgroups must be denied before an unprivileged process may write its gid map; each
            // map makes the caller's id root inside the namespace, one id wide.
            if (!put("/proc/self/setgroups", "deny") ||
                !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                _exit(kCannotIsolate);
            }
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(kCannotIsolate);
        }
        // Making every mount private first keeps the tmpfs from propagating back to the machine's
        // mounts.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint.c_str(), "tmpfs", flags, options) != 0) {
            _exit(kCannotIsolate);
        }
        // _exit ends the child at once, without running exit handlers copied from the parent; only
        // the low 8 bits of the body's result survive as the status.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal reports 128 plus the signal's number, the way shells do.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Returns the failure kind, or 100 when the save succeeds, so the result can travel back as a
// child's exit status.
int SaveReasonKind(const std::string& path, int width, int height) {
    TwDIB image;
    MakePattern(&image, width, height);
    FailureReason reason;
    if (SaveImageFile(&image, path, nullptr, &reason)) {
        return 100;
    }
    return int(reason.kind);
}

TEST(SaveReason, AFullDiskSaysSo) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("small").c_str(), 0755), 0);
    for (const bool unnamed : {true, false}) {
        // 64 kB of tmpfs cannot hold the BMP, so its write runs out of space.
        const int status = InPrivateMount(dir.File("small"), 0, "size=64k", [&] {
            // Both settings of SetUnnamedTemporaryFiles must report DiskFull and leave no partial
            // file; 101 marks a leftover.
            SetUnnamedTemporaryFiles(unnamed);
            // A 300 x 300 BMP takes 270 kB.
            const int kind = SaveReasonKind(dir.File("small/a.bmp"), 300, 300);
            // Nothing of the failed write stays on the small disk.
            return ListFolder(dir.File("small")).empty() ? kind : 101;
        });
        if (status == kCannotIsolate) {
            // GTEST_SKIP ends the whole test, so the second setting is not tried either.
            GTEST_SKIP() << "no private mount namespace here";
        }
        EXPECT_EQ(status, int(FileFailure::DiskFull)) << "unnamed " << unnamed;
    }
}

TEST(SaveReason, AReadOnlyFilesystemSaysSo) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("ro").c_str(), 0755), 0);
    // A read-only tmpfs makes the write fail with EROFS, told as ReadOnlySystem.
    const int status = InPrivateMount(dir.File("ro"), MS_RDONLY, "size=64k",
                                      [&] { return SaveReasonKind(dir.File("ro/a.png"), 4, 4); });
    if (status == kCannotIsolate) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    EXPECT_EQ(status, int(FileFailure::ReadOnlySystem));
}

TEST(SaveReason, AFileBeyondTheSizeLimitIsTooLarge) {
    TempDir dir;
    const pid_t child = fork();
    if (child == 0) {
        // Past the size limit the kernel sends SIGXFSZ, whose default ends the process; ignoring
        // it makes the write fail with EFBIG instead, which the save reports.
        signal(SIGXFSZ, SIG_IGN);
        // 1000 bytes is far below the 100 x 100 BMP, whose pixels alone take 30000 bytes.
        const rlimit limit{1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(kCannotIsolate);
        }
        _exit(SaveReasonKind(dir.File("a.bmp"), 100, 100));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(FileFailure::TooLarge));
    // The failed save must not leave a partial file behind.
    EXPECT_EQ(ListFolder(dir.Path()), "");
}

// Root reads every file; the check runs as an ordinary user then.
TEST(LoadReason, NoPermissionSaysSo) {
    TempDir dir;
    // Opens the folder to others so that, once the child is an ordinary user, only the file's mode
    // 0 refuses the read.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    WriteFileBytes(dir.File("secret.png"), PngBytes(4, 4));
    ASSERT_EQ(chmod(dir.File("secret.png").c_str(), 0), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(kCannotIsolate);
        }
        TwDIB image;
        FailureReason reason;
        // 100 again stands for an unexpected success.
        _exit(LoadImageFile(dir.File("secret.png"), &image, nullptr, &reason) ? 100
                                                                              : int(reason.kind));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotIsolate) {
        GTEST_SKIP() << "cannot become an ordinary user";
    }
    EXPECT_EQ(WEXITSTATUS(status), int(FileFailure::PermissionDenied));
}

TEST(FailureText, ClassifiesTheSystemsErrors) {
    EXPECT_EQ(FailureReason::FromErrno(ENOSPC).Text(), "No space left on the device.");
    // EDQUOT, a full quota, counts as a full disk like ENOSPC.
    EXPECT_EQ(FailureReason::FromErrno(EDQUOT).kind, FileFailure::DiskFull);
    EXPECT_EQ(FailureReason::FromErrno(EROFS).kind, FileFailure::ReadOnlySystem);
    EXPECT_EQ(FailureReason::FromErrno(EACCES).kind, FileFailure::PermissionDenied);
    EXPECT_EQ(FailureReason::FromErrno(ENOTDIR).kind, FileFailure::Missing);
    // An error without a sentence of its own is told in the system's words.
    const FailureReason io = FailureReason::FromErrno(EIO);
    EXPECT_EQ(io.kind, FileFailure::System);
    EXPECT_NE(io.Text().find("Input/output error"), std::string::npos) << io.Text();
}

} // namespace
