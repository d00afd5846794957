// A live-preview run abandoned from another thread: it stops between bands, leaves the last
// complete result shown, throws away what it half-wrote, and holds imageLock only to publish.
#include "Pipeline.h"
#include "ProcessingFixtures.h"
#include "RowParallel.h"
#include "StageNames.h"
#include "TestImages.h"
#include "TwTool.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(Cancellation, AnAbandonedRunKeepsTheShownResultAndFreesWhatItHalfWrote) {
    PipelineRig rig;
    MakePattern(&rig.view.originalImage, 1200, 900, 5);
    rig.view.currentFile = "pattern";
    ASSERT_TRUE(RunPipeline(rig.Request(StageNames::kFlip), &rig.view));
    TwDIB before;
    before.CopyFrom(&rig.view.displayImage);

    rig.config.settings.rotateEnabled = 1;
    rig.config.settings.rotateAngle = 33;
    std::atomic<bool> cancel{true}; // abandoned before its first band
    PipelineControl control;
    control.cancel = CancelToken(&cancel);
    control.holdLockForRun = false;
    EXPECT_FALSE(RunPipeline(rig.Request(StageNames::kRotate), &rig.view, &control));
    EXPECT_TRUE(control.cancelled);
    EXPECT_TRUE(rig.messages.messages.empty());
    EXPECT_TRUE(SameBlock(rig.view.displayImage, before));
    EXPECT_TRUE(rig.view.rotatedImage.IsEmpty());
    EXPECT_FALSE(rig.view.originalImage.IsEmpty());
}

TEST(Cancellation, AnOperationStopsWithinABandAndReportsFailure) {
    TwDIB source;
    MakePattern(&source, 2000, 1500, 2);
    std::atomic<bool> cancel{false};
    std::atomic<int> rows{0};
    // Abandoned by whoever runs the first rows; every thread must stop soon after.
    EXPECT_FALSE(RowParallel::For(
        100000, 1,
        [&](int begin, int end) {
            rows += end - begin;
            cancel.store(true);
        },
        CancelToken(&cancel)));
    EXPECT_LT(rows.load(), 1000);
    TwDIB target;
    EXPECT_FALSE(TwTool::Rotate(&source, &target, true, 10.0f, CancelToken(&cancel)));
    // The token is the operation's own: another operation, not given it, runs to its end.
    EXPECT_TRUE(TwTool::Rotate(&source, &target, true, 10.0f));
}

// The user-interface thread must be able to paint (take imageLock) while the stages of a
// live-preview run are computed.
TEST(Cancellation, APreviewRunLeavesImageLockFreeWhileComputing) {
    PipelineRig rig;
    MakePattern(&rig.view.originalImage, 1500, 1000, 9);
    rig.view.currentFile = "pattern";
    rig.config.settings.rotateEnabled = 1;
    rig.config.settings.rotateAngle = 17;
    std::atomic<bool> done{false};
    std::atomic<int> lockedWhileRunning{0};
    std::thread painter([&] {
        while (!done.load()) {
            if (imageLock.try_lock()) {
                ++lockedWhileRunning;
                imageLock.unlock();
            }
            std::this_thread::yield();
        }
    });
    PipelineControl control;
    control.holdLockForRun = false;
    EXPECT_TRUE(RunPipeline(rig.Request(StageNames::kRotate), &rig.view, &control));
    done.store(true);
    painter.join();
    EXPECT_GT(lockedWhileRunning.load(), 0);
    EXPECT_EQ(rig.view.displayImage.Width(), rig.view.rotatedImage.Width());
}

} // namespace
