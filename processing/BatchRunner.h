#pragma once

#include "FilePlan.h"

#include <string>
#include <vector>

struct BatchFile;
struct ProcessRequest;
struct ProcessingSettings;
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
    // Not empty: the batch was refused as a whole before any file was touched or taken (a
    // result would replace its own original: RunPlan::refusal says why and what to choose
    // instead); it has been told to the request's failure report as a failure without a
    // stage, with this text as its message. Nothing was taken.
    std::string refusal;

    int Undone() const { return taken - succeeded - failed; }
};

// Runs the request's settings over the request's files one after the other (whoever makes
// the request takes the files, every listed one or the selected ones): plans the fate of
// every file (FilePlan.h), tells `observer` that it takes them, then carries out each
// file's plan (ExportSteps), tells `observer` the file's outcome and shows it in the
// preview. The user's stop request takes effect before the next file. `observer` may be
// null: nobody watches.
//
// Threading: worker thread only; holds no lock while it calls the observer or the view.
BatchResult RunBatch(const ProcessRequest& request, BatchObserver* observer);

// The plan RunBatch makes of these files with these settings: for the window to know before
// it starts whether the batch is refused and how many files it would replace for good
// (RunPlan::ReplacedForGoodInSourceFolders). Touches no file.
//
// Threading: any thread.
RunPlan PlanBatch(const std::vector<BatchFile>& files, const ProcessingSettings& settings);
