/*
 * Writes each file's outcome, OK or Error, into the list's Status column.
 */
#include "BatchObserver.h"

#include "BatchFileList.h"

void ListStatusObserver::FileDone(int listItem, const RunResult& result) {
    list->SetItemText(listItem, BatchFileList::kStatusColumn, result ? "OK" : "Error");
}
