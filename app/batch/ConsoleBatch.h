#pragma once

#include "processing/BatchObserver.h"
#include "processing/ProcessRequest.h"
#include "processing/StageCache.h"
#include "processing/UserMessages.h"

#include <mutex>
#include <string>
#include <vector>

// The terminal's side of a batch: standard error for messages and progress, standard
// output for one result record per file. Paths and messages are printed escaped (see
// TerminalText.h), so a file name can neither forge a record nor drive the terminal; with
// `nullRecords` each result record ends with NUL instead and carries its path unchanged,
// for scripts that read such records.
//
// Threading: the batch runs on the main thread and the progress line is drawn by a second
// thread; both write to the terminal under the one `outputMutex`.
class ConsoleOutput : public MessagePresenter {
public:
    ConsoleOutput(bool showProgress, bool nullRecords)
        : showProgress(showProgress), nullRecords(nullRecords) {}
    void ShowMessage(const std::string& text) override;
    // The message, then its details (the reason of a failure) on the next line.
    void ShowDetailedMessage(const std::string& text, const std::string& details) override;
    void PrintResult(const std::string& status, const std::string& path);
    // What a file's result says beside its "OK", indented on standard error under the
    // record: "  a.jpg: re-encoded: not a whole number of blocks".
    void PrintNote(const std::string& path, const std::string& note);
    void DrawProgress(float percent, const std::string& file);
    void ClearProgress();

private:
    void ClearProgressLocked();
    std::mutex outputMutex;
    const bool showProgress;
    const bool nullRecords;
    bool progressShown = false;
};

// The files of the command line, and the batch's observer that prints one result record per
// file as its outcome comes.
class ConsoleFileList : public BatchObserver {
public:
    struct Item {
        std::string shownPath; // as given on the command line
        std::string fullPath;  // absolute, for the pipeline
        std::string status;
        bool done = false; // processed and written
        std::string root;  // the folder it was found in (absolute), or empty
    };

    ConsoleFileList(std::vector<Item> items, ConsoleOutput* output)
        : items(std::move(items)), output(output) {}

    // The files for the batch's request, in the order given.
    std::vector<BatchFile> Files() const;
    const std::vector<Item>& Items() const { return items; }

    void FileDone(int file, const RunResult& result) override;

    // Every file was processed and written.
    bool AllOk() const;

private:
    std::vector<Item> items;
    ConsoleOutput* output;
};

// No window to show the result in.
class ConsolePreview : public PreviewView {
public:
    void FitAndRepaint() override {}
    bool ShowsPictures() const override { return false; }
};
