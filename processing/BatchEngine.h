#pragma once

#include "FilePlan.h"
#include "RunResult.h"
#include "image/FailureReason.h"

#include <cstdint>
#include <string>
#include <vector>

struct ProcessRequest;
class BatchObserver;

// One file of a batch, as the batch's planning hands it to the engine.
struct BatchItem {
    int fileIndex = -1; // the file's place in the request's files, told to the observer
    // The source file; empty: taken from the request at the file's turn.
    std::string filePath;
    // The file's fate, planned with the whole run (FilePlan.h). Not `planned`: the file is
    // planned on its own at its turn (only when memory ran out for the run's plan).
    PlannedFile plan;
    bool planned = false;
    // Not empty: the file is refused before any work. At its turn this message is reported
    // with its reason (RefusedResult) and the file gets "Error"; nothing is read or written.
    std::string refusal;
    FailureReason refusalReason;
};

// The batch over a list of files, with the files overlapped: while one file is processed,
// the next is read and decoded and the one before is encoded, flushed and put in place.
// For whoever watches, it is the batch of one file after the other: the progress reports,
// the file under way, the failures and the statuses come in the same order with the same
// values, each file's outcome ("OK" or "Error" in the list) once its result is safely in place (or
// has failed), and the user's stop request takes effect between two files: no file after that point
// is written, and the preview ends with the last file whose outcome was told.
//
// Work done ahead is held back: a file's reports and failures wait until its turn (its
// reports pass at once while it is the file under way). A file's result replaces its
// target only once every file before it has its status and no stop was asked for.
//
// Memory: at most three files are under way, and only as many as the memory budget
// (MemoryBudget.h) allows beside each other; every image step counts the images of the
// other files. A file that failed while others were under way is done again on its own
// (the work done ahead for the files after it is dropped) before its failure counts, and
// when it then succeeds the batch goes on with one file fewer under way: no file fails
// that a batch of one file at a time would have processed, whatever ran out meanwhile. When
// not even the bookkeeping of the overlapped batch finds memory, the batch goes on one file
// at a time.
//
// Threading: RunBatchItems runs on the batch's worker thread, which alone talks to the
// observer, the view and the request's failure report; it starts threads of its own for the
// reading (two, which decode two files side by side), the processing and the writing, and
// ends them before it returns. Image
// operations still share the one row pool (RowParallel), whose calls take turns.
namespace BatchEngine {

constexpr int kMostFilesInFlight = 3;

// The outcome of a refused item.
RunResult RefusedResult(const BatchItem& item);

// How many files may be under way at once: 1 is one file after the other; 0 (the
// default) and anything above kMostFilesInFlight mean kMostFilesInFlight.
void SetFilesInFlight(int files);
int FilesInFlight();

// The most files the last batch had under way at once (for tests and benchmarks).
int LastPeakFilesInFlight();
// How many files of the last batch the overlapped run finished itself, rather than one file
// at a time (for tests).
int LastFilesDoneOverlapped();

// Runs steps 4 to 6 of a batch (after the files were taken and the first 5 %): the
// per-file slices, the preview switched to processed images, then each item in order, each
// file's outcome told to `observer`. `items` hold the request's files, in their order.
void RunBatchItems(const ProcessRequest& request, BatchObserver* observer,
                   const std::vector<BatchItem>& items);

} // namespace BatchEngine
