#include "ListStatusObserver.h"

#include "TwFileListView.h"
#include "ui/UiThread.h"

#include <string>

void ListStatusObserver::FilesTaken(int count) {
    (void)count; // the rows say which
    RunOnUiThread(list, [this] {
        for (const int row : rows) {
            list->SetStatus(row, "Ready");
        }
        list->viewport()->repaint();
    });
}

void ListStatusObserver::FileDone(int file, const RunResult& result) {
    const std::string status = result ? "OK" : "Error";
    RunOnUiThread(list, [&] {
        if (file >= 0 && size_t(file) < rows.size()) {
            list->SetStatus(rows[size_t(file)], status);
            if (result) {
                // A result written over its source changed the file the row lists.
                list->RefreshFileSize(rows[size_t(file)]);
            }
        }
    });
}
