#pragma once

#include "TempDir.h"
#include "processing/BatchObserver.h"
#include "processing/BatchRunner.h"
#include "processing/ImageLock.h"
#include "processing/ProcessRequest.h"
#include "processing/ProgressState.h"
#include "processing/StageCache.h"
#include "processing/UserMessages.h"
#include "settings/ProcessingSettings.h"

#include <functional>
#include <future>
#include <string>
#include <vector>

// A preview without a window that counts FitAndRepaint calls and can run a hook there.
class TestPreview : public PreviewView {
public:
    void FitAndRepaint() override {
        ++fits;
        if (onFit) {
            onFit(fits);
        }
    }
    int fits = 0;
    std::function<void(int)> onFit;
};

// Every progress report, in order.
class RecordingProgress : public ProgressState {
public:
    void SetProgress(double percent) override {
        ProgressState::SetProgress(percent);
        reports.push_back(progressPercent.load());
    }
    std::vector<float> reports;
};

// Records messages, and whether imageLock was free when each was shown.
class RecordingMessages : public MessagePresenter {
public:
    RecordingMessages() { SetMessagePresenter(this); }
    ~RecordingMessages() override { SetMessagePresenter(nullptr); }
    void ShowMessage(const std::string& text) override { ShowDetailedMessage(text, ""); }
    void ShowDetailedMessage(const std::string& text, const std::string& reason) override {
        details.push_back(reason);
        messages.push_back(text);
        // Another thread must be able to take the lock while the message is up.
        const bool free = std::async(std::launch::async, [] {
                              const bool taken = imageLock.try_lock();
                              if (taken) {
                                  imageLock.unlock();
                              }
                              return taken;
                          }).get();
        lockFreeWhileShown = lockFreeWhileShown && free;
        if (onMessage) {
            onMessage(text);
        }
    }
    std::vector<std::string> messages;
    std::vector<std::string> details; // one per message, empty when it had none
    bool lockFreeWhileShown = true;
    std::function<void(const std::string&)> onMessage;
};

// A list of files in memory with a selection, in the window's place: a batch is given the
// files it takes (every one or the selected ones, in list order), and the list hears of them
// as the window's list does: "Ready" in the Status column for every file taken and a
// repaint, then "OK" or "Error" as each file is done.
class TestFileList {
public:
    static constexpr int kStatusColumn = 2;
    static constexpr int kPathColumn = 3;
    struct Item {
        std::string status;
        std::string path;
        bool selected = false;
    };
    std::vector<Item> items;

    virtual ~TestFileList() = default;
    // The folder the item was added with; none here.
    virtual std::string ItemRoot(int item) {
        (void)item;
        return {};
    }
    virtual void SetItemText(int item, int column, const std::string& text) {
        if (column == kStatusColumn) {
            items[size_t(item)].status = text;
        }
    }
    virtual void RepaintNow() { ++repaints; }
    std::vector<std::string> Statuses() const {
        std::vector<std::string> statuses;
        for (const auto& item : items) {
            statuses.push_back(item.status);
        }
        return statuses;
    }
    // The files a batch takes, and the rows they are in.
    std::vector<BatchFile> Take(bool selectedOnly, std::vector<int>* rows);
    int repaints = 0;
};

// The window's list status for a batch over a TestFileList: "Ready" for the files taken,
// then each outcome in its row, unless `outcomes` go to another observer of the test's own
// (which leaves the taken files at "Ready").
class TestListStatus : public BatchObserver {
public:
    TestListStatus(TestFileList* list, std::vector<int> rows, BatchObserver* outcomes = nullptr)
        : list(list), rows(std::move(rows)), outcomes(outcomes) {}
    void FilesTaken(int count) override;
    void FileDone(int file, const RunResult& result) override;

private:
    TestFileList* list;
    std::vector<int> rows;
    BatchObserver* outcomes;
};

// The window's two batches over a TestFileList: the request given every file of the list or
// the selected ones, and the list told what became of them (see TestListStatus).
BatchResult RunBatchAll(ProcessRequest request, TestFileList* list,
                        BatchObserver* observer = nullptr);
BatchResult RunBatchSelected(ProcessRequest request, TestFileList* list,
                             BatchObserver* observer = nullptr);

// One request with everything wired to the test objects.
struct PipelineRig {
    TestPreview view;
    RecordingProgress progress;
    RecordingMessages messages;
    ProcessingSettingsOwner config;
    TestFileList list;
    TempDir dir;

    PipelineRig() { view.showOriginal = false; }

    // The request from a stage's name, as users see it ("resize" is no stage), with the
    // settings as they are now.
    ProcessRequest Request(const std::string& stage, const std::string& file = "NULL") {
        return Request(StageIndexNamed(stage), file);
    }
    ProcessRequest Request(StageIndex stage, const std::string& file = "NULL") {
        ProcessRequest request;
        request.stage = stage;
        request.filePath = file;
        request.childView = &view;
        request.progressDlg = &progress;
        request.settings = config.settings;
        // Failures go to the installed presenter (`messages`), as the window shows them.
        request.reportFailure = ShowFailure;
        return request;
    }
};

// Points the home Trash ($XDG_DATA_HOME/Trash) into a folder of the test's for its lifetime.
class HomeTrashScope {
public:
    explicit HomeTrashScope(const std::string& dataHome);
    ~HomeTrashScope();
    HomeTrashScope(const HomeTrashScope&) = delete;
    HomeTrashScope& operator=(const HomeTrashScope&) = delete;

private:
    bool had = false;
    std::string previous;
};

// Writes a small PNG picture into the folder and returns its path.
std::string WritePicture(const TempDir& dir, const std::string& name, int width, int height,
                         uint32_t seed = 1);
