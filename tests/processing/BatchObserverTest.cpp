// What a batch tells its observer: every file taken, once, in list order, with the step that
// failed and the message the user saw; the same whether the files overlap or not.
#include "processing/BatchObserver.h"

#include "ProcessingFixtures.h"
#include "processing/BatchEngine.h"
#include "processing/BatchRunner.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct Outcome {
    int item;
    RunResult::Status status;
    std::string stage;
    std::string message;
};

class RecordingObserver : public BatchObserver {
public:
    void FileDone(int file, const RunResult& result) override {
        outcomes.push_back({file, result.status, result.stage, result.message});
    }
    std::vector<Outcome> outcomes;
};

TEST(BatchObserver, EachFileIsToldItsOutcomeInListOrder) {
    for (const int inFlight : {1, 3}) {
        SCOPED_TRACE(inFlight);
        PipelineRig rig;
        rig.config.settings.resizeWidthEnabled = 1;
        rig.config.settings.resizeWidthValue = 50;
        rig.config.settings.overwriteOriginal = 0;
        rig.config.settings.exportFolder = rig.dir.File("out");
        ASSERT_EQ(::mkdir(rig.config.settings.exportFolder.c_str(), 0755), 0);
        const std::string bad = rig.dir.File("bad.png");
        {
            FILE* f = std::fopen(bad.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("not a picture", f);
            std::fclose(f);
        }
        rig.list.items = {{"", WritePicture(rig.dir, "a.png", 8, 6), false},
                          {"", bad, false},
                          {"", WritePicture(rig.dir, "c.png", 8, 6, 2), false},
                          {"", WritePicture(rig.dir, "d.png", 2, 1, 3), false}};
        rig.config.settings.resizeWidthByPixel = 0;
        RecordingObserver observer;
        ProcessRequest request = rig.Request("File");
        request.requestMode = kRequestAll;
        BatchEngine::SetFilesInFlight(inFlight);
        const BatchResult done = RunBatchAll(request, &rig.list, &observer);
        BatchEngine::SetFilesInFlight(0);

        ASSERT_EQ(observer.outcomes.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(observer.outcomes[size_t(k)].item, k);
        }
        const auto ok = RunResult::Status::Done;
        const auto failed = RunResult::Status::Failed;
        EXPECT_EQ(observer.outcomes[0].status, ok);
        EXPECT_EQ(observer.outcomes[1].status, failed);
        EXPECT_EQ(observer.outcomes[1].stage, "File");
        EXPECT_EQ(observer.outcomes[1].message, "Load file error : " + bad);
        EXPECT_EQ(observer.outcomes[2].status, ok);
        // 50 % of a picture 1 pixel high leaves no row: the resize fails.
        EXPECT_EQ(observer.outcomes[3].status, failed);
        EXPECT_EQ(observer.outcomes[3].stage, "ReSize");
        EXPECT_EQ(observer.outcomes[3].message, "Resize process error : " + rig.list.items[3].path);
        // What the user saw, in the same order.
        EXPECT_EQ(rig.messages.messages, (std::vector<std::string>{observer.outcomes[1].message,
                                                                   observer.outcomes[3].message}));
        EXPECT_EQ(done.taken, 4);
        EXPECT_EQ(done.succeeded, 2);
        EXPECT_EQ(done.failed, 2);
        // An observer of its own leaves the list's Status column at "Ready".
        EXPECT_EQ(rig.list.Statuses(),
                  (std::vector<std::string>{"Ready", "Ready", "Ready", "Ready"}));
    }
}

} // namespace
