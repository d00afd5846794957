#pragma once

#include "RunResult.h"

// Whoever watches a batch learns from it which files it took and each file's outcome: the
// files are the request's (ProcessRequest::files), known by their place there. Each file's
// outcome comes once, in that order, when its result is safely in place or the file has
// failed (its failure has been reported by then). The window's list and the command line's
// result records are two observers; the batch reads nothing back from either.
//
// Threading: called on the batch's worker thread, never while imageLock is held. A window
// implementation carries each call out on the user-interface thread and returns when it is
// done.
class BatchObserver {
public:
    virtual ~BatchObserver() = default;
    // The batch has planned its files and takes all `count` of them: told once, before the
    // first file is started and before the progress passes the first 5 %. A batch refused
    // as a whole takes none and does not tell this.
    virtual void FilesTaken(int count) { (void)count; }
    // The outcome of the request's file at `file`.
    virtual void FileDone(int file, const RunResult& result) = 0;
};
