#include "BatchEngine.h"

#include "BatchObserver.h"
#include "Export.h"
#include "ImageLock.h"
#include "OverlappedBatch.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "image/LargeBlock.h"

#include <atomic>
#include <list>
#include <vector>

namespace BatchEngine {

namespace {

using Overlapped::Event;
using Overlapped::WindowEnd;
using Overlapped::WindowStop;

std::atomic<int> filesInFlight{0};
std::atomic<int> peakFilesInFlight{0};
std::atomic<int> filesDoneOverlapped{0};

std::string PathOf(const ProcessRequest& request, const BatchItem& item) {
    return item.filePath.empty() ? request.files.at(size_t(item.fileIndex)).path : item.filePath;
}

// The one-file-at-a-time batch's step for one item: the file's work on the view itself.
RunResult RunOneOnView(const ProcessRequest& perFile, PreviewView* view, const BatchItem& item) {
    if (!item.refusal.empty()) {
        ProgressState* progress = perFile.progressDlg;
        progress->SetProgress(perFile.progressBase);
        RunResult refused = RefusedResult(item);
        ReportFailure(perFile, refused);
        progress->SetProgress(double(perFile.progressBase) + perFile.progressSpan);
        return refused;
    }
    if (!item.planned) {
        return ProcessAndExport(perFile, view);
    }
    return ExportSteps::All(perFile, view, item.plan);
}

// Passes reports on to the batch's progress, except the first ones that were passed on
// already for the same file by an attempt that is now being repeated.
class SkippingProgress : public ProgressState {
public:
    SkippingProgress(ProgressState* target, const std::list<Event>* shown, size_t count)
        : target(target), next(shown->begin()), left(count) {}
    void SetProgress(double percent) override {
        if (!Skip(Event::Percent, percent, nullptr)) {
            target->SetProgress(percent);
        }
        progressPercent.store(target->progressPercent.load());
    }
    void SetProgressText(const std::string& text) override {
        if (!Skip(Event::Text, 0, &text)) {
            target->SetProgressText(text);
        }
    }

private:
    bool Skip(Event::Kind kind, double percent, const std::string* text) {
        if (left > 0 && next->kind == kind && next->percent == percent &&
            (text == nullptr || next->text == *text)) {
            ++next;
            --left;
            return true;
        }
        left = 0; // from the first difference on, everything is new
        return false;
    }
    ProgressState* target;
    std::list<Event>::const_iterator next;
    size_t left;
};

} // namespace

void SetFilesInFlight(int files) {
    filesInFlight.store(files);
}

int LastPeakFilesInFlight() {
    return peakFilesInFlight.load();
}

int LastFilesDoneOverlapped() {
    return filesDoneOverlapped.load();
}

int FilesInFlight() {
    const int files = filesInFlight.load();
    return files <= 0 || files > kMostFilesInFlight ? kMostFilesInFlight : files;
}

RunResult RefusedResult(const BatchItem& item) {
    RunResult result = RunResult::Failed(RunResult::kExportStep, item.refusal);
    result.reason = item.refusalReason;
    return result;
}

void RunBatchItems(const ProcessRequest& request, BatchObserver* observer,
                   const std::vector<BatchItem>& items) {
    // Every file asks for blocks of the sizes the one before gave back.
    const LargeBlock::ReuseScope reuse;
    ProgressState* progress = request.progressDlg;
    PreviewView* view = request.childView;
    const double S = request.progressSpan;
    const double B = request.progressBase;
    const size_t n = items.size();

    ProcessRequest perFile = PartOf(request);
    perFile.progressBase = float(B);
    perFile.progressSpan = n > 0 ? float(0.95 * S / double(n)) : 0.0f;
    {
        // The preview shows processed images from now on.
        std::lock_guard lock(imageLock);
        view->showOriginal = false;
    }
    // Each file's slice starts where the one before ended: every file ends by reporting
    // the end of its slice, so the starts are known before the files are done.
    std::vector<float> bases;
    int cap = FilesInFlight();
    peakFilesInFlight.store(n > 0 ? 1 : 0);
    filesDoneOverlapped.store(0);
    try {
        bases.resize(n);
    } catch (const std::exception&) {
        cap = 1; // one file at a time needs no more than it has
    }
    for (size_t index = 0; index < bases.size(); ++index) {
        bases[index] =
            index == 0 ? progress->progressPercent.load()
                       : ProgressState::Limited(double(bases[index - 1]) + perFile.progressSpan);
    }

    size_t next = 0;
    while (next < n) {
        if (cap > 1 && n - next > 1) {
            WindowStop stop;
            WindowEnd end = WindowEnd::Broken;
            stop.index = next;
            try {
                end = Overlapped::Run(perFile, view, observer, items, bases, cap, next, &stop,
                                      &peakFilesInFlight);
            } catch (const std::exception&) {
                end = WindowEnd::Broken; // not even the engine could be made
            }
            filesDoneOverlapped += int((end == WindowEnd::Finished ? n : stop.index) - next) +
                                   (end == WindowEnd::BrokenAfterDone ? 1 : 0);
            if (end == WindowEnd::Finished || end == WindowEnd::Stopped) {
                return;
            }
            const size_t at = stop.index;
            RunResult done = stop.result;
            if (end != WindowEnd::BrokenAfterDone) {
                if (end == WindowEnd::Broken) {
                    cap = 1;
                    if (stop.shownCount == 0) {
                        next = at; // nothing of it shown yet: its turn comes again
                        continue;
                    }
                }
                // The file failed while other files were under way (or the overlapped run
                // broke off in its middle): it is done again with nothing else under way;
                // when that succeeds, fewer files go together from now on. The reports
                // already shown for it are not shown twice.
                done = RunResult::Failed();
                try {
                    SkippingProgress skipping(progress, &stop.shown, stop.shownCount);
                    ProcessRequest one = perFile;
                    one.filePath = PathOf(request, items[at]);
                    one.progressBase = bases[at];
                    one.progressDlg = &skipping;
                    done = RunOneOnView(one, view, items[at]);
                } catch (const std::exception&) {
                    done = RunResult::Failed();
                }
                if (done && cap > 1) {
                    --cap;
                }
            } else {
                cap = 1;
            }
            try {
                observer->FileDone(items[at].fileIndex, done);
                view->FitAndRepaint();
            } catch (const std::exception&) {
                return; // no memory to mark the file: what is left is not done
            }
            next = at + 1;
            continue;
        }
        // One file after the other.
        if (progress->cancelRequested.load()) {
            return;
        }
        // A file that cannot even be started for want of memory is that file's "Error";
        // the batch goes on with the next.
        RunResult done = RunResult::Failed();
        try {
            ProcessRequest one = perFile;
            one.filePath = PathOf(request, items[next]);
            one.progressBase = progress->progressPercent.load();
            done = RunOneOnView(one, view, items[next]);
        } catch (const std::exception&) {
            done = RunResult::Failed();
        }
        observer->FileDone(items[next].fileIndex, done);
        view->FitAndRepaint();
        ++next;
    }
}

} // namespace BatchEngine
