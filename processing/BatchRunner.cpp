#include "BatchRunner.h"

#include "BatchEngine.h"
#include "BatchObserver.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "UserMessages.h"
#include "settings/ProcessingSettings.h"

#include <vector>

namespace {

// Counts the outcomes on their way to the batch's observer (when there is one).
class CountingObserver : public BatchObserver {
public:
    CountingObserver(BatchObserver* to, BatchResult* counts) : to(to), counts(counts) {}
    void FilesTaken(int count) override {
        counts->taken = count;
        if (to != nullptr) {
            to->FilesTaken(count);
        }
    }
    void FileDone(int file, const RunResult& result) override {
        if (to != nullptr) {
            to->FileDone(file, result);
        }
        ++(result ? counts->succeeded : counts->failed);
        counts->trashed += result.originalTrashed ? 1 : 0;
        counts->otherTrashed += result.otherTrashed ? 1 : 0;
    }

private:
    BatchObserver* to;
    BatchResult* counts;
};

void RunBatchTaken(const ProcessRequest& request, BatchObserver* observer, BatchResult* counts) {
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;

    progress->SetProgress(B);
    const std::vector<BatchFile>& files = request.files;
    std::vector<BatchItem> taken;
    taken.reserve(files.size());
    bool allPathsKnown = true;
    std::vector<std::string> sources;
    std::vector<std::string> roots;
    for (size_t k = 0; k < files.size(); ++k) {
        BatchItem entry;
        entry.fileIndex = int(k);
        try {
            entry.filePath = files[k].path;
            sources.push_back(entry.filePath);
            roots.push_back(files[k].root);
        } catch (const std::exception&) {
            // No memory for the path now: the file takes it from the request at its turn.
            allPathsKnown = false;
        }
        taken.push_back(std::move(entry));
    }
    // The fate of every file is settled for the whole run before the first is touched: no
    // two results meet in one file, no result replaces a file still to be read or a file
    // that is not its own, and a run that would replace its originals in the export folder
    // does not start. (Only when memory ran out even for the paths is each file planned on
    // its own at its turn.)
    if (allPathsKnown) {
        RunPlan plan = PlanRun(sources, roots, request.settings);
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
    observer->FilesTaken(int(files.size()));
    progress->SetProgress(B + 0.05 * S);
    BatchEngine::RunBatchItems(request, observer, taken);
}

} // namespace

BatchResult RunBatch(const ProcessRequest& request, BatchObserver* observer) {
    BatchResult counts;
    CountingObserver counting(observer, &counts);
    try {
        RunBatchTaken(request, &counting, &counts);
    } catch (const std::exception&) {
        // No memory to prepare the batch (or to tell a file's outcome): what is left is not
        // done, as after a stop.
    }
    return counts;
}

RunPlan PlanBatch(const std::vector<BatchFile>& files, const ProcessingSettings& settings) {
    std::vector<std::string> sources;
    std::vector<std::string> roots;
    for (const BatchFile& file : files) {
        sources.push_back(file.path);
        roots.push_back(file.root);
    }
    return PlanRun(sources, roots, settings);
}
