// The pipeline's memory budget, and memory running out in the middle of a batch.
#include "FailingAllocations.h"
#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/LargeBlock.h"
#include "image/MemoryBudget.h"
#include "image/TwTool.h"
#include "processing/BatchRunner.h"
#include "processing/Pipeline.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Counts LargeBlock allocations of at least `largeBytes`, to see whether a stage allocated
// its result.
std::atomic<size_t> largeBytes{0};
std::atomic<int> largeAllocations{0};
bool CountLarge(size_t bytes) {
    if (bytes >= largeBytes.load()) {
        largeAllocations.fetch_add(1);
    }
    return true;
}

struct BudgetCase {
    const char* name;
    std::function<void(ProcessingSettings&)> set;
    // The budget a run of a 40 x 30 picture needs at the stage under test, given the file's
    // size; the run fails there one byte below it and passes at it.
    std::function<uint64_t(uint64_t fileBytes)> need;
    // The size of the stage's new image, which must not be allocated below the budget.
    uint64_t resultBytes;
    const char* message;
};

uint64_t Image(uint64_t width, uint64_t height) {
    return MemoryBudget::ImageBytes(width, height);
}

std::vector<BudgetCase> BudgetCases() {
    int rw = 0;
    int rh = 0;
    TwTool::RotatedSize(40, 30, true, 45, &rw, &rh);
    return {
        {"load", [](ProcessingSettings&) {}, [](uint64_t file) { return file + 2 * Image(40, 30); },
         Image(40, 30), "Load file error : "},
        {"rotate 45 degrees",
         [](ProcessingSettings& s) {
             s.rotateEnabled = 1;
             s.rotateAngle = 45;
         },
         [rw, rh](uint64_t) { return Image(40, 30) + 2 * Image(uint64_t(rw), uint64_t(rh)); },
         Image(uint64_t(rw), uint64_t(rh)), "Rotate process error : "},
        {"resize to 300 percent after a flip",
         [](ProcessingSettings& s) {
             s.flipEnabled = 1;
             s.flipVertical = 1;
             s.resizeWidthEnabled = 1;
             s.resizeWidthValue = 300;
         },
         [](uint64_t) { return 2 * Image(40, 30) + 2 * Image(120, 90); }, Image(120, 90),
         "Resize process error : "},
    };
}

class PipelineBudget : public ::testing::TestWithParam<BudgetCase> {
protected:
    void TearDown() override {
        MemoryBudget::SetLimit(0);
        LargeBlock::SetAllocationGate(nullptr);
    }
};

TEST_P(PipelineBudget, AStageBeyondTheBudgetFailsWithItsMessageAndReasonBeforeAllocating) {
    const BudgetCase& c = GetParam();
    for (const uint64_t below : {1, 0}) {
        PipelineRig rig;
        c.set(rig.config.settings);
        const std::string file = WritePicture(rig.dir, "p.jpg", 40, 30);
        const uint64_t need = c.need(ReadFileBytes(file).size());
        MemoryBudget::SetLimit(need - below);
        largeBytes = c.resultBytes;
        largeAllocations = 0;
        LargeBlock::SetAllocationGate(CountLarge);
        const RunResult run = RunPipeline(rig.Request("File", file), &rig.view);
        const int result = run ? 1 : 0;
        LargeBlock::SetAllocationGate(nullptr);
        MemoryBudget::SetLimit(0);
        if (below == 1) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_EQ(rig.messages.messages, (std::vector<std::string>{c.message + file}))
                << c.name;
            // The reason goes with the message: the line under it on the command line, the
            // box's details in the window, the result for whoever records it.
            const std::string memory = FailureReason::Of(FileFailure::OutOfMemory).Text();
            EXPECT_EQ(rig.messages.details, (std::vector<std::string>{memory})) << c.name;
            EXPECT_EQ(run.reason.kind, FileFailure::OutOfMemory) << c.name;
            EXPECT_EQ(largeAllocations.load(), 0) << c.name;
            EXPECT_EQ(rig.progress.progressPercent.load(), 100.0f);
        } else {
            EXPECT_EQ(result, 1) << c.name << " at exactly its budget";
            EXPECT_TRUE(rig.messages.messages.empty()) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, PipelineBudget, ::testing::ValuesIn(BudgetCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(MemoryBudgetRule, TheLimitComesFromTheMachineAndCanBeOverridden) {
    const uint64_t derived = MemoryBudget::Limit();
    EXPECT_GT(derived, uint64_t{64} << 20);
    MemoryBudget::SetLimit(1000);
    EXPECT_TRUE(MemoryBudget::Allows(1000));
    EXPECT_FALSE(MemoryBudget::Allows(1001));
    {
        const MemoryBudget::HeldScope held(400);
        EXPECT_TRUE(MemoryBudget::Allows(600));
        EXPECT_FALSE(MemoryBudget::Allows(601));
        EXPECT_FALSE(MemoryBudget::Allows(UINT64_MAX));
    }
    EXPECT_TRUE(MemoryBudget::Allows(1000));
    MemoryBudget::SetLimit(0);
    EXPECT_EQ(MemoryBudget::Limit(), derived);
}

// Progress that starts making memory run out at the batch's third report: the first two
// ("Ready" and the first 5 %) come before the batch has read its paths and planned its
// targets, which is preparation, not the first file's work; the third is the first file's.
class FailingFromFirstFile : public RecordingProgress {
public:
    long firstFailing = 0;
    std::unique_ptr<FailingAllocations> failing;
    void SetProgress(double percent) override {
        RecordingProgress::SetProgress(percent);
        if (++reported == 3) {
            failing = std::make_unique<FailingAllocations>(firstFailing);
        }
    }

private:
    int reported = 0;
};

// Memory running out at any point of the first file's work fails that file alone: no
// abort, the file keeps its bytes, nothing is left beside it, and the next file is done.
TEST(BatchOutOfMemory, EveryAllocationFailingInTurnFailsOnlyThatFile) {
    bool firstSucceeded = false;
    int errors = 0;
    for (long first = 0; first < 5000 && !firstSucceeded; ++first) {
        PipelineRig rig;
        rig.config.settings.flipEnabled = 1;
        rig.config.settings.flipHorizontal = 1;
        rig.config.settings.rotateEnabled = 1;
        rig.config.settings.rotateAngle = 30;
        rig.config.settings.resizeWidthEnabled = 1;
        rig.config.settings.resizeWidthValue = 70;
        rig.config.settings.overwriteOriginal = 0;
        rig.config.settings.exportFolder = rig.dir.File("out");
        ASSERT_EQ(mkdir(rig.config.settings.exportFolder.c_str(), 0755), 0);
        FailingFromFirstFile progress;
        progress.firstFailing = first;
        progress.reports.reserve(1000);
        TestFileList list;
        list.items.push_back({"", WritePicture(rig.dir, "a.png", 120, 90, 1)});
        list.items.push_back({"", WritePicture(rig.dir, "b.jpg", 60, 40, 2)});
        rig.view.onFit = [](int) { FailingAllocations::Stop(); };
        rig.progress.reports.reserve(1000);
        rig.messages.messages.reserve(10);
        rig.messages.details.reserve(10);
        ProcessRequest request = rig.Request("File");
        request.requestMode = kRequestAll;
        request.progressDlg = &progress;
        RunBatchAll(request, &list);
        FailingAllocations::Stop();
        const long refused = FailingAllocations::Refused();
        progress.failing.reset();

        const std::vector<std::string> statuses = list.Statuses();
        ASSERT_EQ(statuses.size(), 2u) << first;
        EXPECT_EQ(statuses[1], "OK") << "allocation " << first;
        TwDIB written;
        EXPECT_TRUE(LoadImageFile(rig.dir.File("out/b.jpg"), &written)) << first;
        if (statuses[0] == "OK") {
            firstSucceeded = refused == 0;
            EXPECT_TRUE(LoadImageFile(rig.dir.File("out/a.png"), &written)) << first;
        } else {
            ++errors;
            EXPECT_EQ(statuses[0], "Error") << first;
            EXPECT_EQ(ListFolder(rig.dir.File("out")), "b.jpg") << first;
            EXPECT_LE(rig.messages.messages.size(), 1u) << first;
            // Whichever step it was, its message says why.
            for (const std::string& details : rig.messages.details) {
                EXPECT_EQ(details, FailureReason::Of(FileFailure::OutOfMemory).Text())
                    << rig.messages.messages.front() << ", allocation " << first;
            }
        }
        if (testing::Test::HasFailure()) {
            FAIL() << "allocation " << first << " failing";
        }
    }
    EXPECT_TRUE(firstSucceeded);
    EXPECT_GT(errors, 0);
}

} // namespace
