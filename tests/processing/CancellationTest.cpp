// A live-preview run abandoned from another thread: it stops between bands, leaves the last
// complete result shown, throws away what it half-wrote, and holds imageLock only to publish.
#include "HeifFiles.h"
#include "ProcessingFixtures.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/LargeBlock.h"
#include "image/MemoryBudget.h"
#include "image/RowParallel.h"
#include "image/TwTool.h"
#include "processing/ImageLock.h"
#include "processing/Pipeline.h"
#include "processing/StageNames.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

TEST(Cancellation, AnAbandonedRunKeepsTheShownResultAndFreesWhatItHalfWrote) {
    PipelineRig rig;
    MakePattern(&rig.view.originalImage, 1200, 900, 5);
    rig.view.currentFile = "pattern";
    ASSERT_TRUE(RunPipeline(rig.Request(StageIndex::Flip), &rig.view));
    TwDIB before;
    before.CopyFrom(&rig.view.displayImage);

    rig.config.settings.rotateEnabled = 1;
    rig.config.settings.rotateAngle = 33;
    std::atomic<bool> cancel{true}; // abandoned before its first band
    PipelineControl control;
    control.cancel = CancelToken(&cancel);
    control.holdLockForRun = false;
    EXPECT_FALSE(RunPipeline(rig.Request(StageIndex::Rotate), &rig.view, &control));
    EXPECT_TRUE(control.cancelled);
    EXPECT_TRUE(rig.messages.messages.empty());
    EXPECT_TRUE(SameBlock(rig.view.displayImage, before));
    EXPECT_TRUE(rig.view.rotatedImage.IsEmpty());
    EXPECT_FALSE(rig.view.originalImage.IsEmpty());
}

// The live preview reads a file again when its picture was a batch's reduced one; a newer
// setting abandons that read between a HEIC's tiles, with nothing to tell.
TEST(Cancellation, AnAbandonedLoadTellsNothingAndKeepsTheShownResult) {
    PipelineRig rig;
    const std::string shown = WritePicture(rig.dir, "shown.png", 30, 20);
    ASSERT_TRUE(RunPipeline(rig.Request(StageNames::kFile, shown), &rig.view));
    TwDIB before;
    before.CopyFrom(&rig.view.displayImage);
    TwDIB tile;
    MakePattern(&tile, 64, 64, 3);
    const std::string heic = rig.dir.File("tiles.heic");
    WriteFileBytes(heic, HeicGrid({EncodeHevc(tile)}, 2, 2, 128, 128));

    std::atomic<bool> cancel{true}; // abandoned before its first tile
    PipelineControl control;
    control.cancel = CancelToken(&cancel);
    control.holdLockForRun = false;
    const RunResult result = RunPipeline(rig.Request(StageNames::kFile, heic), &rig.view, &control);
    EXPECT_EQ(result.status, RunResult::Status::Cancelled);
    EXPECT_TRUE(control.cancelled);
    EXPECT_TRUE(rig.messages.messages.empty());
    EXPECT_TRUE(SameBlock(rig.view.displayImage, before));
    EXPECT_TRUE(rig.view.originalImage.IsEmpty());
    // The next run reads it.
    cancel = false;
    EXPECT_TRUE(RunPipeline(rig.Request(StageNames::kFile, heic), &rig.view, &control));
    EXPECT_EQ(rig.view.displayImage.Width(), 128);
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

// Parks the pipeline's thread when it allocates the image of the stage it computes: at
// that moment the stage is under way, and the test looks at imageLock from another thread.
namespace parked {
std::mutex mutex;
std::condition_variable changed;
std::thread::id worker;
size_t stageBytes = 0; // the stage's image is at least this big
bool arrived = false;
bool release = false;

bool Gate(size_t bytes) {
    std::unique_lock lock(mutex);
    if (std::this_thread::get_id() == worker && bytes >= stageBytes && !arrived) {
        arrived = true;
        changed.notify_all();
        changed.wait(lock, [] { return release; });
    }
    return true;
}
} // namespace parked

// The user-interface thread must be able to paint (take imageLock) while the stages of a
// live-preview run are computed.
TEST(Cancellation, APreviewRunLeavesImageLockFreeWhileComputing) {
    PipelineRig rig;
    MakePattern(&rig.view.originalImage, 1500, 1000, 9);
    rig.view.currentFile = "pattern";
    rig.config.settings.rotateEnabled = 1;
    rig.config.settings.rotateAngle = 17;
    // A picture on screen from an earlier run, which a paint must find whole meanwhile.
    ASSERT_TRUE(RunPipeline(rig.Request(StageIndex::Flip), &rig.view));
    TwDIB before;
    ASSERT_TRUE(before.CopyFrom(&rig.view.displayImage));
    int turnedWidth = 0;
    int turnedHeight = 0;
    TwTool::RotatedSize(1500, 1000, true, 17, &turnedWidth, &turnedHeight);
    {
        std::lock_guard lock(parked::mutex);
        parked::stageBytes =
            size_t(MemoryBudget::ImageBytes(uint64_t(turnedWidth), uint64_t(turnedHeight)));
        parked::arrived = false;
        parked::release = false;
    }
    LargeBlock::SetAllocationGate(parked::Gate);
    bool result = false;
    PipelineControl control;
    control.holdLockForRun = false;
    std::thread run([&] {
        {
            std::lock_guard lock(parked::mutex);
            parked::worker = std::this_thread::get_id();
        }
        result = bool(RunPipeline(rig.Request(StageIndex::Rotate), &rig.view, &control));
    });
    bool parkedInStage = false;
    {
        std::unique_lock lock(parked::mutex);
        parkedInStage = parked::changed.wait_for(lock, std::chrono::seconds(60),
                                                 [] { return parked::arrived; });
    }
    // The run stands still inside its rotation: the lock is free now or not at all.
    // (try_lock may fail spuriously, so a few tries; a held lock fails every one.)
    bool taken = false;
    TwDIB shown;
    for (int attempt = 0; attempt < 100 && !taken && parkedInStage; ++attempt) {
        if (imageLock.try_lock()) {
            taken = true;
            // What a paint finds now: the picture from before the run, whole.
            shown.CopyFrom(&rig.view.displayImage);
            imageLock.unlock();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    {
        std::lock_guard lock(parked::mutex);
        parked::release = true;
        parked::changed.notify_all();
    }
    run.join();
    LargeBlock::SetAllocationGate(nullptr);
    EXPECT_TRUE(parkedInStage) << "the rotation never allocated its image";
    EXPECT_TRUE(taken) << "imageLock was held while the rotation was computed";
    EXPECT_TRUE(SameBlock(shown, before));
    EXPECT_TRUE(result);
    EXPECT_EQ(rig.view.displayImage.Width(), rig.view.rotatedImage.Width());
}

} // namespace
