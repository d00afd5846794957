#pragma once

#include "RunResult.h"

class BatchFileList;

// Whoever watches a batch learns each file's outcome from it: once per file taken, in list
// order, when the file's result is safely in place or the file has failed (its failure has
// been reported by then). The window's list and the command line's result records are two
// observers; nobody reads an outcome back out of a list column.
//
// Threading: called on the batch's worker thread, never while imageLock is held. A window
// implementation carries it out on the user-interface thread and returns when it is done.
class BatchObserver {
public:
    virtual ~BatchObserver() = default;
    virtual void FileDone(int listItem, const RunResult& result) = 0;
};

// The window's observer: the list's Status column says "OK" or "Error".
class ListStatusObserver : public BatchObserver {
public:
    explicit ListStatusObserver(BatchFileList* list) : list(list) {}
    void FileDone(int listItem, const RunResult& result) override;

private:
    BatchFileList* list;
};
