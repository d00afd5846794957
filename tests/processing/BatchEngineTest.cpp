// The overlapped batch against the batch of one file after the other: the same files
// written, and the same sequence of everything a user can see (progress, the file under
// way, messages, statuses, the preview's refreshes), with failures anywhere and a stop
// request before any file.
#include "processing/BatchEngine.h"

#include "ProcessingFixtures.h"
#include "TestImages.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "image/codecs/SafeFileWriter.h"
#include "processing/BatchObserver.h"
#include "processing/BatchRunner.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace {

// Everything the batch shows, in the order it shows it, as one list of lines.
struct SeenLog {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::string replaceFrom; // the run's output folder, written as <out>
    void Add(std::string line) {
        for (size_t at = 0;
             !replaceFrom.empty() && (at = line.find(replaceFrom, at)) != std::string::npos;) {
            line.replace(at, replaceFrom.size(), "<out>");
        }
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
};

class LoggingProgress : public ProgressState {
public:
    explicit LoggingProgress(SeenLog* log) : log(log) {}
    void SetProgress(double percent) override {
        ProgressState::SetProgress(percent);
        log->Add("progress " + std::to_string(progressPercent.load()));
    }
    void SetProgressText(const std::string& text) override {
        ProgressState::SetProgressText(text);
        log->Add("text " + text);
    }
    SeenLog* log;
};

class LoggingMessages : public MessagePresenter {
public:
    explicit LoggingMessages(SeenLog* log) : log(log) { SetMessagePresenter(this); }
    ~LoggingMessages() override { SetMessagePresenter(nullptr); }
    void ShowMessage(const std::string& text) override { log->Add("message " + text); }
    SeenLog* log;
};

class LoggingList : public TestFileList {
public:
    explicit LoggingList(SeenLog* log) : log(log) {}
    void SetItemText(int item, int column, const std::string& text) override {
        TestFileList::SetItemText(item, column, text);
        log->Add("status " + std::to_string(item) + " " + text);
        lastItem = item;
        lastStatus = text;
    }
    SeenLog* log;
    int lastItem = -1; // the status set last, and whose
    std::string lastStatus;
};

class LoggingPreview : public TestPreview {
public:
    explicit LoggingPreview(SeenLog* log) : log(log) {}
    void FitAndRepaint() override {
        if (beforeFit) {
            beforeFit(); // without imageLock, which the files under way take to publish
        }
        std::lock_guard lock(imageLock);
        log->Add("fit " + currentFile + " " + std::to_string(displayImage.Width()) + "x" +
                 std::to_string(displayImage.Height()));
        TestPreview::FitAndRepaint();
    }
    SeenLog* log;
    std::function<void()> beforeFit;
};

enum class Failure { None, Load, NoEncoder, Flush, Rename, Refused };

struct EngineCase {
    const char* name;
    int files;
    std::vector<std::pair<int, Failure>> failures;
    int stopAtFit = -1; // the stop request arrives with this refresh (0: before the batch)
    bool selectedOnly = false;
    // How many files the overlapped batch finishes in its overlapped run: all but a file
    // that fails there (it is done again on its own) and a last file left on its own after
    // one (nothing to overlap it with), up to a stop.
    int overlappedFiles = 0;
};

// What one run left behind.
struct RunRecord {
    std::vector<std::string> seen;
    std::vector<std::string> statuses;
    std::vector<std::string> outputs; // each written file's bytes, "" when absent
    std::string currentFile;
    std::vector<std::string> stageImages; // the view's six images after the batch
    int peakInFlight = 0;
    int doneOverlapped = 0;      // files the overlapped run finished
    bool overlapAwaited = false; // the run reached a point where files must overlap
};

std::string Bytes(const TwDIB& image) {
    return image.IsEmpty()
               ? ""
               : std::string(reinterpret_cast<const char*>(image.Block()), image.BlockSize());
}

class BatchEngineRig {
public:
    explicit BatchEngineRig(const EngineCase& c) : c(c) {
        for (int n = 0; n < c.files; ++n) {
            Failure failure = Failure::None;
            for (const auto& [at, kind] : c.failures) {
                if (at == n) {
                    failure = kind;
                }
            }
            std::string name = "f" + std::to_string(n) +
                               (failure == Failure::NoEncoder ? ".jpx" : (n % 2 ? ".png" : ".bmp"));
            // A picture under a name without an encoder is written as PNG and renamed.
            std::string path =
                WritePicture(dir, failure == Failure::NoEncoder ? name + ".png" : name, 37 + 5 * n,
                             23 + 3 * n, uint32_t(n));
            if (failure == Failure::NoEncoder) {
                EXPECT_EQ(rename(path.c_str(), dir.File(name).c_str()), 0);
                path = dir.File(name);
            }
            if (failure == Failure::Load) {
                WriteFileBytes(path, "not a picture");
            }
            sources.push_back(path);
        }
    }

    RunRecord Run(int filesInFlight, const std::string& outName) {
        const std::string out = dir.File(outName);
        EXPECT_EQ(mkdir(out.c_str(), 0755), 0);
        // An old file under each name, which a failed write must leave as it was.
        for (const std::string& source : sources) {
            WriteFileBytes(out + source.substr(source.rfind('/')), "old");
        }
        SeenLog log;
        log.replaceFrom = out;
        LoggingProgress progress(&log);
        LoggingMessages messages(&log);
        LoggingList list(&log);
        LoggingPreview view(&log);
        ProcessingSettingsOwner config;
        config.settings.rotateEnabled = 1;
        config.settings.rotateAngle = 30;
        config.settings.resizeWidthEnabled = 1;
        config.settings.resizeWidthByPixel = 0;
        config.settings.resizeWidthValue = 50;
        config.settings.overwriteOriginal = 0;
        config.settings.exportFolder = out;
        std::vector<BatchItem> items;
        for (size_t n = 0; n < sources.size(); ++n) {
            list.items.push_back({"old", sources[n], !c.selectedOnly || n % 2 == 1});
            BatchItem item;
            item.fileIndex = int(n);
            item.filePath = sources[n];
            items.push_back(item);
        }
        for (const auto& [at, kind] : c.failures) {
            if (kind == Failure::Flush || kind == Failure::Rename) {
                InjectWriteFailureForTests(kind == Failure::Flush ? WriteStep::Flush
                                                                  : WriteStep::Rename,
                                           "/f" + std::to_string(at) + ".");
            }
            if (kind == Failure::Refused) {
                items[size_t(at)].refusal = "Export file error : refused " + std::to_string(at);
            }
        }
        if (c.stopAtFit == 0) {
            progress.cancelRequested = true;
        }
        view.onFit = [&](int fits) {
            if (fits == c.stopAtFit) {
                progress.cancelRequested = true;
            }
        };
        // A file that is "OK" with a file after it in the batch: an engine allowed to overlap
        // files starts reading the next one while this one is still under way (it leaves
        // only after this refresh), so the batch shows two files under way at once.
        int lastInBatch = c.files - 1;
        if (c.selectedOnly) {
            lastInBatch = c.files % 2 == 0 ? c.files - 1 : c.files - 2;
        }
        bool overlapAwaited = false;
        view.beforeFit = [&] {
            if (!awaitOverlap || filesInFlight == 1 || overlapAwaited || list.lastStatus != "OK" ||
                list.lastItem >= lastInBatch) {
                return;
            }
            overlapAwaited = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (BatchEngine::LastPeakFilesInFlight() < 2 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        ProcessRequest request;
        request.stage = StageIndex::File;
        request.requestMode = c.selectedOnly ? kRequestSelected : kRequestAll;
        request.childView = &view;
        request.progressDlg = &progress;
        request.settings = config.settings;
        request.reportFailure = ShowFailure;
        BatchEngine::SetFilesInFlight(filesInFlight);
        const bool refusals = std::any_of(c.failures.begin(), c.failures.end(), [](const auto& f) {
            return f.second == Failure::Refused;
        });
        if (refusals) {
            // The items as a planning step hands them over, after "Ready" and 5 %.
            progress.SetProgress(5);
            std::vector<int> rows;
            request.files = list.Take(false, &rows);
            TestListStatus statuses(&list, rows);
            BatchEngine::RunBatchItems(request, &statuses, items);
        } else if (c.selectedOnly) {
            RunBatchSelected(request, &list);
        } else {
            RunBatchAll(request, &list);
        }
        BatchEngine::SetFilesInFlight(0);
        InjectWriteFailureForTests(WriteStep::None, "");

        RunRecord record;
        record.peakInFlight = BatchEngine::LastPeakFilesInFlight();
        record.doneOverlapped = BatchEngine::LastFilesDoneOverlapped();
        record.overlapAwaited = overlapAwaited;
        record.seen = log.lines;
        record.statuses = list.Statuses();
        for (const std::string& source : sources) {
            const std::string written = out + source.substr(source.rfind('/'));
            record.outputs.push_back(FileExists(written) ? ReadFileBytes(written) : "");
        }
        std::lock_guard lock(imageLock);
        record.currentFile = view.currentFile;
        for (const TwDIB* image : {&view.displayImage, &view.originalImage, &view.flippedImage,
                                   &view.rotatedImage, &view.cutImage, &view.resizedImage}) {
            record.stageImages.push_back(Bytes(*image));
        }
        return record;
    }

    const EngineCase& c;
    // Set: wait, before a refresh, for the files to overlap where they must (above). A
    // batch short of memory may rightly do one file at a time.
    bool awaitOverlap = true;
    TempDir dir;
    std::vector<std::string> sources;
};

class OverlappedBatch : public ::testing::TestWithParam<EngineCase> {};

TEST_P(OverlappedBatch, ShowsAndWritesWhatOneFileAtATimeDoes) {
    const EngineCase& c = GetParam();
    BatchEngineRig rig(c);
    const RunRecord serial = rig.Run(1, "serial");
    const RunRecord overlapped = rig.Run(3, "overlapped");
    EXPECT_EQ(overlapped.seen, serial.seen);
    EXPECT_EQ(overlapped.statuses, serial.statuses);
    EXPECT_EQ(overlapped.currentFile, serial.currentFile);
    EXPECT_TRUE(overlapped.stageImages == serial.stageImages);
    ASSERT_EQ(overlapped.outputs.size(), serial.outputs.size());
    for (size_t n = 0; n < serial.outputs.size(); ++n) {
        EXPECT_TRUE(overlapped.outputs[n] == serial.outputs[n]) << "file " << n;
        // A file that is not "OK" still has its old content: a failed or skipped write
        // never touches it.
        if (serial.statuses[n] != "OK") {
            EXPECT_EQ(overlapped.outputs[n], "old") << "file " << n;
        } else {
            EXPECT_NE(overlapped.outputs[n], "old") << "file " << n;
        }
    }
    // The two runs must not agree merely by both doing nothing.
    EXPECT_GT(serial.seen.size(), 2u);
    EXPECT_EQ(serial.peakInFlight, c.files > 0 ? 1 : 0);
    EXPECT_EQ(serial.doneOverlapped, 0);
    EXPECT_LE(overlapped.peakInFlight, 3);
    // The overlapped batch must not agree merely by doing one file after the other: files
    // were under way together, and its overlapped run made the results.
    EXPECT_EQ(overlapped.overlapAwaited, c.files > 1 && c.stopAtFit != 0);
    if (overlapped.overlapAwaited) {
        EXPECT_GE(overlapped.peakInFlight, 2);
    }
    EXPECT_EQ(overlapped.doneOverlapped, c.overlappedFiles);
}

std::vector<EngineCase> EngineCases() {
    std::vector<EngineCase> cases = {
        {"AllWell", 6, {}, -1, false, 6},
        {"OneFile", 1, {}, -1, false, 0},
        {"TwoFiles", 2, {}, -1, false, 2},
        {"LoadFailsFirst", 5, {{0, Failure::Load}}, -1, false, 4},
        {"LoadFailsInTheMiddle", 5, {{2, Failure::Load}}, -1, false, 4},
        {"LoadFailsLast", 5, {{4, Failure::Load}}, -1, false, 4},
        {"NoEncoderFirstAndLast",
         5,
         {{0, Failure::NoEncoder}, {4, Failure::NoEncoder}},
         -1,
         false,
         3},
        {"FlushFailsInTheMiddle", 5, {{2, Failure::Flush}}, -1, false, 4},
        {"RenameFailsFirst", 5, {{0, Failure::Rename}}, -1, false, 4},
        {"RenameFailsLast", 5, {{4, Failure::Rename}}, -1, false, 4},
        // Each failure ends an overlapped run; the file after the last is left on its own.
        // (One write failure is injected at a time, the last one named: file 4's flush
        // fails, file 2 is written.)
        {"EveryKindInARow",
         6,
         {{1, Failure::Load}, {2, Failure::Rename}, {3, Failure::NoEncoder}, {4, Failure::Flush}},
         -1,
         false,
         2},
        // A refused file is no failure: the overlapped run goes on past it.
        {"RefusedFirstMiddleLast",
         5,
         {{0, Failure::Refused}, {2, Failure::Refused}, {4, Failure::Refused}},
         -1,
         false,
         5},
        {"SelectedOnly", 6, {{3, Failure::Load}}, -1, true, 1},
    };
    // A stop request at every position, with a failure in the middle.
    static const char* const stopNames[] = {"StopBeforeTheFirst", "StopAfter1", "StopAfter2",
                                            "StopAfter3",         "StopAfter4", "StopAfterTheLast"};
    // Files finished overlapped: those before the stop, but file 2 on its own.
    static const int finished[] = {0, 1, 2, 2, 3, 4};
    for (int stop = 0; stop <= 5; ++stop) {
        cases.push_back({stopNames[stop], 5, {{2, Failure::Rename}}, stop, false, finished[stop]});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Batches, OverlappedBatch, ::testing::ValuesIn(EngineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With memory for one file's images but not for three, the overlapped batch still
// processes every file that one file at a time would, and shows the same.
TEST(OverlappedBatchMemory, FallsBackToFewerFilesInsteadOfFailingThem) {
    const EngineCase c{"Memory", 5, {}};
    BatchEngineRig rig(c);
    rig.awaitOverlap = false;
    // The smallest budget with which the batch of one file at a time does all files.
    uint64_t low = 1;
    uint64_t high = 64u << 20;
    int attempt = 0;
    while (high - low > 1024) {
        const uint64_t middle = (low + high) / 2;
        MemoryBudget::SetLimit(middle);
        const RunRecord probe = rig.Run(1, "probe" + std::to_string(attempt++));
        const bool allOk = std::all_of(probe.statuses.begin(), probe.statuses.end(),
                                       [](const std::string& s) { return s == "OK"; });
        (allOk ? high : low) = middle;
    }
    MemoryBudget::SetLimit(high);
    const RunRecord serial = rig.Run(1, "serial");
    const RunRecord overlapped = rig.Run(3, "overlapped");
    MemoryBudget::SetLimit(0);
    EXPECT_EQ(serial.statuses, std::vector<std::string>(5, "OK"));
    EXPECT_EQ(overlapped.statuses, serial.statuses);
    EXPECT_EQ(overlapped.seen, serial.seen);
    EXPECT_TRUE(overlapped.outputs == serial.outputs);
}

} // namespace
