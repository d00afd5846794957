/*
 * Test helpers for the processing tests: they write pattern pictures to disk, point XDG_DATA_HOME
 * at a test folder for a scope, and stand in for the window's file list during a batch.
 * RunBatchAll and RunBatchSelected take files from a TestFileList and record the row of each one.
 * They then wrap RunBatch with a TestListStatus observer. That observer marks every taken row
 * "Ready" and repaints, then writes "OK" or "Error" into each row, unless the caller passed its
 * own observer to receive the outcomes.
 */
#include "ProcessingFixtures.h"

#include "TestImages.h"
#include "image/ImageCodec.h"

#include <cstdlib>
#include <stdexcept>

std::string WritePicture(const TempDir& dir, const std::string& name, int width, int height,
                         uint32_t seed) {
    TwDIB image;
    MakePattern(&image, width, height, seed);
    const std::string path = dir.File(name);
    // Throwing makes a failed write stop the test at once, instead of letting it go on with a path
    // that holds no picture.
    if (!SaveImageFile(&image, path)) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

HomeTrashScope::HomeTrashScope(const std::string& dataHome) {
    // Remembers whether the variable was set at all, so the destructor knows whether to restore
    // the old value or unset it.
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        previous = old;
        had = true;
    }
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

HomeTrashScope::~HomeTrashScope() {
    if (had) {
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

std::vector<BatchFile> TestFileList::Take(bool selectedOnly, std::vector<int>* rows) {
    std::vector<BatchFile> files;
    for (size_t k = 0; k < items.size(); ++k) {
        if (!selectedOnly || items[k].selected) {
            // Files and rows grow together: files[i] came from list row rows[i]. A caller must
            // therefore pass a non-null rows.
            files.push_back({items[k].path, ItemRoot(int(k))});
            rows->push_back(int(k));
        }
    }
    return files;
}

void TestListStatus::FilesTaken(int count) {
    (void)count;
    for (const int row : rows) {
        list->SetItemText(row, TestFileList::kStatusColumn, "Ready");
    }
    list->RepaintNow();
}

void TestListStatus::FileDone(int file, const RunResult& result) {
    if (outcomes != nullptr) {
        // With an outer observer, the outcome goes only there, so the taken rows keep "Ready".
        outcomes->FileDone(file, result);
        return;
    }
    // The file is the file's position in the batch, and rows maps it back to a list row; at()
    // throws if the batch reports a file it was never given.
    list->SetItemText(rows.at(size_t(file)), TestFileList::kStatusColumn, result ? "OK" : "Error");
}

namespace {

BatchResult RunListBatch(ProcessRequest request, TestFileList* list, bool selectedOnly,
                         BatchObserver* observer) {
    std::vector<int> rows;
    request.files = list->Take(selectedOnly, &rows);
    // The status object lives on this stack frame and owns the rows, so it lasts exactly as long
    // as RunBatch.
    TestListStatus status(list, std::move(rows), observer);
    return RunBatch(request, &status);
}

} // namespace

BatchResult RunBatchAll(ProcessRequest request, TestFileList* list, BatchObserver* observer) {
    return RunListBatch(std::move(request), list, false, observer);
}

BatchResult RunBatchSelected(ProcessRequest request, TestFileList* list, BatchObserver* observer) {
    return RunListBatch(std::move(request), list, true, observer);
}
