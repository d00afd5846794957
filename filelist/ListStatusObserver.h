#pragma once

#include "processing/BatchObserver.h"

#include <vector>

class TwFileListView;

// The window's list as a batch's observer: "Ready" in the Status column of every file the
// batch takes and the list repainted at once, then "OK" or "Error" as each file is done,
// with the Size column of a done file read again (an overwrite changed it).
// The batch knows its files by their place in its request; `rows` are the list's rows they
// were taken from (TwFileListView::BatchFiles), in the same order.
//
// Threading: the batch calls it on its worker thread; each call is carried out on the
// user-interface thread and returns when it is done. The rows stay valid: nothing can add
// or remove a file while a batch runs, its window being disabled.
class ListStatusObserver : public BatchObserver {
public:
    ListStatusObserver(TwFileListView* list, std::vector<int> rows)
        : list(list), rows(std::move(rows)) {}
    void FilesTaken(int count) override;
    void FileDone(int file, const RunResult& result) override;

private:
    TwFileListView* list;
    const std::vector<int> rows;
};
