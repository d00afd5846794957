#pragma once

#include "FilePlan.h"

#include <string>

struct ProcessRequest;
struct ProcessingSettings;
class BatchFileList;
class BatchObserver;

// What a batch did with the files it took: how many it processed and wrote, how many
// failed. Files neither succeeded nor failed were left undone by a stop (or by a want of
// memory to go on, which ends a batch as a stop does).
struct BatchResult {
    int taken = 0;
    int succeeded = 0;
    int failed = 0;
    int trashed = 0;      // originals that went to the Trash as their results replaced them
    int otherTrashed = 0; // other files replaced (earlier results, files in the way) likewise
    // Not empty: the batch was refused as a whole before any file was touched or marked (a
    // result would replace its own original: RunPlan::refusal says why and what to choose
    // instead); it has been told to the request's failure report as a failure without a
    // stage, with this text as its message. Nothing was taken.
    std::string refusal;

    int Undone() const { return taken - succeeded - failed; }
};

// Runs the current settings over the listed files one after the other: plans the fate of
// every file taken (FilePlan.h), marks them "Ready", then carries out each file's plan
// (ExportSteps), tells `observer` the file's outcome and shows it in the preview. The
// user's stop request takes effect before the next file. Without an observer the list's
// Status column says "OK" or "Error" (ListStatusObserver), as the window's list shows it.
//
// Threading: worker thread only; holds no lock while it calls the list, the observer or the
// view.
BatchResult RunBatchSelected(const ProcessRequest& request, BatchFileList* list,
                             BatchObserver* observer = nullptr);
BatchResult RunBatchAll(const ProcessRequest& request, BatchFileList* list,
                        BatchObserver* observer = nullptr);

// The plan of the batch the list would run now with `settings` (every item, or the selected
// ones), as RunBatchAll and RunBatchSelected would make it: for the window to know before it
// starts whether the batch is refused and how many files it would replace for good
// (RunPlan::ReplacedForGoodInSourceFolders). Touches no file.
//
// Threading: wherever the list may be called from.
RunPlan PlanListBatch(BatchFileList* list, bool selectedOnly, const ProcessingSettings& settings);
