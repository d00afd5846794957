#pragma once

struct ProcessRequest;
class BatchFileList;
class BatchObserver;

// What a batch did with the files it took: how many it processed and wrote, how many
// failed. Files neither succeeded nor failed were left undone by a stop (or by a want of
// memory to go on, which ends a batch as a stop does).
struct BatchResult {
    int taken = 0;
    int succeeded = 0;
    int failed = 0;
    int trashed = 0; // originals moved to the Trash before their results replaced them

    int Undone() const { return taken - succeeded - failed; }
};

// Runs the current settings over the listed files one after the other: marks the files
// taken "Ready", then processes and writes each (ProcessAndExport), tells `observer` the
// file's outcome and shows it in the preview. The user's stop request takes effect before
// the next file. Without an observer the list's Status column says "OK" or "Error"
// (ListStatusObserver), as the window's list shows it.
//
// Threading: worker thread only; holds no lock while it calls the list, the observer or the
// view.
BatchResult RunBatchSelected(const ProcessRequest& request, BatchFileList* list,
                             BatchObserver* observer = nullptr);
BatchResult RunBatchAll(const ProcessRequest& request, BatchFileList* list,
                        BatchObserver* observer = nullptr);
