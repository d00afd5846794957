/*
 * Runs RunPipeline end to end on a PipelineRig and checks what it leaves behind. That covers the
 * view's cached stage images, the displayed image, the progress reports and the messages. The
 * Pipeline fixture writes a picture into the rig's folder and asks for a run from a named stage.
 * The rig's view persists between runs in one test, so a restart reuses the images an earlier call
 * cached, and the order of calls in each test matters. Other tests cover failures, result-only
 * batch runs that chain rotation, cut and resize, reduced JPEG loads, the size rules and the
 * progress-slice arithmetic.
 */
#include "processing/Pipeline.h"

#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/TwTool.h"
#include "processing/ImageLock.h"
#include "processing/StageSizes.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Reports = std::vector<float>;

// Each test gets a new rig. The settings and view members alias the rig's own objects, so a test
// can change the settings between Run calls and read the view afterwards.
class Pipeline : public ::testing::Test {
protected:
    PipelineRig rig;
    // A reference into rig.config.settings, not a copy: assigning ProcessingSettings{} through it
    // resets the rig's settings.
    ProcessingSettings& settings = rig.config.settings;
    TestPreview& view = rig.view;

    // Each call writes the same file name, replacing the previous picture, and returns the path
    // that was written.
    std::string Picture(int width, int height) {
        return WritePicture(rig.dir, "picture.png", width, height);
    }
    // 1 for a done run, 0 otherwise.
    int Run(const std::string& stage, const std::string& file = "NULL") {
        // Cleared first so that each test's expected report list covers only this run, not every
        // run since the fixture began.
        rig.progress.reports.clear();
        // The RunResult is used in a boolean context, where true means the run completed. The
        // default file "NULL" serves the restarts from a later stage, which work on the cached
        // images.
        return RunPipeline(rig.Request(stage, file), &view) ? 1 : 0;
    }
    // Enables one option in each of the four stages (horizontal flip, 90-degree turn, 2-pixel left
    // cut, 50 percent width), so a load fills every cached stage image.
    void EnableEveryStage() {
        settings.flipEnabled = 1;
        settings.flipHorizontal = 1;
        settings.rotateEnabled = 1;
        settings.rotateAngle = 90;
        settings.cutLeftEnabled = 1;
        settings.cutLeftValue = 2;
        settings.resizeWidthEnabled = 1;
        settings.resizeWidthValue = 50;
    }
};

TEST_F(Pipeline, NothingEnabledPublishesTheLoadedImage) {
    ASSERT_EQ(Run("File", Picture(9, 5)), 1);
    // With every stage off, the published image is the loaded one itself.
    EXPECT_TRUE(SameBlock(view.displayImage, view.originalImage));
    EXPECT_EQ(view.currentFile, rig.dir.File("picture.png"));
    // The progress still passes through these seven points even though no stage is enabled, so
    // disabled stages still advance the progress.
    EXPECT_EQ(rig.progress.reports, (Reports{0, 20, 40, 60, 80, 90, 100}));
    EXPECT_EQ(rig.progress.ProgressText(), rig.dir.File("picture.png"));
    // A disabled stage leaves its cached image empty; the same holds for the rotate, cut and
    // resize images here.
    EXPECT_TRUE(view.flippedImage.IsEmpty());
    EXPECT_TRUE(rig.messages.messages.empty());
}

TEST_F(Pipeline, EveryStageRunsInOrderAfterALoad) {
    EnableEveryStage();
    ASSERT_EQ(Run("File", Picture(10, 6)), 1);
    // Mirror, then a quarter turn (10x6 becomes 6x10), cut 2 on the left (4x10), half width.
    TwDIB flipped, rotated, cut, resized;
    // The expected images are built with TwTool in the pipeline's order, each step taking the
    // previous step's output.
    TwTool::Flip(&view.originalImage, &flipped, true, false);
    TwTool::Rotate(&flipped, &rotated, true, 90);
    TwTool::Cut(&rotated, &cut, 2, 0, 0, 0);
    // The 4x10 cut image resized to 2x5 is the 50 percent width with the height following.
    TwTool::Resize(&cut, &resized, 2, 5);
    EXPECT_TRUE(SameBlock(view.flippedImage, flipped));
    EXPECT_TRUE(SameBlock(view.rotatedImage, rotated));
    EXPECT_TRUE(SameBlock(view.cutImage, cut));
    EXPECT_TRUE(SameBlock(view.resizedImage, resized));
    EXPECT_TRUE(SameBlock(view.displayImage, resized));
}

// A restart recomputes its stage and the later ones and leaves the earlier images alone.
TEST_F(Pipeline, RestartFromEachStageKeepsEarlierImages) {
    EnableEveryStage();
    ASSERT_EQ(Run("File", Picture(10, 6)), 1);
    // The stage names are spelled as the pipeline spells them. "resize", "FILE" and "0" recompute
    // nothing, yet the run still returns 1 and publishes the resized image.
    struct Case {
        const char* stage;
        int firstRecomputed; // 0 flip, 1 rotate, 2 cut, 3 resize, 4 none
    } cases[] = {{"Flip", 0},   {"Rotate", 1}, {"Cutting", 2}, {"ReSize", 3},
                 {"resize", 4}, {"FILE", 4},   {"0", 4}};
    for (const Case& c : cases) {
        // The addresses of the four cached stage images, indexed like firstRecomputed.
        TwDIB* stages[] = {&view.flippedImage, &view.rotatedImage, &view.cutImage,
                           &view.resizedImage};
        // Mark every cached image; a recomputed one loses the mark, a kept one keeps it.
        TwDIB marked[4];
        for (int k = 0; k < 4; ++k) {
            // XOR on the first byte, 0x11 for flip up to 0x88 for resize. A recomputed image gets
            // back its computed byte, so it no longer matches its marked copy. Marks from earlier
            // cases stay on kept images, but the copy is retaken every pass.
            stages[k]->Bits()[0] ^= uint8_t(0x11 << k); // a different mark per image
            marked[k].CopyFrom(stages[k]);
        }
        // A restart must not touch the loaded image; the copy lets that be checked.
        TwDIB original;
        original.CopyFrom(&view.originalImage);
        ASSERT_EQ(Run(c.stage), 1) << c.stage;
        EXPECT_TRUE(SameBlock(view.originalImage, original)) << c.stage;
        for (int k = 0; k < 4; ++k) {
            // Stage k is kept exactly when it comes before the first recomputed one. For "Cutting"
            // (2), flip and rotate keep their marks, while cut and resize are rebuilt.
            EXPECT_EQ(SameBlock(*stages[k], marked[k]), k < c.firstRecomputed)
                << c.stage << " stage image " << k;
        }
        // Whatever stage the run started from, the shown image ends as the resized one.
        EXPECT_TRUE(SameBlock(view.displayImage, view.resizedImage)) << c.stage;
    }
}

TEST_F(Pipeline, DisabledStagesAreNeitherReadNorWritten) {
    settings.resizeWidthEnabled = 1;
    settings.resizeWidthValue = 200;
    // 200 percent of 4x3 gives 8x6, and the three disabled stages stay empty.
    ASSERT_EQ(Run("File", Picture(4, 3)), 1);
    EXPECT_TRUE(view.flippedImage.IsEmpty());
    EXPECT_TRUE(view.rotatedImage.IsEmpty());
    EXPECT_TRUE(view.cutImage.IsEmpty());
    EXPECT_EQ(view.resizedImage.Width(), 8);
    EXPECT_EQ(view.resizedImage.Height(), 6);
    // With the cut switched off afterwards, a resize restart takes the loaded image.
    MakeGrey(&view.cutImage, 1, 1, {9}); // a stale image that must not be read
    // The restart reads neither the flip, rotate nor cut cache, since all three are off.
    ASSERT_EQ(Run("ReSize"), 1);
    // A width of 8 means the restart resized the 4-wide loaded image, not the 1x1 stale cut image.
    EXPECT_EQ(view.displayImage.Width(), 8);
    // The stale cut image is still there unchanged, so the disabled cut was not written either.
    EXPECT_EQ(FirstBytes(view.cutImage), (std::vector<int>{9}));
}

TEST_F(Pipeline, LoadWhileShowingTheOriginalSkipsTheStages) {
    EnableEveryStage();
    // With the original showing, a load publishes the loaded image and runs no stage, although
    // every stage is enabled.
    view.showOriginal = true;
    // A stale rotated image put in beforehand shows that the load empties the stage caches instead
    // of leaving old results.
    MakeGrey(&view.rotatedImage, 1, 1, {1});
    ASSERT_EQ(Run("File", Picture(6, 4)), 1);
    EXPECT_TRUE(SameBlock(view.displayImage, view.originalImage));
    EXPECT_TRUE(view.flippedImage.IsEmpty());
    EXPECT_TRUE(view.rotatedImage.IsEmpty());
    EXPECT_TRUE(view.cutImage.IsEmpty());
    EXPECT_TRUE(view.resizedImage.IsEmpty());
    // Only the start and the end of the slice are reported when the stages are skipped.
    EXPECT_EQ(rig.progress.reports, (Reports{0, 100}));
}

TEST_F(Pipeline, FailedLoadFreesEverythingAndKeepsTheName) {
    // A first successful load fills the cache, so the failed load below must free real images.
    Run("File", Picture(6, 4));
    const std::string missing = rig.dir.File("missing.jpg");
    EXPECT_EQ(Run("File", missing), 0);
    EXPECT_EQ(rig.messages.messages, (std::vector<std::string>{"Load file error : " + missing}));
    // The rig records that the image lock was not held while the message was on screen.
    EXPECT_TRUE(rig.messages.lockFreeWhileShown);
    // The failed name is kept, so later messages about restarts name it.
    EXPECT_EQ(view.currentFile, missing);
    for (TwDIB* image : {&view.displayImage, &view.originalImage, &view.flippedImage,
                         &view.rotatedImage, &view.cutImage, &view.resizedImage}) {
        EXPECT_TRUE(image->IsEmpty());
    }
    // A failed load jumps from the start of the slice straight to its end.
    EXPECT_EQ(rig.progress.reports, (Reports{0, 100}));
}

// The run shows nothing of its own: without a failure report a failure only comes back in
// its result, with the message and the reason; with one, the report hears of it once, while
// the progress still stands before the end of the slice (a box comes before the progress
// moves on).
TEST_F(Pipeline, AFailureGoesToTheRequestsReportBeforeTheSliceEnds) {
    const std::string missing = rig.dir.File("missing.jpg");
    // Without a reportFailure callback, the failure only comes back in the RunResult, and the
    // rig's message list stays empty.
    ProcessRequest quiet = rig.Request("File", missing);
    quiet.reportFailure = nullptr;
    const RunResult result = RunPipeline(quiet, &view);
    EXPECT_EQ(result.status, RunResult::Status::Failed);
    EXPECT_EQ(result.stage, "File");
    EXPECT_EQ(result.message, "Load file error : " + missing);
    EXPECT_EQ(result.reason.kind, FileFailure::Missing);
    EXPECT_TRUE(rig.messages.messages.empty());

    std::vector<std::string> told;
    std::vector<float> progressWhenTold;
    ProcessRequest reported = rig.Request("File", missing);
    // A slice from 10 to 60: the callback must see 10, the progress not yet moved, and the run
    // then ends at base plus span.
    reported.progressBase = 10;
    reported.progressSpan = 50;
    // The callback captures by reference and records the text and the progress at the moment it is
    // told, once per failure.
    reported.reportFailure = [&](const RunResult& failure) {
        told.push_back(failure.message + " | " + failure.reason.Text());
        progressWhenTold.push_back(rig.progress.progressPercent.load());
    };
    // The failed run converts to false.
    EXPECT_FALSE(RunPipeline(reported, &view));
    EXPECT_EQ(told, (std::vector<std::string>{"Load file error : " + missing + " | " +
                                              FailureReason::Of(FileFailure::Missing).Text()}));
    EXPECT_EQ(progressWhenTold, (std::vector<float>{10}));
    EXPECT_EQ(rig.progress.progressPercent.load(), 60.0f);
    EXPECT_TRUE(rig.messages.messages.empty());
}

// A stage's own reason reaches the failure: a cut that leaves nothing has no more to say
// than its message.
TEST_F(Pipeline, AStageFailureCarriesTheStagesReason) {
    // Cutting 3 from each side of a 6-wide picture leaves a width of 0, so the cut stage fails.
    settings.cutLeftEnabled = settings.cutRightEnabled = 1;
    settings.cutLeftValue = settings.cutRightValue = 3;
    const RunResult result = RunPipeline(rig.Request("File", Picture(6, 4)), &view);
    EXPECT_EQ(result.stage, "Cutting");
    // A cut failure has no file reason, so the kind stays None.
    EXPECT_EQ(result.reason.kind, FileFailure::None);
    // One message was shown, with an empty detail text.
    EXPECT_EQ(rig.messages.details, (std::vector<std::string>{""}));
}

// Each failing stage: its message names the current file, the preview shows the stage's
// input, and its image and every later one are freed.
TEST_F(Pipeline, FailuresShowTheInputAndFreeLaterImages) {
    // Each case sets one failing option on a 4x6 picture, with a 180-degree turn kept before it.
    // The turned picture is still 4x6, so for a cut 4+4 exceeds the width, and 50 percent of 6
    // from top and bottom is 3+3, which leaves nothing.
    struct Case {
        const char* name;
        std::function<void(ProcessingSettings&)> set;
        const char* message;
        // Stage numbers as in the restart test; the display must show the output of the stage
        // before this one.
        int failedStage; // 1 rotate, 2 cut, 3 resize
    };
    const Case cases[] = {
        {"cut reaching the width",
         [](ProcessingSettings& s) {
             s.cutLeftEnabled = s.cutRightEnabled = 1;
             s.cutLeftValue = 4;
             s.cutRightValue = 4;
         },
         "Cut process error : ", 2},
        {"cut by percent reaching the height",
         [](ProcessingSettings& s) {
             s.cutTopEnabled = s.cutBottomEnabled = 1;
             s.cutTopByPixel = s.cutBottomByPixel = 0;
             s.cutTopValue = s.cutBottomValue = 50;
         },
         "Cut process error : ", 2},
        {"width 20001 pixels",
         [](ProcessingSettings& s) {
             s.resizeWidthEnabled = 1;
             s.resizeWidthByPixel = 1;
             s.resizeWidthValue = 20001;
         },
         "Resize process error : ", 3},
        {"height following the width beyond 20000",
         [](ProcessingSettings& s) {
             s.resizeWidthEnabled = 1;
             s.resizeWidthByPixel = 1;
             // This case fails only through the height that follows the width, since 20000 itself
             // is accepted (see WidthOfExactly20000Passes).
             s.resizeWidthValue = 20000; // 4 wide to 20000: the height 6 follows to 30000
         },
         "Resize process error : ", 3},
        {"width 0 percent",
         [](ProcessingSettings& s) {
             s.resizeWidthEnabled = 1;
             // The resize stage fails for a width of 0 percent.
             s.resizeWidthValue = 0;
         },
         "Resize process error : ", 3},
        {"height 0 pixels",
         [](ProcessingSettings& s) {
             s.resizeWidthEnabled = s.resizeHeightEnabled = 1;
             s.resizeHeightByPixel = 1;
             // With both sides enabled, a height of 0 pixels fails the resize stage.
             s.resizeHeightValue = 0;
         },
         "Resize process error : ", 3},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so no cache or message is carried over from the previous case.
        PipelineRig fresh;
        fresh.view.showOriginal = false;
        c.set(fresh.config.settings);
        // The rotation succeeds in every case. In the resize cases no cut is enabled, so the
        // rotated image is the failing stage's input either way.
        fresh.config.settings.rotateEnabled = 1; // a kept earlier stage
        fresh.config.settings.rotateAngle = 180;
        const std::string file = WritePicture(fresh.dir, "p.png", 4, 6);
        const RunResult result = RunPipeline(fresh.Request("File", file), &fresh.view);
        EXPECT_EQ(result.status, RunResult::Status::Failed) << c.name;
        // The result names the step that failed and carries the message the user saw.
        EXPECT_EQ(result.message, c.message + file) << c.name;
        // Cut failures report the stage "Cutting" and resize failures report "ReSize".
        EXPECT_EQ(result.stage, c.failedStage == 2 ? "Cutting" : "ReSize") << c.name;
        EXPECT_EQ(fresh.messages.messages, (std::vector<std::string>{c.message + file})) << c.name;
        EXPECT_TRUE(fresh.messages.lockFreeWhileShown) << c.name;
        // The preview shows the failing stage's input, which here is the kept rotated image.
        EXPECT_TRUE(SameBlock(fresh.view.displayImage, fresh.view.rotatedImage)) << c.name;
        EXPECT_FALSE(fresh.view.rotatedImage.IsEmpty()) << c.name;
        // The failed stage's image is freed, along with every later one.
        EXPECT_TRUE(fresh.view.resizedImage.IsEmpty()) << c.name;
        // A failure still leaves the progress at the end of the slice.
        EXPECT_EQ(fresh.progress.progressPercent.load(), 100.0f) << c.name;
    }
}

// After a failed load the cache is empty; later restarts must fail cleanly, never divide by
// a zero dimension or read outside an image.
TEST_F(Pipeline, StagesOnAnEmptyCacheFailWithTheirMessage) {
    const std::string missing = rig.dir.File("gone.png");
    // This failed load leaves every image empty and keeps the name "gone.png" as the current file.
    Run("File", missing);
    struct Case {
        std::function<void(ProcessingSettings&)> set;
        const char* stage;
        const char* message;
    } cases[] = {
        {[](ProcessingSettings& s) { s.rotateEnabled = 1; }, "Rotate", "Rotate process error : "},
        {[](ProcessingSettings& s) { s.cutTopEnabled = 1; }, "Cutting", "Cut process error : "},
        {[](ProcessingSettings& s) { s.resizeWidthEnabled = 1; }, "ReSize",
         "Resize process error : "},
        // Only one side, by pixel: the follower's ratio would divide by the zero width.
        {[](ProcessingSettings& s) {
             s.resizeWidthEnabled = 1;
             s.resizeWidthByPixel = 1;
             s.resizeWidthValue = 300;
         },
         "ReSize", "Resize process error : "},
        {[](ProcessingSettings& s) {
             // A height of 0 pixels with only the height enabled fails as well.
             s.resizeHeightEnabled = 1;
             s.resizeHeightByPixel = 1;
             s.resizeHeightValue = 0;
         },
         "ReSize", "Resize process error : "},
        {[](ProcessingSettings& s) {
             // Both sides by pixel, with their values left at the defaults.
             s.resizeWidthEnabled = s.resizeHeightEnabled = 1;
             s.resizeWidthByPixel = s.resizeHeightByPixel = 1;
         },
         "ReSize", "Resize process error : "},
    };
    for (const Case& c : cases) {
        // Settings are reset each pass, so only this case's switches are on, whatever earlier
        // cases set.
        settings = ProcessingSettings{};
        c.set(settings);
        rig.messages.messages.clear();
        // A restart with no file, on the empty cache left by the failed load, must return 0.
        EXPECT_EQ(Run(c.stage), 0) << c.stage;
        // The message names the failed file, because the current file kept that name.
        EXPECT_EQ(rig.messages.messages, (std::vector<std::string>{c.message + missing}));
    }
}

// A batch's run (result only) chains rotation, cut and resize where it can: the same
// result, reports, messages and return value as the stages one by one, in every case.
TEST_F(Pipeline, ResultOnlyRunsGiveTheStagesResults) {
    // All cases start from a 30-degree turn and 50 percent width. chains says whether the
    // result-only run is expected to do rotation, cut and resize in one step.
    struct Case {
        const char* name;
        std::function<void(ProcessingSettings&)> set;
        bool chains;
    } cases[] = {
        {"turn and half width", [](ProcessingSettings&) {}, true},
        {"with flip and cut",
         [](ProcessingSettings& s) {
             s.flipEnabled = s.flipHorizontal = 1;
             s.cutLeftEnabled = s.cutBottomEnabled = 1;
             s.cutLeftValue = 3;
             s.cutBottomValue = 2;
         },
         true},
        {"enlarged", [](ProcessingSettings& s) { s.resizeWidthValue = 170; }, true},
        {"no resize", [](ProcessingSettings& s) { s.resizeWidthEnabled = 0; }, false},
        {"no rotation", [](ProcessingSettings& s) { s.rotateEnabled = 0; }, false},
        {"cut leaves nothing",
         [](ProcessingSettings& s) {
             // A 500-pixel left cut leaves nothing of the turned 41x27 picture, so this case does
             // not chain.
             s.cutLeftEnabled = 1;
             s.cutLeftValue = 500;
         },
         false},
        {"resize out of range",
         [](ProcessingSettings& s) {
             s.resizeWidthByPixel = 1;
             // 30000 pixels is beyond the 20000 limit, so the resize fails and the run does not
             // chain.
             s.resizeWidthValue = 30000;
         },
         false},
    };
    const std::string file = Picture(41, 27);
    // Each case runs twice on the same file, first through the stages and then result-only, and
    // the two outcomes are compared.
    for (const Case& c : cases) {
        settings = ProcessingSettings{};
        settings.rotateEnabled = 1;
        settings.rotateAngle = 30;
        settings.resizeWidthEnabled = 1;
        settings.resizeWidthValue = 50;
        c.set(settings);
        struct Outcome {
            int result;
            Reports reports;
            std::vector<std::string> messages;
            TwDIB shown;
        } outcomes[2];
        for (const bool resultOnly : {false, true}) {
            // Each run starts from an empty cache, so both runs load the file themselves.
            view.FreeAll();
            rig.progress.reports.clear();
            rig.messages.messages.clear();
            PipelineControl control;
            // The only difference between the two runs.
            control.resultOnly = resultOnly;
            Outcome& o = outcomes[resultOnly ? 1 : 0];
            // The control goes in as a third argument; the run with resultOnly false is the
            // reference.
            o.result = RunPipeline(rig.Request("File", file), &view, &control).Ok() ? 1 : 0;
            o.reports = rig.progress.reports;
            o.messages = rig.messages.messages;
            o.shown.CopyFrom(&view.displayImage);
        }
        EXPECT_EQ(outcomes[1].result, outcomes[0].result) << c.name;
        EXPECT_EQ(outcomes[1].reports, outcomes[0].reports) << c.name;
        EXPECT_EQ(outcomes[1].messages, outcomes[0].messages) << c.name;
        EXPECT_TRUE(SameBlock(outcomes[1].shown, outcomes[0].shown)) << c.name;
        // Checked after the result-only run, the last one of each case. The flag is set only when
        // that run chained.
        EXPECT_EQ(view.turnedAndCutSkipped, c.chains) << c.name;
        // When chained, the turned image was never kept. Otherwise it is empty only if rotation
        // was off.
        EXPECT_EQ(view.rotatedImage.IsEmpty(), c.chains || !settings.rotateEnabled) << c.name;
        if (c.chains) {
            // The result itself was handed to the shown image.
            EXPECT_TRUE(view.resizedImage.IsEmpty()) << c.name;
        }
    }
}

// After a chained run the turned and cut images are missing; a preview run that would
// start after them turns the picture again and shows what the stages give.
TEST_F(Pipeline, ALaterRunAfterAChainedOneTurnsAgain) {
    // A load through every stage with a 30-degree turn gives the reference images for the rotate,
    // cut and resize stages.
    EnableEveryStage();
    settings.rotateAngle = 30;
    const std::string file = Picture(23, 17);
    ASSERT_EQ(Run("File", file), 1);
    TwDIB rotated, cut, resized;
    rotated.CopyFrom(&view.rotatedImage);
    cut.CopyFrom(&view.cutImage);
    resized.CopyFrom(&view.resizedImage);

    // The batch load starts from an empty cache, so the chained step leaves the turned and cut
    // images missing.
    view.FreeAll();
    PipelineControl control;
    control.resultOnly = true;
    ASSERT_TRUE(RunPipeline(rig.Request("File", file), &view, &control));
    ASSERT_TRUE(view.turnedAndCutSkipped);
    ASSERT_TRUE(view.cutImage.IsEmpty());
    for (const char* stage : {"Cutting", "ReSize"}) {
        // The chained state is restored before each pass, because the previous pass turned and cut
        // again and cleared the flag.
        view.turnedAndCutSkipped = true;
        view.rotatedImage.Free();
        view.cutImage.Free();
        // A restart from a stage after the rotation, on missing turned and cut images.
        ASSERT_EQ(Run(stage), 1) << stage;
        // The flag clears once the run has turned and cut the picture again.
        EXPECT_FALSE(view.turnedAndCutSkipped) << stage;
        // The rotate and cut stages were redone and give the same images as the first load.
        EXPECT_TRUE(SameBlock(view.rotatedImage, rotated)) << stage;
        EXPECT_TRUE(SameBlock(view.cutImage, cut)) << stage;
        EXPECT_TRUE(SameBlock(view.displayImage, resized)) << stage;
        EXPECT_TRUE(rig.messages.messages.empty()) << stage;
    }
}

// A batch that makes a JPEG at most a quarter as large with the smooth resize decodes it
// already reduced: the result keeps the size the rule gives the full picture (a percentage
// of 1203 x 797, not of the reduced 301 x 200), and a later preview from the resize stage
// loads the whole photo again instead of working on the reduced one.
TEST_F(Pipeline, AReducedLoadKeepsTheResultSizeAndALaterRunLoadsAgain) {
    TwDIB photo;
    // 1203x797 decodes at a quarter to 301x200 (each side divided by 4, rounded up).
    MakePattern(&photo, 1203, 797);
    const std::string file = rig.dir.File("photo.jpg");
    ASSERT_TRUE(SaveImageFile(&photo, file));
    settings.resizeSmooth = 1;
    settings.resizeWidthEnabled = 1;
    // 11 percent of 1203 is 132.33, which becomes 132.
    settings.resizeWidthValue = 11; // 132 wide, decodable at 1/4 (301 x 200)
    int width = 0;
    int height = 0;
    // ResizeTarget applied to the full size gives the expected result. The run's display must
    // match it, although it resized the reduced image.
    ASSERT_TRUE(StageSizes::ResizeTarget(settings, 1203, 797, &width, &height));
    ASSERT_EQ(width, 132);
    PipelineControl batch;
    batch.resultOnly = true;
    ASSERT_TRUE(RunPipeline(rig.Request("File", file), &view, &batch));
    EXPECT_TRUE(view.originalReduced);
    // The batch decoded the JPEG already reduced.
    EXPECT_EQ(view.originalImage.Width(), 301);
    EXPECT_EQ(view.displayImage.Width(), width);
    EXPECT_EQ(view.displayImage.Height(), height);

    // A restart from ReSize after the reduced load loads the full photo again before resizing.
    ASSERT_EQ(Run("ReSize"), 1);
    EXPECT_FALSE(view.originalReduced);
    EXPECT_EQ(view.originalImage.Width(), 1203);
    EXPECT_EQ(view.displayImage.Width(), 132);
    EXPECT_TRUE(rig.messages.messages.empty());

    // A preview's own run never reduces, and neither does a batch with a turn first.
    view.FreeAll();
    ASSERT_EQ(Run("File", file), 1);
    EXPECT_EQ(view.originalImage.Width(), 1203);
    // A batch with the turn enabled loads the photo at full size, not reduced.
    settings.rotateEnabled = 1;
    ASSERT_TRUE(RunPipeline(rig.Request("File", file), &view, &batch));
    EXPECT_FALSE(view.originalReduced);
    EXPECT_EQ(view.originalImage.Width(), 1203);
}

// After a batch's chained step, a preview run that is abandoned or fails before it has
// turned and cut the picture again leaves them missing: the next run from a later stage
// must still start at the rotation (typing into the form abandons runs all the time).
TEST_F(Pipeline, ARunAfterAChainedOneThatStopsBeforeTheCutLeavesTheTurnToBeDone) {
    EnableEveryStage();
    settings.rotateAngle = 30;
    const std::string file = Picture(23, 17);
    ASSERT_EQ(Run("File", file), 1);
    TwDIB resized;
    resized.CopyFrom(&view.resizedImage);
    struct Case {
        // Each case is a run that must stop with 0 while the turned and cut images are still
        // missing.
        const char* name;
        std::function<int()> interruptedRun;
    } cases[] = {
        {"abandoned",
         [&] {
             // The token is already cancelled when the run starts.
             std::atomic<bool> cancel{true};
             PipelineControl control;
             control.cancel = CancelToken(&cancel);
             return RunPipeline(rig.Request("ReSize"), &view, &control).Ok() ? 1 : 0;
         }},
        {"cut failed after the turn",
         [&] {
             const int left = settings.cutLeftValue;
             // A left cut of 100000 leaves nothing, so the cut fails right after the turn. The old
             // value is restored so that the following ReSize run uses the first load's settings.
             settings.cutLeftValue = 100000; // nothing left of the turned picture
             const int result = Run("ReSize");
             settings.cutLeftValue = left;
             return result;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.FreeAll();
        PipelineControl batch;
        batch.resultOnly = true;
        // A new chained batch for each case, so each interrupted run starts from the missing
        // turned and cut images.
        ASSERT_TRUE(RunPipeline(rig.Request("File", file), &view, &batch));
        ASSERT_TRUE(view.turnedAndCutSkipped);
        EXPECT_EQ(c.interruptedRun(), 0);
        // The stopped run did not clear the flag, so the next run still knows the turn is missing.
        EXPECT_TRUE(view.turnedAndCutSkipped);
        rig.messages.messages.clear();
        ASSERT_EQ(Run("ReSize"), 1);
        // The next ReSize run turned and cut again, which gives the first load's resized image.
        EXPECT_TRUE(SameBlock(view.displayImage, resized));
        EXPECT_TRUE(rig.messages.messages.empty());
    }
}

// A picture size, the settings to apply, and the display size they must give.
struct SizeCase {
    const char* name;
    int width, height;
    std::function<void(ProcessingSettings&)> set;
    int newWidth, newHeight;
};

class PipelineSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PipelineSizes, FollowTheSizeRules) {
    const SizeCase& c = GetParam();
    PipelineRig rig;
    c.set(rig.config.settings);
    const std::string file = WritePicture(rig.dir, "p.bmp", c.width, c.height);
    // The rig has every stage off apart from what set enables.
    ASSERT_TRUE(RunPipeline(rig.Request("File", file), &rig.view));
    EXPECT_EQ(rig.view.displayImage.Width(), c.newWidth);
    EXPECT_EQ(rig.view.displayImage.Height(), c.newHeight);
}

INSTANTIATE_TEST_SUITE_P(Rules, PipelineSizes,
                         ::testing::Values(SizeCase{"WidthOnlyPercentHalvesBoth", 1000, 7,
                                                    [](ProcessingSettings& s) {
                                                        // 50 percent of 1000x7 gives 500 and 3.5, which
                                                        // becomes 3.
                                                        s.resizeWidthEnabled = 1;
                                                        s.resizeWidthValue = 50;
                                                    },
                                                    500, 3},
                                           SizeCase{"HeightOnlyByPixelWidthFollows", 1024, 768,
                                                    [](ProcessingSettings& s) {
                                                        // A height of 300 pixels out of 768: the width
                                                        // follows to 300 * 1024 / 768 = 400.
                                                        s.resizeHeightEnabled = 1;
                                                        s.resizeHeightByPixel = 1;
                                                        s.resizeHeightValue = 300;
                                                    },
                                                    400, 300},
                                           SizeCase{"BothEnabledIgnoreProportions", 10, 10,
                                                    [](ProcessingSettings& s) {
                                                        // Each side is taken on its own: a width of 3 pixels
                                                        // and 250 percent of 10, which is 25.
                                                        s.resizeWidthEnabled =
                                                            s.resizeHeightEnabled = 1;
                                                        s.resizeWidthByPixel = 1;
                                                        s.resizeWidthValue = 3;
                                                        s.resizeHeightValue = 250;
                                                    },
                                                    3, 25},
                                           SizeCase{"WidthOfExactly20000Passes", 2, 1,
                                                    [](ProcessingSettings& s) {
                                                        // 20000 pixels exactly is accepted; the limit
                                                        // rejects only larger sizes.
                                                        s.resizeWidthEnabled =
                                                            s.resizeHeightEnabled = 1;
                                                        s.resizeWidthByPixel =
                                                            s.resizeHeightByPixel = 1;
                                                        s.resizeWidthValue = 20000;
                                                        s.resizeHeightValue = 1;
                                                    },
                                                    20000, 1},
                                           SizeCase{"CutTenPercentOf333Removes33", 333, 4,
                                                    [](ProcessingSettings& s) {
                                                        // 10 percent of 333 is 33.3, so 33 is cut and 300 is
                                                        // left.
                                                        s.cutLeftEnabled = 1;
                                                        s.cutLeftByPixel = 0;
                                                        s.cutLeftValue = 10;
                                                    },
                                                    300, 4},
                                           SizeCase{"CutPercentagesReferToTheRotatedImage", 40, 20,
                                                    [](ProcessingSettings& s) {
                                                        // The turn makes 40x20 into 20x40, and 25 percent of
                                                        // that 40 is 10, which leaves 20x30.
                                                        s.rotateEnabled = 1;
                                                        s.rotateAngle = 90;
                                                        s.cutTopEnabled = 1;
                                                        s.cutTopByPixel = 0;
                                                        s.cutTopValue = 25;
                                                    },
                                                    20, 30},
                                           // The follower keeps the ratio exactly; a
                                           // floating ratio such as 0.29 falls just short
                                           // and truncating it would lose a pixel.
                                           SizeCase{"WidthOnlyPercentKeepsTheRatio", 100, 100,
                                                    [](ProcessingSettings& s) {
                                                        // The follower gives 29 for 29 percent of 100, not
                                                        // 28.
                                                        s.resizeWidthEnabled = 1;
                                                        s.resizeWidthValue = 29;
                                                    },
                                                    29, 29},
                                           SizeCase{"HeightOnlyPercentKeepsTheRatio", 50, 50,
                                                    [](ProcessingSettings& s) {
                                                        // 58 percent of 50 is exactly 29, and the width
                                                        // follows to 29.
                                                        s.resizeHeightEnabled = 1;
                                                        s.resizeHeightValue = 58;
                                                    },
                                                    29, 29},
                                           SizeCase{"WidthOnlyByPixelKeepsTheRatio", 11, 55,
                                                    [](ProcessingSettings& s) {
                                                        // 3 pixels out of 11: the height follows to 55 * 3 /
                                                        // 11 = 15.
                                                        s.resizeWidthEnabled = 1;
                                                        s.resizeWidthByPixel = 1;
                                                        s.resizeWidthValue = 3;
                                                    },
                                                    3, 15},
                                           SizeCase{"HeightOnlyByPixelKeepsTheRatio", 55, 11,
                                                    [](ProcessingSettings& s) {
                                                        // The mirror of the previous case: 55 * 3 / 11 = 15
                                                        // for the width.
                                                        s.resizeHeightEnabled = 1;
                                                        s.resizeHeightByPixel = 1;
                                                        s.resizeHeightValue = 3;
                                                    },
                                                    15, 3},
                                           SizeCase{"PhotoWidthByPixelKeepsTheRatio", 4000, 3000,
                                                    [](ProcessingSettings& s) {
                                                        // 3000 * 1160 / 4000 = 870 exactly.
                                                        s.resizeWidthEnabled = 1;
                                                        s.resizeWidthByPixel = 1;
                                                        s.resizeWidthValue = 1160;
                                                    },
                                                    1160, 870},
                                           SizeCase{"FollowerRoundsDown", 3, 10,
                                                    [](ProcessingSettings& s) {
                                                        // 10 * 2 / 3 = 6.67, which becomes 6.
                                                        s.resizeWidthEnabled = 1;
                                                        s.resizeWidthByPixel = 1;
                                                        s.resizeWidthValue = 2;
                                                    },
                                                    2, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each report is base + span * fraction, clamped to 0..100. With base 90 and span 50, the
// fractions 0, 0.2, ... 1 give 90, 100, 110 ... and clamp to 90 then 100. With base -40 they give
// -40, -30, -20, -10, 0, 5, 10, and the negative values clamp to 0.
TEST(PipelineProgress, SliceArithmeticStaysWithinZeroAndHundred) {
    PipelineRig rig;
    const std::string file = WritePicture(rig.dir, "p.png", 3, 3);
    ProcessRequest request = rig.Request("File", file);
    request.progressBase = 90;
    request.progressSpan = 50;
    ASSERT_TRUE(RunPipeline(request, &rig.view));
    EXPECT_EQ(rig.progress.reports, (Reports{90, 100, 100, 100, 100, 100, 100}));
    rig.progress.reports.clear();
    request.progressBase = -40;
    ASSERT_TRUE(RunPipeline(request, &rig.view));
    EXPECT_EQ(rig.progress.reports, (Reports{0, 0, 0, 0, 0, 5, 10}));
}

// SetProgress clamps its double to 0..100 and stores it as a float. 100.0 / 3 comes back as that
// double rounded to float.
TEST(PipelineProgress, SetProgressLimitsAndKeepsSinglePrecision) {
    ProgressState state;
    EXPECT_EQ(state.progressPercent.load(), 0.0f);
    state.SetProgress(100.5);
    EXPECT_EQ(state.progressPercent.load(), 100.0f);
    state.SetProgress(-3);
    EXPECT_EQ(state.progressPercent.load(), 0.0f);
    state.SetProgress(42.25);
    EXPECT_EQ(state.progressPercent.load(), 42.25f);
    state.SetProgress(100.0 / 3);
    EXPECT_EQ(state.progressPercent.load(), float(100.0 / 3));
}

} // namespace
