// A write told what its target holds (a batch's plan): it replaces only that, never follows a
// link there, takes a free name only while it is free, and keeps what it replaces (the
// Trash) just before the rename, taking that back when the rename fails.
#include "TempDir.h"
#include "image/FailureReason.h"
#include "image/codecs/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sends the string's bytes and the placement to WriteFileAtomically; reason may be null when a
// test only checks the result.
bool Write(const std::string& path, const std::string& bytes, const WritePlacement& placement,
           FailureReason* reason = nullptr) {
    return WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               reason, &placement);
}

// Records what the path holds right now through FileIdentity::Of. A missing entry makes the
// placement expect nothing there, so the write may only take a free name; an existing entry, a
// file or a link, must still be that same entry when the write lands.
WritePlacement Expecting(const std::string& path) {
    WritePlacement placement;
    placement.entry = FileIdentity::Of(path);
    placement.expect =
        placement.entry.exists ? WritePlacement::Expect::Entry : WritePlacement::Expect::Nothing;
    return placement;
}

// Keeps a replaced file by a hard link beside it, as the Trash does, and records the calls.
class LinkKeeper : public ReplaceKeeper {
public:
    // Keep makes a hard link at keptAs to the target entry. On Linux, link does not follow a
    // symlink, so a kept link stays a link. Keep fails if keptAs already exists or its folder is
    // missing.
    explicit LinkKeeper(std::string keptAs) : keptAs(std::move(keptAs)) {}
    bool Keep(const std::string& target, FailureReason*) override {
        ++keeps;
        return ::link(target.c_str(), keptAs.c_str()) == 0;
    }
    // Removes the kept link; the counters let tests check that each Keep was taken back after a
    // failed rename.
    void Undo(const std::string&) override {
        ++undos;
        ::unlink(keptAs.c_str());
    }
    std::string keptAs;
    int keeps = 0;
    int undos = 0;
};

// The unnamed temporary file and the named one reach the target by different calls; both
// must keep the placement's promises.
class PlacedWrite : public ::testing::TestWithParam<bool> {
protected:
    // The parameter chooses unnamed (true) or named temporary files; TearDown restores unnamed and
    // clears any injected failure so later tests start plain.
    void SetUp() override { SetUnnamedTemporaryFiles(GetParam()); }
    void TearDown() override {
        SetUnnamedTemporaryFiles(true);
        InjectWriteFailureForTests(WriteStep::None, "");
    }
    TempDir dir;
};

TEST_P(PlacedWrite, AFileThatAppearedAfterPlanningIsNotReplaced) {
    const std::string path = dir.File("out.png");
    // The placement is taken before the file appears, so at write time the target no longer
    // matches what was planned.
    const WritePlacement placement = Expecting(path); // nothing there yet
    WriteFileBytes(path, "appeared meanwhile");
    FailureReason reason;
    EXPECT_FALSE(Write(path, "result", placement, &reason));
    EXPECT_EQ(reason.kind, FileFailure::TargetChanged);
    EXPECT_EQ(ReadFileBytes(path), "appeared meanwhile");
    EXPECT_EQ(ListFolder(dir.Path()), "out.png");
}

TEST_P(PlacedWrite, AFileChangedAfterPlanningIsNotReplaced) {
    const std::string path = dir.File("out.png");
    WriteFileBytes(path, "earlier result");
    const WritePlacement placement = Expecting(path);
    // Same name, but rewritten after the placement was taken: this must count as a changed target
    // as well.
    WriteFileBytes(path, "rewritten by someone else");
    FailureReason reason;
    EXPECT_FALSE(Write(path, "result", placement, &reason));
    EXPECT_EQ(reason.kind, FileFailure::TargetChanged);
    EXPECT_EQ(ReadFileBytes(path), "rewritten by someone else");
}

TEST_P(PlacedWrite, ALinkAtTheTargetIsReplacedItselfAndWhatItLeadsToStays) {
    WriteFileBytes(dir.File("victim.png"), "someone's photo");
    const std::string path = dir.File("out.png");
    // The target is a symlink to victim.png; the write must replace the link entry itself, not
    // write through it into the photo.
    ASSERT_EQ(::symlink("victim.png", path.c_str()), 0);
    LinkKeeper keeper(dir.File("kept"));
    WritePlacement placement = Expecting(path);
    placement.keeper = &keeper;
    ASSERT_TRUE(Write(path, "result", placement));
    EXPECT_EQ(ReadFileBytes(dir.File("victim.png")), "someone's photo");
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFileBytes(path), "result");
    // The link itself was kept, still leading where it led.
    ASSERT_EQ(::lstat(dir.File("kept").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(keeper.keeps, 1);
}

TEST_P(PlacedWrite, TheKeeperKeepsTheOldFileJustBeforeTheRename) {
    const std::string path = dir.File("photo.png");
    WriteFileBytes(path, "original");
    // Unusual permission bits, so the final check shows the new file takes over the old file's
    // mode.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    LinkKeeper keeper(dir.File("kept"));
    WritePlacement placement = Expecting(path);
    placement.keeper = &keeper;
    ASSERT_TRUE(Write(path, "result", placement));
    EXPECT_EQ(ReadFileBytes(path), "result");
    EXPECT_EQ(ReadFileBytes(dir.File("kept")), "original");
    EXPECT_EQ(keeper.keeps, 1);
    EXPECT_EQ(keeper.undos, 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_P(PlacedWrite, AFailedRenameTakesTheKeepingBack) {
    const std::string path = dir.File("photo.png");
    WriteFileBytes(path, "original");
    LinkKeeper keeper(dir.File("kept"));
    WritePlacement placement = Expecting(path);
    placement.keeper = &keeper;
    // Makes only the rename onto photo.png fail, after Keep has already run.
    InjectWriteFailureForTests(WriteStep::Rename, "photo.png");
    EXPECT_FALSE(Write(path, "result", placement));
    EXPECT_EQ(ReadFileBytes(path), "original");
    // Every keeping is taken back, and the listing shows neither the kept link nor a temporary
    // file left behind.
    EXPECT_EQ(keeper.undos, keeper.keeps);
    EXPECT_EQ(ListFolder(dir.Path()), "photo.png");
}

TEST_P(PlacedWrite, AKeeperThatFailsStopsTheWrite) {
    const std::string path = dir.File("photo.png");
    WriteFileBytes(path, "original");
    // The folder does not exist, so link fails and Keep returns false before anything is renamed.
    LinkKeeper keeper(dir.File("missing-folder/kept"));
    WritePlacement placement = Expecting(path);
    placement.keeper = &keeper;
    EXPECT_FALSE(Write(path, "result", placement));
    EXPECT_EQ(ReadFileBytes(path), "original");
    EXPECT_EQ(ListFolder(dir.Path()), "photo.png");
}

TEST_P(PlacedWrite, AFreeNameIsTaken) {
    const std::string path = dir.File("new.png");
    // Planned on a missing path, so the placement expects nothing and the name is free.
    ASSERT_TRUE(Write(path, "result", Expecting(path)));
    EXPECT_EQ(ReadFileBytes(path), "result");
    EXPECT_EQ(ListFolder(dir.Path()), "new.png");
}

// Runs every test once with unnamed and once with named temporary files, naming the instances
// Unnamed and Named.
INSTANTIATE_TEST_SUITE_P(Ways, PlacedWrite, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

} // namespace
