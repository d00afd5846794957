// A settings file's name may stand for anything: only a small regular file is read, the
// rest is refused at once with a message that says what is there, never a hang or an abort.
#include "settings/SettingsFile.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SettingsFile::Outcome;

// Each process uses its own folder under the temp directory, removed before and after each test so
// an earlier run leaves nothing behind.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        base = std::filesystem::temp_directory_path() /
               ("quillmar-settings-file-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
    }
    void TearDown() override { std::filesystem::remove_all(base); }
    std::string At(const std::string& name) const { return (base / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(base / name, std::ios::binary) << bytes;
    }
    std::filesystem::path base;
};

TEST_F(SettingsFiles, RefusesWhatIsNoSettingsFileAndReadsWhatIs) {
    // A file of exactly kMaxBytes is read, and one byte more is refused.
    const std::string limit(size_t(SettingsFile::kMaxBytes), '#');
    Write("small", "flip = 1\n");
    Write("at the limit", limit);
    Write("beyond the limit", limit + "#");
    std::filesystem::create_directory(base / "folder");
    // The link to /dev/zero is refused as a device, so the link is followed. The dangling link
    // counts as Missing, like an absent name.
    std::filesystem::create_symlink("/dev/zero", base / "zeros");
    std::filesystem::create_symlink(base / "nowhere", base / "dangling");
    const struct {
        const char* name;
        Outcome outcome;
        std::string problem; // after the path
        size_t bytes;
    } cases[] = {
        {"small", Outcome::Read, "", 9},
        {"at the limit", Outcome::Read, "", limit.size()},
        {"beyond the limit", Outcome::Refused, " is larger than 64 KiB: not a settings file", 0},
        {"folder", Outcome::Refused, " is a folder, not a settings file", 0},
        {"zeros", Outcome::Refused, " is a device, a pipe or a socket, not a settings file", 0},
        {"dangling", Outcome::Missing, "", 0},
        {"absent", Outcome::Missing, "", 0},
    };
    for (const auto& c : cases) {
        // "untouched" is nine characters, the same as the small file, so the size check alone does
        // not show that a refusal left the text alone.
        std::string text = "untouched";
        std::string problem;
        EXPECT_EQ(SettingsFile::Read(At(c.name), &text, &problem), c.outcome) << c.name;
        EXPECT_EQ(problem, c.problem.empty() ? "" : At(c.name) + c.problem) << c.name;
        EXPECT_EQ(text.size(), c.outcome == Outcome::Read ? c.bytes : 9u) << c.name;
        std::string checked;
        // Check must give the same outcome and the same message as Read.
        EXPECT_EQ(SettingsFile::Check(At(c.name), &checked), c.outcome) << c.name;
        EXPECT_EQ(checked, problem) << c.name;
    }
}

// A pipe nobody writes into: a plain open would wait for a writer forever.
TEST_F(SettingsFiles, APipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    std::string problem;
    // Read runs on its own thread so that a blocked open can be waited on for ten seconds.
    auto reading = std::async(std::launch::async, [&] {
        std::string text;
        return SettingsFile::Read(At("pipe"), &text, &problem);
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go, so that the test ends and says why.
        const int writer = ::open(At("pipe").c_str(), O_WRONLY | O_NONBLOCK);
        reading.wait();
        ::close(writer);
        FAIL() << "opening the pipe waited for a writer";
    }
    EXPECT_EQ(reading.get(), Outcome::Refused);
    EXPECT_EQ(problem, At("pipe") + " is a device, a pipe or a socket, not a settings file");
}

TEST_F(SettingsFiles, AFileThatCannotBeReadIsRefusedWithTheReason) {
    Write("locked", "flip = 1\n");
    ::chmod(At("locked").c_str(), 0);
    // If the file is still readable after chmod 0, the test runs as root and the refusal cannot
    // happen.
    if (::access(At("locked").c_str(), R_OK) == 0) {
        GTEST_SKIP() << "running as root: every file can be read";
    }
    std::string text;
    std::string problem;
    EXPECT_EQ(SettingsFile::Read(At("locked"), &text, &problem), Outcome::Refused);
    // The message ends with the system's reason for the failed read.
    EXPECT_EQ(problem, "cannot read " + At("locked") + ": Permission denied");
}

} // namespace
