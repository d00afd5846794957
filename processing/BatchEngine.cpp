#include "BatchEngine.h"

#include "BatchFileList.h"
#include "Export.h"
#include "ImageCodec.h"
#include "ImageLock.h"
#include "MemoryBudget.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "UserMessages.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace BatchEngine {

namespace {

std::atomic<int> filesInFlight{0};

uint64_t HeldBytes(const StageCache& cache) {
    return cache.displayImage.BlockSize() + cache.originalImage.BlockSize() +
           cache.flippedImage.BlockSize() + cache.rotatedImage.BlockSize() +
           cache.cutImage.BlockSize() + cache.resizedImage.BlockSize();
}

// A report of a file, held until the file's turn.
struct Event {
    enum Kind { Percent, Text, Message } kind;
    double percent = 0;
    std::string text;
};

// The stage images of a file under way: no window shows them.
class PrivateView : public PreviewView {
public:
    PrivateView() { showOriginal = false; }
    void FitAndRepaint() override {}
};

// The output path and the per-file request of one item, as the serial batch builds them.
std::string OutputFor(const ProcessRequest& request, const BatchItem& item) {
    return item.outputPath.empty() ? ExportPathFor(request.configView->settings, item.filePath)
                                   : item.outputPath;
}

// The one-file-at-a-time batch's step for one item: the file's work on the view itself.
int RunOneOnView(const ProcessRequest& perFile, PreviewView* view, const BatchItem& item) {
    if (!item.refusal.empty()) {
        ProgressState* progress = perFile.progressDlg;
        progress->SetProgress(perFile.progressBase);
        ShowUserMessage(item.refusal);
        progress->SetProgress(double(perFile.progressBase) + perFile.progressSpan);
        return 0;
    }
    if (item.outputPath.empty()) {
        return ProcessAndExport(perFile, view);
    }
    PipelineControl control;
    return ExportSteps::Start(perFile, item.outputPath) &&
           ExportSteps::Process(perFile, view, &control, item.outputPath) &&
           ExportSteps::Write(perFile, view, item.outputPath, true);
}

// Passes reports on to the batch's progress, except the first ones that were passed on
// already for the same file by an attempt that is now being repeated.
class SkippingProgress : public ProgressState {
public:
    SkippingProgress(ProgressState* target, std::vector<Event> alreadyShown)
        : target(target), shown(std::move(alreadyShown)) {}
    void SetProgress(double percent) override {
        if (!Skip(Event::Percent, percent, {})) {
            target->SetProgress(percent);
        }
        progressPercent.store(target->progressPercent.load());
    }
    void SetProgressText(const std::string& text) override {
        if (!Skip(Event::Text, 0, text)) {
            target->SetProgressText(text);
        }
    }

private:
    bool Skip(Event::Kind kind, double percent, const std::string& text) {
        if (next < shown.size() && shown[next].kind == kind && shown[next].percent == percent &&
            shown[next].text == text) {
            ++next;
            return true;
        }
        next = shown.size(); // from the first difference on, everything is new
        return false;
    }
    ProgressState* target;
    std::vector<Event> shown;
    size_t next = 0;
};

class Engine;

// One file under way. Its reports and messages are recorded (it is the progress state and
// the message presenter of its own work) and passed on at its turn.
//
// Threading: the fields below `mutex-guarded` are guarded by the engine's mutex; the rest
// belong to the stage thread that works on the file, handed on from stage to stage under
// that mutex.
struct Job : ProgressState, MessagePresenter {
    enum Step { Reading, Read, Processed, Done };

    Job(Engine* engine, size_t index) : engine(engine), index(index) {}
    void SetProgress(double percent) override;
    void SetProgressText(const std::string& text) override;
    void ShowMessage(const std::string& text) override;

    Engine* const engine;
    const size_t index;
    ProcessRequest request;
    std::string output;
    PrivateView view;
    TwDIB decoded;
    bool decodedOk = false;
    bool skipRead = false; // refused, or no encoder: nothing to decode
    std::atomic<uint64_t> heldBytes{0};

    // mutex-guarded
    Step step = Reading;
    int result = 0;
    bool pipelineRan = false; // the file's stage images replace the view's at its turn
    bool memoryRefused = false;
    bool admitted = false; // its turn has come: its result may replace the target
    std::vector<Event> events;
};

// Broken: the overlapped run could not go on (no memory for a thread or its bookkeeping);
// the batch goes on one file at a time from the file in `*repeat`.
enum class WindowEnd { Finished, Stopped, RepeatAlone, Broken };

// Runs the items from `first` on, overlapped, until they are all done, the user stops, or
// a file must be done again on its own (its index in `*repeat`, with the reports already
// passed on for it in `*shownForRepeat`).
class Engine {
public:
    Engine(const ProcessRequest& perFile, PreviewView* view, BatchFileList* list,
           const std::vector<BatchItem>& items, const std::vector<float>& bases, int cap)
        : perFile(perFile), view(view), list(list), items(items), bases(bases), cap(cap) {}

    WindowEnd Run(size_t first, size_t* repeat, std::vector<Event>* shownForRepeat);

    void Record(Job* job, Event event) {
        {
            std::lock_guard lock(mutex);
            job->events.push_back(std::move(event));
        }
        changed.notify_all();
    }

private:
    void ReadLoop(size_t first);
    void ProcessLoop(size_t first);
    void WriteLoop(size_t first);
    void StopAll();
    // Waits until the job of `index` is ready for the caller's step. Null when the engine
    // stops; `*gone` is set when the job has ended and been released already.
    Job* WaitForJob(std::unique_lock<std::mutex>& lock, size_t index,
                    const std::function<bool(const Job&)>& ready, bool* gone);
    void Guard(const std::function<void()>& loop);
    // Images held by everything but `job`: the view's and the other files'. Under mutex.
    uint64_t HeldByOthers(const Job* job) const;
    bool RoomForAnother() const;
    void ShowInView(Job* job);

    const ProcessRequest& perFile;
    PreviewView* view;
    BatchFileList* list;
    const std::vector<BatchItem>& items;
    const std::vector<float>& bases;
    const int cap;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Job>> jobs; // by item index; null before and after
    int inFlight = 0;
    size_t released = 0; // items whose turn is over
    bool stopping = false;
    bool broken = false; // a stage thread could not go on (no memory for its bookkeeping)
    std::atomic<bool> abandon{false};
    std::atomic<uint64_t> viewBytes{0};
    uint64_t largestFile = 0; // the most one file has held, for the room of the next
};

void Job::SetProgress(double percent) {
    progressPercent.store(Limited(percent));
    engine->Record(this, {Event::Percent, percent, {}});
}

void Job::SetProgressText(const std::string& text) {
    engine->Record(this, {Event::Text, 0, text});
}

void Job::ShowMessage(const std::string& text) {
    engine->Record(this, {Event::Message, 0, text});
}

uint64_t Engine::HeldByOthers(const Job* job) const {
    uint64_t held = viewBytes.load();
    for (const auto& other : jobs) {
        if (other && other.get() != job) {
            held += other->heldBytes.load();
        }
    }
    return held;
}

bool Engine::RoomForAnother() const {
    if (inFlight == 0) {
        return true;
    }
    if (inFlight >= cap) {
        return false;
    }
    uint64_t held = viewBytes.load();
    for (const auto& job : jobs) {
        if (job) {
            held += std::max(job->heldBytes.load(), largestFile);
        }
    }
    const uint64_t limit = MemoryBudget::Limit();
    return held <= limit && largestFile <= limit - held;
}

Job* Engine::WaitForJob(std::unique_lock<std::mutex>& lock, size_t index,
                        const std::function<bool(const Job&)>& ready, bool* gone) {
    changed.wait(lock, [&] {
        return stopping || index < released || (jobs[index] && ready(*jobs[index]));
    });
    *gone = !stopping && index < released;
    return stopping || *gone ? nullptr : jobs[index].get();
}

// A stage thread that cannot go on stops the overlapped run; the batch then goes on one
// file at a time from the file whose turn it is.
void Engine::Guard(const std::function<void()>& loop) {
    try {
        loop();
    } catch (const std::exception&) {
        {
            std::lock_guard lock(mutex);
            broken = true;
        }
        StopAll();
    }
}

void Engine::ReadLoop(size_t first) {
    for (size_t index = first; index < items.size(); ++index) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stopping || RoomForAnother(); });
            if (stopping) {
                return;
            }
            auto made = std::make_unique<Job>(this, index);
            job = made.get();
            job->request = perFile;
            job->request.filePath = items[index].filePath;
            job->request.progressBase = bases[index];
            job->request.progressDlg = job;
            jobs[index] = std::move(made);
            ++inFlight;
        }
        changed.notify_all();
        bool refused = false;
        try {
            const BatchItem& item = items[index];
            job->output = OutputFor(perFile, item);
            job->skipRead = !item.refusal.empty() || !FindEncoderForPath(job->output, nullptr);
            if (!job->skipRead) {
                uint64_t others = 0;
                {
                    std::lock_guard lock(mutex);
                    others = HeldByOthers(job);
                }
                const MemoryBudget::HeldScope held(others);
                const uint64_t before = MemoryBudget::Refusals();
                job->decodedOk = LoadImageFile(item.filePath, &job->decoded);
                refused = MemoryBudget::Refusals() != before;
                job->heldBytes.store(job->decoded.BlockSize());
            }
        } catch (const std::exception&) {
            refused = true; // out of memory: the file is done again on its own
        }
        {
            std::lock_guard lock(mutex);
            job->step = Job::Read;
            job->memoryRefused = job->memoryRefused || refused;
        }
        changed.notify_all();
    }
}

void Engine::ProcessLoop(size_t first) {
    for (size_t index = first; index < items.size(); ++index) {
        Job* job = nullptr;
        uint64_t others = 0;
        {
            std::unique_lock lock(mutex);
            bool gone = false;
            job = WaitForJob(
                lock, index, [](const Job& j) { return j.step >= Job::Read; }, &gone);
            if (job == nullptr) {
                return;
            }
            others = HeldByOthers(job);
        }
        int result = 0;
        bool ran = false;
        bool refused = false;
        if (items[index].refusal.empty()) {
            const ScopedMessageRedirect redirect(job);
            const MemoryBudget::HeldScope held(others);
            const uint64_t before = MemoryBudget::Refusals();
            result = ExportSteps::Start(job->request, job->output);
            if (result) {
                PipelineControl control;
                control.cancel = &abandon;
                control.holdLockForRun = false; // the images are the file's own
                control.preloaded = &job->decoded;
                control.preloadedOk = job->decodedOk;
                ran = true;
                result = ExportSteps::Process(job->request, &job->view, &control, job->output);
            }
            refused = MemoryBudget::Refusals() != before;
            job->decoded.Free();
            job->heldBytes.store(HeldBytes(job->view));
        }
        {
            std::lock_guard lock(mutex);
            job->pipelineRan = ran;
            job->memoryRefused = job->memoryRefused || refused;
            job->result = result;
            job->step = result ? Job::Processed : Job::Done;
            // Writing needs the image once more for the encoded file.
            largestFile = std::max(largestFile, job->heldBytes.load() +
                                                    job->view.displayImage.BlockSize());
        }
        changed.notify_all();
    }
}

void Engine::WriteLoop(size_t first) {
    for (size_t index = first; index < items.size(); ++index) {
        Job* job = nullptr;
        uint64_t others = 0;
        {
            std::unique_lock lock(mutex);
            // A result is put in place only once its turn has come: a stop asked for
            // before then leaves its target untouched.
            bool gone = false;
            job = WaitForJob(
                lock, index,
                [](const Job& j) {
                    return j.step == Job::Done || (j.step == Job::Processed && j.admitted);
                },
                &gone);
            if (gone) {
                continue;
            }
            if (job == nullptr) {
                return;
            }
            if (job->step == Job::Done) {
                continue;
            }
            others = HeldByOthers(job);
        }
        int result = 0;
        bool refused = false;
        {
            const ScopedMessageRedirect redirect(job);
            const MemoryBudget::HeldScope held(others);
            const uint64_t before = MemoryBudget::Refusals();
            result = ExportSteps::Write(job->request, &job->view, job->output, false);
            refused = MemoryBudget::Refusals() != before;
        }
        {
            std::lock_guard lock(mutex);
            job->memoryRefused = job->memoryRefused || refused;
            job->result = result;
            job->step = Job::Done;
        }
        changed.notify_all();
    }
}

void Engine::StopAll() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    abandon.store(true);
    changed.notify_all();
}

// The file's stage images become the view's, as if its pipeline had run on the view; the
// view's old images go with the job.
void Engine::ShowInView(Job* job) {
    std::lock_guard lock(imageLock);
    StageCache& shown = *view;
    StageCache& made = job->view;
    shown.displayImage.Swap(made.displayImage);
    shown.originalImage.Swap(made.originalImage);
    shown.flippedImage.Swap(made.flippedImage);
    shown.rotatedImage.Swap(made.rotatedImage);
    shown.cutImage.Swap(made.cutImage);
    shown.resizedImage.Swap(made.resizedImage);
    shown.currentFile.swap(made.currentFile);
    viewBytes.store(HeldBytes(shown));
}

WindowEnd Engine::Run(size_t first, size_t* repeat, std::vector<Event>* shownForRepeat) {
    jobs.resize(items.size());
    {
        std::lock_guard lock(imageLock);
        viewBytes.store(HeldBytes(*view));
    }
    ProgressState* progress = perFile.progressDlg;
    released = first;
    std::thread reader([&] { Guard([&] { ReadLoop(first); }); });
    std::thread processor;
    std::thread writer;
    try {
        processor = std::thread([&] { Guard([&] { ProcessLoop(first); }); });
        writer = std::thread([&] { Guard([&] { WriteLoop(first); }); });
    } catch (const std::exception&) {
        StopAll();
        reader.join();
        if (processor.joinable()) {
            processor.join();
        }
        jobs.clear();
        *repeat = first;
        return WindowEnd::Broken;
    }
    auto finish = [&](WindowEnd end) {
        StopAll();
        reader.join();
        processor.join();
        writer.join();
        jobs.clear();
        return end;
    };

    size_t index = first;
    std::vector<Event> shown;
    try {
    for (; index < items.size(); ++index) {
        if (progress->cancelRequested.load()) {
            return finish(WindowEnd::Stopped);
        }
        shown.clear();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return broken || bool(jobs[index]); });
        if (broken) {
            lock.unlock();
            *repeat = index;
            return finish(WindowEnd::Broken);
        }
        Job* job = jobs[index].get();
        job->admitted = true;
        lock.unlock();
        changed.notify_all();

        // Pass the file's reports on as they come; a message only once the file is done,
        // so that the view shows what the file's pipeline left, as before a message of
        // the serial batch, and a failure for want of memory is not shown at all.
        bool done = false;
        while (!done) {
            std::vector<Event> batch;
            lock.lock();
            changed.wait(lock, [&] {
                const bool more = job->events.size() > shown.size() &&
                                  job->events[shown.size()].kind != Event::Message;
                return more || job->step == Job::Done || broken;
            });
            if (broken && job->step != Job::Done) {
                lock.unlock();
                *repeat = index;
                *shownForRepeat = std::move(shown);
                return finish(WindowEnd::Broken);
            }
            if (job->step == Job::Done) {
                done = true;
                if (job->result == 0 && job->memoryRefused && cap > 1) {
                    lock.unlock();
                    *repeat = index;
                    *shownForRepeat = std::move(shown);
                    return finish(WindowEnd::RepeatAlone);
                }
            }
            for (size_t n = shown.size(); n < job->events.size(); ++n) {
                if (!done && job->events[n].kind == Event::Message) {
                    break;
                }
                batch.push_back(job->events[n]);
            }
            const bool showInView = done && job->pipelineRan;
            lock.unlock();
            if (showInView) {
                ShowInView(job);
            }
            for (Event& event : batch) {
                switch (event.kind) {
                case Event::Percent:
                    progress->SetProgress(event.percent);
                    break;
                case Event::Text:
                    progress->SetProgressText(event.text);
                    break;
                case Event::Message:
                    ShowUserMessage(event.text);
                    break;
                }
                shown.push_back(std::move(event));
            }
        }
        if (!items[index].refusal.empty()) {
            progress->SetProgress(bases[index]);
            ShowUserMessage(items[index].refusal);
            progress->SetProgress(double(bases[index]) + perFile.progressSpan);
        }
        list->SetItemText(items[index].listItem, BatchFileList::kStatusColumn,
                          job->result ? "OK" : "Error");
        view->FitAndRepaint();
        {
            std::lock_guard guard(mutex);
            jobs[index].reset(); // frees the view's previous images, which it holds now
            --inFlight;
            released = index + 1;
        }
        changed.notify_all();
    }
    } catch (const std::exception&) {
        // No memory to go on here: the batch goes on one file at a time.
        *repeat = index;
        *shownForRepeat = std::move(shown);
        return finish(WindowEnd::Broken);
    }
    return finish(WindowEnd::Finished);
}

} // namespace

void SetFilesInFlight(int files) {
    filesInFlight.store(files);
}

int FilesInFlight() {
    const int files = filesInFlight.load();
    return files <= 0 || files > kMostFilesInFlight ? kMostFilesInFlight : files;
}

void RunBatchItems(const ProcessRequest& request, BatchFileList* list,
                   const std::vector<BatchItem>& items) {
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
    std::vector<float> bases(n);
    for (size_t index = 0; index < n; ++index) {
        bases[index] = index == 0 ? progress->progressPercent.load()
                                  : ProgressState::Limited(double(bases[index - 1]) +
                                                           perFile.progressSpan);
    }

    int cap = FilesInFlight();
    size_t next = 0;
    while (next < n) {
        if (cap > 1 && n - next > 1) {
            size_t repeat = next;
            std::vector<Event> shown;
            WindowEnd end = WindowEnd::Broken;
            try {
                Engine engine(perFile, view, list, items, bases, cap);
                end = engine.Run(next, &repeat, &shown);
            } catch (const std::exception&) {
                end = WindowEnd::Broken; // not even the engine could be made
            }
            if (end == WindowEnd::Finished || end == WindowEnd::Stopped) {
                return;
            }
            if (end == WindowEnd::Broken) {
                cap = 1;
                if (shown.empty()) {
                    next = repeat;
                    continue;
                }
            }
            // The file failed for want of memory that other files held: it is done again
            // with nothing else under way; when that succeeds, fewer files go together
            // from now on. The reports already shown for it are not shown twice.
            int done = 0;
            try {
                SkippingProgress skipping(progress, std::move(shown));
                ProcessRequest one = perFile;
                one.filePath = items[repeat].filePath;
                one.progressBase = bases[repeat];
                one.progressDlg = &skipping;
                done = RunOneOnView(one, view, items[repeat]);
            } catch (const std::exception&) {
                done = 0;
            }
            list->SetItemText(items[repeat].listItem, BatchFileList::kStatusColumn,
                              done ? "OK" : "Error");
            view->FitAndRepaint();
            next = repeat + 1;
            if (done && cap > 1) {
                --cap;
            }
            continue;
        }
        // One file after the other.
        if (progress->cancelRequested.load()) {
            return;
        }
        // A file that cannot even be started for want of memory is that file's "Error";
        // the batch goes on with the next.
        int done = 0;
        try {
            ProcessRequest one = perFile;
            one.filePath = items[next].filePath;
            one.progressBase = progress->progressPercent.load();
            done = RunOneOnView(one, view, items[next]);
        } catch (const std::exception&) {
            done = 0;
        }
        list->SetItemText(items[next].listItem, BatchFileList::kStatusColumn,
                          done ? "OK" : "Error");
        view->FitAndRepaint();
        ++next;
    }
}

} // namespace BatchEngine
