#include "BatchRunner.h"

#include "BatchEngine.h"
#include "BatchFileList.h"
#include "BatchObserver.h"
#include "BatchTargets.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "UserMessages.h"
#include "settings/ProcessingSettings.h"

#include <vector>

namespace {

void RunBatchTaken(const ProcessRequest& request, BatchFileList* list, bool selectedOnly,
                   BatchObserver* observer, int* takenCount);

// Counts the outcomes on their way to the batch's observer.
class CountingObserver : public BatchObserver {
public:
    CountingObserver(BatchObserver* to, BatchResult* counts) : to(to), counts(counts) {}
    void FileDone(int listItem, const RunResult& result) override {
        to->FileDone(listItem, result);
        ++(result ? counts->succeeded : counts->failed);
        counts->trashed += result.originalTrashed ? 1 : 0;
    }

private:
    BatchObserver* to;
    BatchResult* counts;
};

BatchResult RunBatch(const ProcessRequest& request, BatchFileList* list, bool selectedOnly,
                     BatchObserver* observer) {
    ListStatusObserver listStatus(list);
    BatchResult counts;
    CountingObserver counting(observer != nullptr ? observer : &listStatus, &counts);
    try {
        RunBatchTaken(request, list, selectedOnly, &counting, &counts.taken);
    } catch (const std::exception&) {
        // No memory to prepare the batch (or to mark a file): what is left is not done, as
        // after a stop.
    }
    return counts;
}

void RunBatchTaken(const ProcessRequest& request, BatchFileList* list, bool selectedOnly,
                   BatchObserver* observer, int* takenCount) {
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
    *takenCount = int(items.size());
    for (const int item : items) {
        list->SetItemText(item, BatchFileList::kStatusColumn, "Ready");
    }
    list->RepaintNow();
    progress->SetProgress(B + 0.05 * S);

    std::vector<BatchItem> taken;
    taken.reserve(items.size());
    bool allPathsKnown = true;
    std::vector<std::string> roots;
    for (const int item : items) {
        BatchItem entry;
        entry.listItem = item;
        try {
            entry.filePath = list->ItemText(item, BatchFileList::kPathColumn);
            roots.push_back(list->ItemRoot(item));
        } catch (const std::exception&) {
            // No memory for the path now: the file reads it at its turn.
            allPathsKnown = false;
        }
        taken.push_back(std::move(entry));
    }
    // Where each file writes is settled for the whole run before the first is touched, so
    // that no two results meet in one file and no result replaces a file still to be read.
    // (Only when memory ran out even for the list's paths is this left to each file's turn.)
    if (allPathsKnown) {
        std::vector<std::string> sources;
        sources.reserve(taken.size());
        for (const BatchItem& entry : taken) {
            sources.push_back(entry.filePath);
        }
        const std::vector<BatchTarget> targets =
            PlanBatchTargets(sources, roots, request.configView->settings);
        for (size_t k = 0; k < taken.size(); ++k) {
            taken[k].outputPath = targets[k].outputPath;
            if (targets[k].refused) {
                taken[k].refusal =
                    FormatUserMessage(QUILLMAR_TEXT_NOOP("UserMessages", "Export file error : %1"),
                                      targets[k].outputPath);
                taken[k].refusalDetails = targets[k].reason.Text();
                taken[k].refusalReason = targets[k].reason;
            }
        }
    }
    BatchEngine::RunBatchItems(request, list, observer, taken);
}

} // namespace

BatchResult RunBatchSelected(const ProcessRequest& request, BatchFileList* list,
                             BatchObserver* observer) {
    return RunBatch(request, list, true, observer);
}

BatchResult RunBatchAll(const ProcessRequest& request, BatchFileList* list,
                        BatchObserver* observer) {
    return RunBatch(request, list, false, observer);
}
