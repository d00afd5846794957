/*
 * Tests where exported results are written and how single exports and batches run. ExportPathFor
 * joins the export folder and the source's name, or keeps the source's path when overwriting, and
 * swaps the extension when a save format is chosen. OnlySavesAgain flags settings that would only
 * encode the original again. ProcessAndExport runs the pipeline on one file and writes its result
 * within a given progress slice, while RunBatchAll and RunBatchSelected walk the rig's list,
 * setting statuses and sharing the bar after a 5 % start. Each fixture builds a fresh PipelineRig
 * whose settings, view, list, progress and messages these calls read and fill.
 */
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "processing/BatchRunner.h"
#include "processing/Export.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// One ExportPathFor case: the overwrite flag, the export folder, the source file and the path
// expected.
struct PathCase {
    int overwrite;
    const char* folder;
    const char* file;
    const char* expected;
};

class ExportPath : public ::testing::TestWithParam<PathCase> {};

// Overwriting returns the source path whatever the folder; otherwise a trailing slash is not
// doubled ("/out/" gives "/out/a.jpg"), "/" and "" both give "/a.jpg", a bare name joins the
// folder as it is, and spaces and non-ASCII characters pass through unchanged.
TEST_P(ExportPath, PutsExactlyOneSeparatorBetweenFolderAndName) {
    const PathCase c = GetParam();
    ProcessingSettings settings;
    settings.overwriteOriginal = c.overwrite;
    settings.exportFolder = c.folder;
    EXPECT_EQ(ExportPathFor(settings, c.file), c.expected);
}

// Cases are named CaseN by index because the paths hold characters a gtest name may not contain.
INSTANTIATE_TEST_SUITE_P(Paths, ExportPath,
                         ::testing::Values(PathCase{1, "/out", "/pics/a.jpg", "/pics/a.jpg"},
                                           PathCase{0, "/out", "/pics/a.jpg", "/out/a.jpg"},
                                           PathCase{0, "/out/", "/pics/a.jpg", "/out/a.jpg"},
                                           PathCase{0, "/", "/pics/a.jpg", "/a.jpg"},
                                           PathCase{0, "", "/pics/a.jpg", "/a.jpg"},
                                           PathCase{0, "/out", "a.jpg", "/out/a.jpg"},
                                           PathCase{0, "/o u t", "/p/ä b.PNG", "/o u t/ä b.PNG"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Like PathCase, but with a save format; the export folder is fixed at "/out" by the test.
struct ConvertedCase {
    int overwrite;
    ProcessingSettings::SaveFormat format;
    const char* file;
    const char* expected;
};

class ConvertedPath : public ::testing::TestWithParam<ConvertedCase> {};

// A converted result takes its format's usual extension, beside the source when
// overwriting; a name already of that format keeps its own spelling.
TEST_P(ConvertedPath, TakesTheFormatsUsualExtension) {
    const ConvertedCase c = GetParam();
    ProcessingSettings settings;
    settings.overwriteOriginal = c.overwrite;
    settings.exportFolder = "/out";
    settings.saveFormat = c.format;
    EXPECT_EQ(ExportPathFor(settings, c.file), c.expected);
}

using F = ProcessingSettings::SaveFormat;
// Traced: "a.JPEG" and "a.jpe" stay under Jpeg and "a.TIFF" stays under Tiff; only the last
// extension changes ("a.b.jpg" gives "a.b.png"); a dot in a folder name or a leading dot is no
// extension, so "/pics.d/photo" and ".hidden" gain one; SameAsSource keeps ".png".
INSTANTIATE_TEST_SUITE_P(
    Paths, ConvertedPath,
    ::testing::Values(ConvertedCase{1, F::Jpeg, "/pics/a.png", "/pics/a.jpg"},
                      ConvertedCase{0, F::Jpeg, "/pics/a.png", "/out/a.jpg"},
                      ConvertedCase{1, F::Jpeg, "/pics/a.JPEG", "/pics/a.JPEG"},
                      ConvertedCase{1, F::Jpeg, "/pics/a.jpe", "/pics/a.jpe"},
                      ConvertedCase{1, F::Png, "/pics/a.b.jpg", "/pics/a.b.png"},
                      ConvertedCase{1, F::Tiff, "/pics/a.jpg", "/pics/a.tif"},
                      ConvertedCase{1, F::Tiff, "/pics/a.TIFF", "/pics/a.TIFF"},
                      ConvertedCase{1, F::Bmp, "a.gif", "a.bmp"},
                      ConvertedCase{1, F::Gif, "/pics.d/photo", "/pics.d/photo.gif"},
                      ConvertedCase{1, F::Png, "/pics/.hidden", "/pics/.hidden.png"},
                      ConvertedCase{0, F::SameAsSource, "/pics/a.png", "/out/a.png"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// What the window and quillmar-batch refuse: overwriting with nothing but a new encoding.
TEST(OnlySavesAgain, IsOverwritingWithNoOperationAndTheDefaultWayOfSaving) {
    // Default settings count as only saving again, so the defaults must overwrite and enable no
    // operation.
    ProcessingSettings settings;
    EXPECT_TRUE(OnlySavesAgain(settings));
    settings.losslessWhenPossible = 0; // still nothing but a new encoding
    EXPECT_TRUE(OnlySavesAgain(settings));
    // Each lambda alters one field of fresh defaults, so any single one (exporting elsewhere, an
    // operation, a format, a JPEG, PNG or TIFF option, or metadata handling) must be enough to
    // make the run more than a new encoding.
    const std::vector<std::function<void(ProcessingSettings*)>> changes = {
        [](ProcessingSettings* s) { s->overwriteOriginal = 0; },
        [](ProcessingSettings* s) { s->flipEnabled = 1; },
        [](ProcessingSettings* s) { s->saveFormat = F::Png; },
        [](ProcessingSettings* s) { s->jpegQuality = 90; },
        [](ProcessingSettings* s) { s->jpegQualityFromSource = 1; },
        [](ProcessingSettings* s) { s->jpegFullColour = 1; },
        [](ProcessingSettings* s) {
            s->pngCompression = ProcessingSettings::PngCompression::Smallest;
        },
        [](ProcessingSettings* s) {
            s->tiffCompression = ProcessingSettings::TiffCompression::None;
        },
        [](ProcessingSettings* s) { s->metadata = ProcessingSettings::Metadata::RemoveLocation; },
    };
    for (size_t n = 0; n < changes.size(); ++n) {
        ProcessingSettings changed;
        changes[n](&changed);
        EXPECT_FALSE(OnlySavesAgain(changed)) << "change " << n;
    }
}

// Fixture whose Request sets the progress slice, base and span, that one export reports into.
class Export : public ::testing::Test {
protected:
    PipelineRig rig;
    ProcessRequest Request(const std::string& file, float base, float span) {
        ProcessRequest request = rig.Request("File", file);
        request.progressBase = base;
        request.progressSpan = span;
        return request;
    }
};

// The flipped result goes to out/ under the source's name and PNG format, and the written file
// must hold the same block as displayImage. With base 0 and span 100 the pipeline's reports end at
// 90 and the write takes the last step to 100.
TEST_F(Export, WritesTheResultInTheSourcesFormatUnderItsName) {
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipVertical = 1;
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("out");
    ASSERT_EQ(mkdir(rig.config.settings.exportFolder.c_str(), 0755), 0);
    const std::string file = WritePicture(rig.dir, "shot.png", 5, 4);
    ASSERT_TRUE(ProcessAndExport(Request(file, 0, 100), &rig.view));
    TwDIB written;
    ASSERT_TRUE(LoadImageFile(rig.dir.File("out/shot.png"), &written));
    EXPECT_TRUE(SameBlock(written, rig.view.displayImage));
    EXPECT_TRUE(SameBlock(rig.view.displayImage, rig.view.flippedImage));
    // The pipeline covers 90 % of the slice, writing the file the last 10 %.
    EXPECT_EQ(rig.progress.reports, (std::vector<float>{0, 0, 18, 36, 54, 72, 81, 90, 100}));
}

// Writing back into the same path must change its bytes and leave no second file in the folder.
TEST_F(Export, OverwritingReplacesTheSource) {
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipHorizontal = 1;
    const std::string file = WritePicture(rig.dir, "shot.bmp", 5, 4);
    const std::string before = ReadFileBytes(file);
    ASSERT_TRUE(ProcessAndExport(Request(file, 0, 100), &rig.view));
    EXPECT_NE(ReadFileBytes(file), before);
    EXPECT_EQ(ListFolder(rig.dir.Path()), "shot.bmp");
}

// The run does not create a missing export folder; the message names the full target, is shown
// with the image lock free, and progress still ends at base plus span, 20 + 40 = 60.
TEST_F(Export, AFolderThatDoesNotExistIsAnExportError) {
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("nowhere");
    const std::string file = WritePicture(rig.dir, "shot.jpg", 5, 4);
    EXPECT_FALSE(ProcessAndExport(Request(file, 20, 40), &rig.view));
    EXPECT_EQ(rig.messages.messages, (std::vector<std::string>{"Export file error : " +
                                                               rig.dir.File("nowhere/shot.jpg")}));
    EXPECT_TRUE(rig.messages.lockFreeWhileShown);
    EXPECT_EQ(rig.progress.reports.back(), 60.0f);
}

// A load failure gives exactly one message and leaves the source's bytes as they were.
TEST_F(Export, AFileThatFailsToLoadWritesNothing) {
    WriteFileBytes(rig.dir.File("bad.png"), "not a picture");
    EXPECT_FALSE(ProcessAndExport(Request(rig.dir.File("bad.png"), 0, 100), &rig.view));
    EXPECT_EQ(rig.messages.messages.size(), 1u);
    EXPECT_EQ(ReadFileBytes(rig.dir.File("bad.png")), "not a picture");
}

// AddFiles writes f0.png, f1.png, ... each 3 + n wide so their pictures differ, overwrites the
// indexes listed in broken with bytes that are no picture, and lists every file with status "old";
// an index in broken beyond count is ignored.
class Batch : public ::testing::Test {
protected:
    PipelineRig rig;
    void AddFiles(int count, std::initializer_list<int> broken = {}) {
        for (int n = 0; n < count; ++n) {
            const std::string name = "f" + std::to_string(n) + ".png";
            std::string path = WritePicture(rig.dir, name, 3 + n, 2, uint32_t(n));
            for (int b : broken) {
                if (b == n) {
                    WriteFileBytes(path, "broken");
                }
            }
            rig.list.items.push_back({"old", path, false});
        }
    }
    // mode is kRequestAll or kRequestSelected, matching the runner called.
    ProcessRequest Request(int mode) {
        ProcessRequest request = rig.Request("File");
        request.requestMode = mode;
        return request;
    }
};

// Reports start 0 then 5; an export gives nine reports (as in
// WritesTheResultInTheSourcesFormatUnderItsName), so files start at r[2], r[11] and r[20], each
// slice 95 / 3 wide. The view is fitted once per file, ends on the last one and leaves
// showOriginal.
TEST_F(Batch, ThreeFilesShareTheSlicesAfterTheFivePercentStart) {
    AddFiles(3);
    rig.view.showOriginal = true;
    const BatchResult done = RunBatchAll(Request(kRequestAll), &rig.list);
    EXPECT_EQ(done.taken, 3);
    EXPECT_EQ(done.succeeded, 3);
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"OK", "OK", "OK"}));
    EXPECT_FALSE(rig.view.showOriginal);
    EXPECT_EQ(rig.view.fits, 3);
    EXPECT_EQ(rig.view.currentFile, rig.list.items[2].path);
    const std::vector<float>& r = rig.progress.reports;
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_EQ(r[1], 5.0f);
    // Each file starts where the previous one ended and spans 95 / 3.
    std::vector<float> fileStarts;
    for (size_t k = 2; k < r.size(); k += 9) {
        fileStarts.push_back(r[k]);
    }
    ASSERT_EQ(fileStarts.size(), 3u);
    EXPECT_NEAR(fileStarts[1], 5 + 95.0 / 3, 1e-4);
    EXPECT_NEAR(fileStarts[2], 5 + 2 * 95.0 / 3, 1e-4);
    EXPECT_NEAR(r.back(), 100.0f, 1e-4);
}

// The broken middle file is marked "Error" with its load message, and the third is still
// processed.
TEST_F(Batch, AFailingFileInTheMiddleDoesNotStopTheBatch) {
    AddFiles(3, {1});
    RunBatchAll(Request(kRequestAll), &rig.list);
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"OK", "Error", "OK"}));
    EXPECT_EQ(rig.messages.messages,
              (std::vector<std::string>{"Load file error : " + rig.list.items[1].path}));
}

// Files never reached show "Ready", not "old", so RunBatchAll resets every status before it
// starts.
TEST_F(Batch, StopRequestTakesEffectBeforeTheNextFile) {
    AddFiles(5);
    // The user presses Esc while the third file is processed: the stop request is seen
    // before the fourth file, so setting it at the third file's fit is the same.
    rig.view.onFit = [&](int fits) {
        if (fits == 3) {
            rig.progress.cancelRequested = true;
        }
    };
    RunBatchAll(Request(kRequestAll), &rig.list);
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"OK", "OK", "OK", "Ready", "Ready"}));
}

// Unselected items keep "old", unlike RunBatchAll, and the list is repainted once for the whole
// run.
TEST_F(Batch, SelectedFilesOnlyAndOthersKeepTheirStatus) {
    AddFiles(4);
    rig.list.items[1].selected = true;
    rig.list.items[3].selected = true;
    RunBatchSelected(Request(kRequestSelected), &rig.list);
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"old", "OK", "old", "OK"}));
    EXPECT_EQ(rig.list.repaints, 1);
}

// With no file to process progress stops at 5 and nothing is fitted; clearing the reports keeps
// the second check to its own run.
TEST_F(Batch, EmptyListOrEmptySelectionEndsAtFivePercent) {
    RunBatchAll(Request(kRequestAll), &rig.list);
    EXPECT_EQ(rig.progress.reports, (std::vector<float>{0, 5}));
    AddFiles(2);
    rig.progress.reports.clear();
    RunBatchSelected(Request(kRequestSelected), &rig.list);
    EXPECT_EQ(rig.progress.reports, (std::vector<float>{0, 5}));
    EXPECT_EQ(rig.list.Statuses(), (std::vector<std::string>{"old", "old"}));
    EXPECT_EQ(rig.view.fits, 0);
}

} // namespace
