#include "BatchRunner.h"

#include "BatchEngine.h"
#include "BatchFileList.h"
#include "ProcessRequest.h"
#include "ProgressState.h"

#include <vector>

namespace {

int RunBatch(const ProcessRequest& request, BatchFileList* list, bool selectedOnly) try {
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;

    progress->SetProgress(B);
    std::vector<int> items;
    if (selectedOnly) {
        for (int item = list->NextSelectedItem(-1); item >= 0;
             item = list->NextSelectedItem(item)) {
            items.push_back(item);
        }
    } else {
        for (int item = 0, count = list->ItemCount(); item < count; ++item) {
            items.push_back(item);
        }
    }
    for (const int item : items) {
        list->SetItemText(item, BatchFileList::kStatusColumn, "Ready");
    }
    list->RepaintNow();
    progress->SetProgress(B + 0.05 * S);

    std::vector<BatchItem> taken;
    taken.reserve(items.size());
    for (const int item : items) {
        BatchItem entry;
        entry.listItem = item;
        try {
            entry.filePath = list->ItemText(item, BatchFileList::kPathColumn);
        } catch (const std::exception&) {
            // No memory for the path now: the file reads it at its turn.
        }
        taken.push_back(std::move(entry));
    }
    BatchEngine::RunBatchItems(request, list, taken);
    return 1;
} catch (const std::exception&) {
    // No memory to prepare the batch (or to mark a file): what is left is not done, as
    // after a stop.
    return 1;
}

} // namespace

int RunBatchSelected(const ProcessRequest& request, BatchFileList* list) {
    return RunBatch(request, list, true);
}

int RunBatchAll(const ProcessRequest& request, BatchFileList* list) {
    return RunBatch(request, list, false);
}
