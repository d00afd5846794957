#include "BatchRunner.h"

#include "BatchEngine.h"
#include "BatchFileList.h"
#include "BatchObserver.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "UserMessages.h"
#include "settings/ProcessingSettings.h"

#include <vector>

namespace {

void RunBatchTaken(const ProcessRequest& request, BatchFileList* list, bool selectedOnly,
                   BatchObserver* observer, BatchResult* counts);

// Counts the outcomes on their way to the batch's observer.
class CountingObserver : public BatchObserver {
public:
    CountingObserver(BatchObserver* to, BatchResult* counts) : to(to), counts(counts) {}
    void FileDone(int listItem, const RunResult& result) override {
        to->FileDone(listItem, result);
        ++(result ? counts->succeeded : counts->failed);
        counts->trashed += result.originalTrashed ? 1 : 0;
        counts->otherTrashed += result.otherTrashed ? 1 : 0;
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
        RunBatchTaken(request, list, selectedOnly, &counting, &counts);
    } catch (const std::exception&) {
        // No memory to prepare the batch (or to mark a file): what is left is not done, as
        // after a stop.
    }
    return counts;
}

std::vector<int> ItemsTaken(BatchFileList* list, bool selectedOnly) {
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
    return items;
}

void RunBatchTaken(const ProcessRequest& request, BatchFileList* list, bool selectedOnly,
                   BatchObserver* observer, BatchResult* counts) {
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;

    progress->SetProgress(B);
    const std::vector<int> items = ItemsTaken(list, selectedOnly);
    std::vector<BatchItem> taken;
    taken.reserve(items.size());
    bool allPathsKnown = true;
    std::vector<std::string> sources;
    std::vector<std::string> roots;
    for (const int item : items) {
        BatchItem entry;
        entry.listItem = item;
        try {
            entry.filePath = list->ItemText(item, BatchFileList::kPathColumn);
            sources.push_back(entry.filePath);
            roots.push_back(list->ItemRoot(item));
        } catch (const std::exception&) {
            // No memory for the path now: the file reads it at its turn.
            allPathsKnown = false;
        }
        taken.push_back(std::move(entry));
    }
    // The fate of every file is settled for the whole run before the first is touched: no
    // two results meet in one file, no result replaces a file still to be read or a file
    // that is not its own, and a run that would replace its originals in the export folder
    // does not start. (Only when memory ran out even for the list's paths is each file
    // planned on its own at its turn.)
    if (allPathsKnown) {
        RunPlan plan = PlanRun(sources, roots, request.configView->settings);
        if (plan.Refused()) {
            counts->refusal = plan.refusal;
            ReportFailure(request, RunResult::Failed({}, plan.refusal));
            return;
        }
        for (size_t k = 0; k < taken.size(); ++k) {
            PlannedFile& file = plan.files[k];
            if (file.Refused()) {
                taken[k].refusal = FormatUserMessage(
                    QUILLMAR_TEXT_NOOP("UserMessages", "Export file error : %1"), file.target);
                taken[k].refusalReason = file.refusal;
            }
            taken[k].plan = std::move(file);
            taken[k].planned = true;
        }
    }
    counts->taken = int(items.size());
    for (const int item : items) {
        list->SetItemText(item, BatchFileList::kStatusColumn, "Ready");
    }
    list->RepaintNow();
    progress->SetProgress(B + 0.05 * S);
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

RunPlan PlanListBatch(BatchFileList* list, bool selectedOnly, const ProcessingSettings& settings) {
    std::vector<std::string> sources;
    std::vector<std::string> roots;
    for (const int item : ItemsTaken(list, selectedOnly)) {
        sources.push_back(list->ItemText(item, BatchFileList::kPathColumn));
        roots.push_back(list->ItemRoot(item));
    }
    return PlanRun(sources, roots, settings);
}
