#pragma once

#include "TempDir.h"
#include "processing/BatchFileList.h"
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

// A list of files in memory with a selection.
class TestFileList : public BatchFileList {
public:
    struct Item {
        std::string status;
        std::string path;
        bool selected = false;
    };
    std::vector<Item> items;

    int ItemCount() override { return int(items.size()); }
    int NextSelectedItem(int after) override {
        for (int i = after + 1; i < int(items.size()); ++i) {
            if (items[size_t(i)].selected) {
                return i;
            }
        }
        return -1;
    }
    std::string ItemText(int item, int column) override {
        return column == kPathColumn ? items[size_t(item)].path : items[size_t(item)].status;
    }
    void SetItemText(int item, int column, const std::string& text) override {
        if (column == kStatusColumn) {
            items[size_t(item)].status = text;
        }
    }
    void RepaintNow() override { ++repaints; }
    std::vector<std::string> Statuses() const {
        std::vector<std::string> statuses;
        for (const auto& item : items) {
            statuses.push_back(item.status);
        }
        return statuses;
    }
    int repaints = 0;
};

// One request with everything wired to the test objects.
struct PipelineRig {
    TestPreview view;
    RecordingProgress progress;
    RecordingMessages messages;
    ProcessingSettingsOwner config;
    TestFileList list;
    TempDir dir;

    PipelineRig() { view.showOriginal = false; }

    ProcessRequest Request(const std::string& stage, const std::string& file = "NULL") {
        ProcessRequest request;
        request.stageName = stage;
        request.filePath = file;
        request.childView = &view;
        request.progressDlg = &progress;
        request.configView = &config;
        request.fileListView = &list;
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
