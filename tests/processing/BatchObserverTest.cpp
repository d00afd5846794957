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

// What an observer hears, in order, with the progress each event found: which files were
// taken, then each outcome, told straight to the batch (no list in between).
class EventObserver : public BatchObserver {
public:
    explicit EventObserver(const RecordingProgress* progress) : progress(progress) {}
    void FilesTaken(int count) override {
        events.push_back("taken " + std::to_string(count) + " at " + Percent());
    }
    void FileDone(int file, const RunResult& result) override {
        events.push_back("file " + std::to_string(file) + (result ? " OK" : " Error"));
    }
    std::vector<std::string> events;

private:
    std::string Percent() const {
        return std::to_string(progress->reports.empty() ? -1 : int(progress->reports.back()));
    }
    const RecordingProgress* progress;
};

// The files taken are told once, after the preparation began (0 %) and before its 5 % and
// the first file; the outcomes follow by each file's place in the request. A batch refused
// as a whole tells nothing.
TEST(BatchObserver, TheFilesTakenAreToldOnceBeforeTheFirstOutcomeAndNotForARefusedBatch) {
    PipelineRig rig;
    ::mkdir(rig.dir.File("photos").c_str(), 0755);
    rig.config.settings.flipEnabled = 1;
    rig.config.settings.flipVertical = 1;
    rig.config.settings.overwriteOriginal = 0;
    rig.config.settings.exportFolder = rig.dir.File("out");
    ASSERT_EQ(::mkdir(rig.config.settings.exportFolder.c_str(), 0755), 0);
    ProcessRequest request = rig.Request("File");
    request.requestMode = kRequestSelected;
    request.files = {{WritePicture(rig.dir, "photos/a.png", 8, 6), ""},
                     {rig.dir.File("photos/missing.png"), ""},
                     {WritePicture(rig.dir, "photos/c.png", 8, 6, 2), rig.dir.File("photos")}};
    for (const int inFlight : {1, 3}) {
        SCOPED_TRACE(inFlight);
        rig.progress.reports.clear();
        EventObserver observer(&rig.progress);
        BatchEngine::SetFilesInFlight(inFlight);
        const BatchResult done = RunBatch(request, &observer);
        BatchEngine::SetFilesInFlight(0);
        EXPECT_EQ(observer.events, (std::vector<std::string>{"taken 3 at 0", "file 0 OK",
                                                             "file 1 Error", "file 2 OK"}));
        EXPECT_EQ(done.taken, 3);
        EXPECT_EQ(done.succeeded, 2);
    }

    // Results that would replace their own originals: refused before any file is taken.
    request.settings.exportFolder = rig.dir.File("photos");
    EventObserver refused(&rig.progress);
    const BatchResult done = RunBatch(request, &refused);
    EXPECT_FALSE(done.refusal.empty());
    EXPECT_EQ(done.taken, 0);
    EXPECT_TRUE(refused.events.empty());
}

} // namespace
