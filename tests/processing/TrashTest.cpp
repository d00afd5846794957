// Originals moved to the freedesktop Trash: where they go, what the info file says, names
// that clash, another filesystem, and failures that leave everything as it was.
#include "processing/Trash.h"

#include "ProcessingFixtures.h"
#include "TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Searches for "\n" + key + "=", so only a key at the start of a line after the first matches, and
// "Path" never matches inside another value. For key "Path", start is at + 6, which skips the
// newline, the four letters and the "=". With no newline after the value, find gives npos and
// substr runs to the end of the text. A missing key gives an empty string, which none of the
// expected values equal.
std::string InfoValue(const std::string& info, const std::string& key) {
    const size_t at = info.find("\n" + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + key.size() + 2;
    return info.substr(start, info.find('\n', start) - start);
}

// A deletion date as the info file holds it, in local time, within a minute of now.
bool NearNow(const std::string& text) {
    std::tm parsed{};
    // The size check demands exactly YYYY-MM-DDTHH:MM:SS, 19 characters, so a time zone suffix or
    // a fraction of a second fails even though strptime would parse the leading part.
    if (::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &parsed) == nullptr || text.size() != 19) {
        return false;
    }
    // -1 lets mktime work out daylight saving itself, so a date written in local summer time is
    // not read an hour off.
    parsed.tm_isdst = -1;
    const std::time_t when = std::mktime(&parsed);
    // The absolute difference accepts a date up to 60 seconds either side of now.
    return std::abs(std::difftime(std::time(nullptr), when)) < 60;
}

// The expected paths put the Trash under data/. The file keeps its name in files/, the info file
// adds .trashinfo, and Path is absolute with the space as %20 and the "%" as %25, while the
// slashes stay as they are.
TEST(Trash, HomeTrashReceivesTheFileWithItsInfo) {
    TempDir dir;
    HomeTrashScope scope(dir.File("data"));
    ::mkdir(dir.File("photos").c_str(), 0755);
    // A name that needs URL encoding.
    const std::string source = dir.File("photos/Summer 100%.jpg");
    WriteFileBytes(source, "original bytes");

    Trash::Moved moved;
    std::string error;
    ASSERT_TRUE(Trash::MoveToTrash(source, &moved, &error)) << error;
    EXPECT_FALSE(FileExists(source));
    EXPECT_EQ(moved.trashedFile, dir.File("data/Trash/files/Summer 100%.jpg"));
    EXPECT_EQ(ReadFileBytes(moved.trashedFile), "original bytes");
    EXPECT_EQ(moved.infoFile, dir.File("data/Trash/info/Summer 100%.jpg.trashinfo"));
    const std::string info = ReadFileBytes(moved.infoFile);
    // rfind from position 0 tests for a prefix: the info must begin with the header line, which is
    // also why InfoValue can require a newline before each key.
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
    EXPECT_EQ(InfoValue(info, "Path"), dir.Path() + "/photos/Summer%20100%25.jpg");
    EXPECT_TRUE(NearNow(InfoValue(info, "DeletionDate"))) << info;
}

TEST(Trash, ClashingNamesGetNamesOfTheirOwn) {
    TempDir dir;
    HomeTrashScope scope(dir.File("data"));
    ::mkdir(dir.File("a").c_str(), 0755);
    ::mkdir(dir.File("b").c_str(), 0755);
    ::mkdir(dir.File("c").c_str(), 0755);
    const char* folders[] = {"a", "b", "c"};
    std::vector<Trash::Moved> moves;
    for (const char* folder : folders) {
        const std::string path = dir.File(std::string(folder) + "/IMG_1.jpg");
        WriteFileBytes(path, folder);
        Trash::Moved moved;
        std::string error;
        ASSERT_TRUE(Trash::MoveToTrash(path, &moved, &error)) << error;
        moves.push_back(moved);
    }
    const std::string files = dir.File("data/Trash/files/");
    EXPECT_EQ(moves[0].trashedFile, files + "IMG_1.jpg");
    EXPECT_EQ(moves[1].trashedFile, files + "IMG_1.2.jpg");
    EXPECT_EQ(moves[2].trashedFile, files + "IMG_1.3.jpg");
    // Each file holds its folder's name as its bytes, so a number paired with the wrong info file
    // shows up here.
    for (size_t k = 0; k < moves.size(); ++k) {
        // Each trashed file is the one its info names.
        EXPECT_EQ(ReadFileBytes(moves[k].trashedFile), folders[k]);
        EXPECT_EQ(InfoValue(ReadFileBytes(moves[k].infoFile), "Path"),
                  dir.Path() + "/" + folders[k] + "/IMG_1.jpg");
    }
}

// Restore moves the file back to its old path and leaves neither the trashed copy nor its info
// file.
TEST(Trash, RestorePutsTheOriginalBack) {
    TempDir dir;
    HomeTrashScope scope(dir.File("data"));
    const std::string source = dir.File("a.png");
    WriteFileBytes(source, "png");
    Trash::Moved moved;
    std::string error;
    ASSERT_TRUE(Trash::MoveToTrash(source, &moved, &error)) << error;
    ASSERT_TRUE(Trash::Restore(moved, source));
    EXPECT_EQ(ReadFileBytes(source), "png");
    EXPECT_FALSE(FileExists(moved.infoFile));
    EXPECT_FALSE(FileExists(moved.trashedFile));
}

// Failures: the file stays where it was, with its bytes, and no info file is left behind.
struct FailureCase {
    // Becomes the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // Spoils the Trash (under data/) before the move.
    void (*spoil)(const TempDir& dir);
};

class TrashFailures : public ::testing::TestWithParam<FailureCase> {};

// data/ exists and the case spoils the Trash inside it. A failed move must then leave every listed
// folder as the snapshot recorded it, the source with its bytes, and a non-empty error.
TEST_P(TrashFailures, LeaveEverythingAsItWas) {
    TempDir dir;
    HomeTrashScope scope(dir.File("data"));
    ::mkdir(dir.File("data").c_str(), 0755);
    GetParam().spoil(dir);
    const std::string source = dir.File("photo.jpg");
    WriteFileBytes(source, "keep me");
    // Lists the temp folder, each Trash level and elsewhere/. A half-made folder or a stray info
    // file in any of them, including one written through a link into elsewhere/, changes the text.
    auto snapshot = [&] {
        std::string all;
        for (const char* folder :
             {"", "/data", "/data/Trash", "/data/Trash/info", "/data/Trash/files", "/elsewhere"}) {
            all += std::string(folder) + ": " + ListFolder(dir.Path() + folder) + "\n";
        }
        return all;
    };
    const std::string before = snapshot();

    Trash::Moved moved;
    std::string error;
    EXPECT_FALSE(Trash::MoveToTrash(source, &moved, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(source), "keep me");
    EXPECT_EQ(snapshot(), before);
}

// Three spoilings. In the first, Trash is a regular file. In the second, info is a folder but
// files is a regular file. In the third, info is a symbolic link into a folder outside the Trash.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrashFailures,
    ::testing::Values(FailureCase{"TrashIsAFile",
                                  [](const TempDir& dir) {
                                      WriteFileBytes(dir.File("data/Trash"), "x");
                                  }},
                      FailureCase{"FilesIsAFile",
                                  [](const TempDir& dir) {
                                      ::mkdir(dir.File("data/Trash").c_str(), 0700);
                                      ::mkdir(dir.File("data/Trash/info").c_str(), 0700);
                                      WriteFileBytes(dir.File("data/Trash/files"), "x");
                                  }},
                      FailureCase{"InfoIsALinkElsewhere",
                                  [](const TempDir& dir) {
                                      ::mkdir(dir.File("data/Trash").c_str(), 0700);
                                      ::mkdir(dir.File("elsewhere").c_str(), 0700);
                                      ::symlink(dir.File("elsewhere").c_str(),
                                                dir.File("data/Trash/info").c_str());
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A source that does not exist is refused with a message, and the info folder is not created for
// it.
TEST(Trash, MissingFileFailsAndMakesNothing) {
    TempDir dir;
    HomeTrashScope scope(dir.File("data"));
    Trash::Moved moved;
    std::string error;
    EXPECT_FALSE(Trash::MoveToTrash(dir.File("nothing.jpg"), &moved, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileExists(dir.File("data/Trash/info")));
}

// A filesystem of its own (a tmpfs mounted for the test): the file goes to that
// filesystem's .Trash-UID, never copied to the home Trash.
class OtherMount : public ::testing::Test {
protected:
    // Mounting a tmpfs needs privilege. Without it the test is skipped with the reason, and
    // mounted stays false.
    void SetUp() override {
        mountPoint = dir.File("mnt");
        ::mkdir(mountPoint.c_str(), 0755);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (not root, or no permission): "
                         << std::strerror(errno);
        }
        mounted = true;
    }
    void TearDown() override {
        // TearDown runs after a skip as well, so the flag stops an unmount of a folder that was
        // never mounted. MNT_DETACH detaches the mount even if something still has it open.
        if (mounted) {
            ::umount2(mountPoint.c_str(), MNT_DETACH);
        }
    }
    TempDir dir;
    std::string mountPoint;
    bool mounted = false;
};

// The file sits two levels down on the tmpfs but goes to .Trash-UID at the mount's root. Its info
// Path is the full absolute source path.
TEST_F(OtherMount, FileGoesToTheMountsOwnTrash) {
    HomeTrashScope scope(dir.File("data"));
    ::mkdir((mountPoint + "/deep").c_str(), 0755);
    const std::string source = mountPoint + "/deep/photo.jpg";
    WriteFileBytes(source, "on the tmpfs");
    Trash::Moved moved;
    std::string error;
    ASSERT_TRUE(Trash::MoveToTrash(source, &moved, &error)) << error;
    const std::string trash = mountPoint + "/.Trash-" + std::to_string(::getuid());
    EXPECT_EQ(moved.trashedFile, trash + "/files/photo.jpg");
    EXPECT_EQ(ReadFileBytes(moved.trashedFile), "on the tmpfs");
    EXPECT_FALSE(FileExists(source));
    const std::string info = ReadFileBytes(trash + "/info/photo.jpg.trashinfo");
    EXPECT_EQ(InfoValue(info, "Path"), source);
    EXPECT_TRUE(NearNow(InfoValue(info, "DeletionDate"))) << info;
    struct stat st {};
    // lstat does not follow a link, so the mode checked is that of the folder itself: owner-only,
    // 0700.
    ASSERT_EQ(::lstat(trash.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing went to the home Trash.
    EXPECT_FALSE(FileExists(dir.File("data/Trash/files/photo.jpg")));
}

// .Trash-UID is a regular file on the mount. The move is refused with an error naming it, the
// mount's listing is unchanged, and data/Trash is not created, so the move does not fall back to
// the home Trash.
TEST_F(OtherMount, UnusableMountTrashLeavesTheFile) {
    HomeTrashScope scope(dir.File("data"));
    WriteFileBytes(mountPoint + "/.Trash-" + std::to_string(::getuid()), "not a folder");
    const std::string source = mountPoint + "/photo.jpg";
    WriteFileBytes(source, "stay");
    const std::string before = ListFolder(mountPoint);
    Trash::Moved moved;
    std::string error;
    EXPECT_FALSE(Trash::MoveToTrash(source, &moved, &error));
    EXPECT_NE(error.find(".Trash-"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(source), "stay");
    EXPECT_EQ(ListFolder(mountPoint), before);
    EXPECT_FALSE(FileExists(dir.File("data/Trash")));
}

} // namespace
