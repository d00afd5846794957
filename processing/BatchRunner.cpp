#include "BatchRunner.h"

#include "BatchFileList.h"
#include "BatchTargets.h"
#include "Export.h"
#include "ImageLock.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "StageCache.h"

#include <vector>

namespace {

int RunBatch(const ProcessRequest& request, BatchFileList* list, bool selectedOnly) try {
    const double S = request.progressSpan;
    const double B = request.progressBase;
    ProgressState* progress = request.progressDlg;
    PreviewView* view = request.childView;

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

    // Where each file writes is settled for the whole run before the first is touched.
    std::vector<std::string> sources;
    for (const int item : items) {
        sources.push_back(list->ItemText(item, BatchFileList::kPathColumn));
    }
    const std::vector<BatchTarget> targets =
        PlanBatchTargets(sources, request.configView->settings);

    const int n = int(items.size());
    ProcessRequest perFile = PartOf(request);
    perFile.progressBase = float(B);
    perFile.progressSpan = n > 0 ? float(0.95 * S / n) : 0.0f;

    {
        // The preview shows processed images from now on.
        std::lock_guard lock(imageLock);
        view->showOriginal = false;
    }
    for (size_t k = 0; k < items.size(); ++k) {
        const int item = items[k];
        if (progress->cancelRequested.load()) {
            break;
        }
        // A file that cannot even be started for want of memory is that file's "Error";
        // the batch goes on with the next.
        int done = 0;
        try {
            perFile.filePath = list->ItemText(item, BatchFileList::kPathColumn);
            perFile.progressBase = progress->progressPercent.load();
            done = targets[k].refused
                       ? RefuseExport(perFile, targets[k].outputPath, targets[k].reason)
                       : ProcessAndExport(perFile, view);
        } catch (const std::exception&) {
            done = 0;
        }
        list->SetItemText(item, BatchFileList::kStatusColumn, done ? "OK" : "Error");
        view->FitAndRepaint();
    }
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
