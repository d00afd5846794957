// The window's batch (RunBatchAll) and the files around its sources: a result never replaces
// a file that is not its own source unless asked to, an export never replaces its own
// originals, the Trash never changes how a result is made, a link at a target is no way
// out of the export folder, and every result keeps its extension. Each case here once lost
// or degraded a photo while "OK" was shown.
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/SaveOptions.h"
#include "processing/BatchRunner.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class BatchFaults : public ::testing::Test {
protected:
    BatchFaults() : trash(rig.dir.File("data")) {}

    BatchResult RunAll(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            rig.list.items.push_back({"", rig.dir.File(file), false});
        }
        ProcessRequest request = rig.Request("File");
        request.requestMode = kRequestAll;
        return RunBatchAll(request, &rig.list);
    }
    std::string Bytes(const std::string& name) { return ReadFileBytes(rig.dir.File(name)); }
    // A JPEG of whole 16 x 16 blocks saved at quality 92, which a quarter turn can rearrange.
    void Jpeg(const std::string& name) {
        TwDIB image;
        MakePattern(&image, 32, 16, 7);
        SaveOptions options;
        options.jpegQuality = 92;
        ASSERT_TRUE(SaveImageFile(&image, rig.dir.File(name), nullptr, nullptr, options));
    }
    bool AllDetailsMention(const std::string& text) const {
        for (const std::string& details : rig.messages.details) {
            if (details.find(text) == std::string::npos) {
                return false;
            }
        }
        return !rig.messages.details.empty();
    }

    PipelineRig rig;
    HomeTrashScope trash;
};

// Fault 1: a.png converted to JPEG beside an unrelated a.jpg (as a phone's IMG_0005.heic
// beside IMG_0005.jpg) replaced the other photo, or sent it to the Trash as "original moved".
TEST_F(BatchFaults, AConvertedResultNeverReplacesAnUnrelatedPhotoBesideItsSource) {
    for (const int withTrash : {0, 1}) {
        SCOPED_TRACE(withTrash ? "with the Trash" : "without the Trash");
        WritePicture(rig.dir, "a.png", 8, 6, 1);
        Jpeg("a.jpg");
        const std::string png = Bytes("a.png");
        const std::string jpg = Bytes("a.jpg");
        rig.config.settings.saveFormat = ProcessingSettings::SaveFormat::Jpeg;
        rig.config.settings.resizeWidthEnabled = 1;
        rig.config.settings.resizeWidthValue = 50;
        rig.config.settings.moveOriginalsToTrash = withTrash;
        rig.list.items.clear();
        rig.messages.details.clear();
        const BatchResult done = RunAll({"a.png"});
        EXPECT_EQ(done.failed, 1);
        EXPECT_EQ(done.trashed, 0);
        EXPECT_EQ(Bytes("a.jpg"), jpg);
        EXPECT_EQ(Bytes("a.png"), png);
        EXPECT_TRUE(AllDetailsMention("a.jpg is already there and is not this file's source"));
        EXPECT_FALSE(FileExists(rig.dir.File("data/Trash/files/a.jpg")));
    }
}

// Fault 1 with the choice made: numbered, the other photo stays and the result takes a free
// name; replaced, the other photo goes to the Trash when it is chosen.
TEST_F(BatchFaults, TheExistingFilesChoiceNumbersOrReplaces) {
    WritePicture(rig.dir, "a.png", 8, 6, 1);
    Jpeg("a.jpg");
    const std::string jpg = Bytes("a.jpg");
    rig.config.settings.saveFormat = ProcessingSettings::SaveFormat::Jpeg;
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    rig.config.settings.existingFiles = ProcessingSettings::ExistingFiles::Number;
    EXPECT_EQ(RunAll({"a.png"}).succeeded, 1);
    EXPECT_EQ(Bytes("a.jpg"), jpg);
    TwDIB numbered;
    EXPECT_TRUE(LoadImageFile(rig.dir.File("a-1.jpg"), &numbered));

    rig.list.items.clear();
    rig.config.settings.existingFiles = ProcessingSettings::ExistingFiles::Replace;
    rig.config.settings.moveOriginalsToTrash = 1;
    EXPECT_EQ(RunAll({"a.png"}).succeeded, 1);
    EXPECT_EQ(Bytes("data/Trash/files/a.jpg"), jpg);
    EXPECT_NE(Bytes("a.jpg"), jpg);
}

// Fault 2: exporting into the photos' own folder replaced every original for good.
TEST_F(BatchFaults, AnExportOntoItsOwnOriginalsIsRefusedBeforeAnyFile) {
    ASSERT_EQ(::mkdir(rig.dir.File("photos").c_str(), 0755), 0);
    WritePicture(rig.dir, "photos/a.png", 8, 6, 1);
    WritePicture(rig.dir, "photos/b.png", 8, 6, 2);
    const std::string a = Bytes("photos/a.png");
    const std::string b = Bytes("photos/b.png");
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("photos");
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipVertical = 1;
    const BatchResult done = RunAll({"photos/a.png", "photos/b.png"});
    EXPECT_EQ(done.succeeded, 0);
    EXPECT_EQ(Bytes("photos/a.png"), a);
    EXPECT_EQ(Bytes("photos/b.png"), b);
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"", ""}));
    ASSERT_EQ(rig.messages.messages.size(), 1u);
    EXPECT_NE(rig.messages.messages[0].find("would replace the original"), std::string::npos)
        << rig.messages.messages[0];
}

// Fault 4: the Trash moved the original away before the lossless route and "quality as the
// source" read it, so a quarter turn was encoded again at quality 75.
TEST_F(BatchFaults, TheTrashNeverChangesHowTheResultIsMade) {
    Jpeg("plain.jpg");
    Jpeg("trashed.jpg");
    rig.config.settings.rotateEnabled = 1;
    rig.config.settings.rotateAngle = 90.0f;
    ASSERT_EQ(RunAll({"plain.jpg"}).succeeded, 1);
    rig.list.items.clear();
    rig.config.settings.moveOriginalsToTrash = 1;
    const std::string original = Bytes("trashed.jpg");
    const BatchResult done = RunAll({"trashed.jpg"});
    EXPECT_EQ(done.succeeded, 1);
    EXPECT_EQ(done.trashed, 1);
    // The same rearranged blocks with the Trash as without it, at the source's quality.
    EXPECT_EQ(Bytes("trashed.jpg"), Bytes("plain.jpg"));
    EXPECT_NEAR(EstimateJpegQualityOfFile(rig.dir.File("trashed.jpg")), 92, 1);
    EXPECT_EQ(Bytes("data/Trash/files/trashed.jpg"), original);

    Jpeg("quality.jpg");
    rig.list.items.clear();
    rig.config.settings.rotateEnabled = 0;
    rig.config.settings.resizeWidthEnabled = 1;
    rig.config.settings.resizeWidthValue = 50;
    rig.config.settings.jpegQualityFromSource = 1;
    EXPECT_EQ(RunAll({"quality.jpg"}).succeeded, 1);
    EXPECT_NEAR(EstimateJpegQualityOfFile(rig.dir.File("quality.jpg")), 92, 1);
}

// Fault 5: a link planted in the export folder redirected the result to what it points to.
TEST_F(BatchFaults, ALinkInTheExportFolderIsReplacedItselfNeverFollowed) {
    ASSERT_EQ(::mkdir(rig.dir.File("out").c_str(), 0755), 0);
    WritePicture(rig.dir, "a.png", 8, 6, 1);
    WritePicture(rig.dir, "victim.png", 9, 6, 2);
    const std::string victim = Bytes("victim.png");
    ASSERT_EQ(::symlink("../victim.png", rig.dir.File("out/a.png").c_str()), 0);
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("out");
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    EXPECT_EQ(RunAll({"a.png"}).succeeded, 1);
    EXPECT_EQ(Bytes("victim.png"), victim);
    struct stat st {};
    ASSERT_EQ(::lstat(rig.dir.File("out/a.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// Fault 5: a source reached as link.jpg -> real.png had JPEG bytes written into real.png.
TEST_F(BatchFaults, ALinkToAFileOfAnotherFormatIsNotWrittenThrough) {
    WritePicture(rig.dir, "real.png", 8, 6, 1);
    const std::string real = Bytes("real.png");
    ASSERT_EQ(::symlink("real.png", rig.dir.File("link.jpg").c_str()), 0);
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    EXPECT_EQ(RunAll({"link.jpg"}).failed, 1);
    EXPECT_EQ(Bytes("real.png"), real);
    EXPECT_TRUE(AllDetailsMention("real.png"));
    struct stat st {};
    ASSERT_EQ(::lstat(rig.dir.File("link.jpg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Fault 8: a file named ".png" lost its extension under a name pattern and failed.
TEST_F(BatchFaults, AnExtensionSurvivesAnyPattern) {
    ASSERT_EQ(::mkdir(rig.dir.File("out").c_str(), 0755), 0);
    WritePicture(rig.dir, ".png", 8, 6, 1);
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("out");
    rig.config.settings.exportNamePattern = "x{n:3}";
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    EXPECT_EQ(RunAll({".png"}).succeeded, 1);
    TwDIB result;
    EXPECT_TRUE(LoadImageFile(rig.dir.File("out/x001.png"), &result));
}

// {n} is the place in the plan: a refused file keeps its number, and the next one follows it.
TEST_F(BatchFaults, NumbersFollowThePlanAndAFailedFileLeavesAGap) {
    ASSERT_EQ(::mkdir(rig.dir.File("out").c_str(), 0755), 0);
    WritePicture(rig.dir, "a.png", 8, 6, 1);
    WriteFileBytes(rig.dir.File("b.png"), "not a picture");
    WritePicture(rig.dir, "c.png", 8, 6, 3);
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("out");
    rig.config.settings.exportNamePattern = "p{n}";
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    EXPECT_EQ(RunAll({"a.png", "b.png", "c.png"}).succeeded, 2);
    EXPECT_EQ(ListFolder(rig.dir.File("out")), "p1.png p3.png");
}

// A file that took a result's name after the run was planned is not replaced.
TEST_F(BatchFaults, AFileThatAppearsAfterThePlanIsNotReplaced) {
    class Intruder : public TestFileList {
    public:
        void RepaintNow() override {
            TestFileList::RepaintNow();
            if (!intruder.empty()) {
                WriteFileBytes(intruder, "someone else's file");
            }
        }
        std::string intruder;
    };
    Intruder list;
    ASSERT_EQ(::mkdir(rig.dir.File("out").c_str(), 0755), 0);
    WritePicture(rig.dir, "a.png", 8, 6, 1);
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("out");
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    // "Ready" is shown once the run is planned, before the first file is written.
    list.intruder = rig.dir.File("out/a.png");
    list.items.push_back({"", rig.dir.File("a.png"), false});
    ProcessRequest request = rig.Request("File");
    request.requestMode = kRequestAll;
    const BatchResult done = RunBatchAll(request, &list);
    EXPECT_EQ(done.failed, 1);
    EXPECT_EQ(Bytes("out/a.png"), "someone else's file");
}

} // namespace
