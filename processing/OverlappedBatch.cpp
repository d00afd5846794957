#include "OverlappedBatch.h"

#include "BatchObserver.h"
#include "Export.h"
#include "ImageLock.h"
#include "LosslessPreview.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProgressState.h"
#include "ReducedLoad.h"
#include "StageCache.h"
#include "image/ImageCodec.h"
#include "image/MemoryBudget.h"
#include "settings/ProcessingSettings.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace BatchEngine::Overlapped {

namespace {

// Decoding a JPEG is one long sequential task that takes most of a file's time in a batch
// that turns or resizes it: with one reader, the other core waits for it between the short
// processing and writing steps. Two readers decode two files side by side, as far as the
// cap and the memory budget let files be under way.
constexpr int kReaders = 2;

// The stage images of a file under way: no window shows them.
class PrivateView : public PreviewView {
public:
    PrivateView() { showOriginal = false; }
    void FitAndRepaint() override {}
};

// The plan of one item: the run's, or, when memory ran out for that, one of its own.
PlannedFile PlanFor(const ProcessRequest& request, const BatchItem& item) {
    if (item.planned) {
        return item.plan;
    }
    return PlanRun({item.filePath}, {}, request.settings).files.front();
}

class Engine;

// One file under way. Its reports and failures are recorded (it is the progress state and
// the failure report of its own work) and passed on at its turn.
//
// Threading: the fields below `mutex-guarded` are guarded by the engine's mutex; the rest
// belong to the stage thread that works on the file, handed on from stage to stage under
// that mutex.
struct Job : ProgressState {
    enum Step { Reading, Read, Processed, Done };

    Job(Engine* engine, size_t index) : engine(engine), index(index) {}
    void SetProgress(double percent) override;
    void SetProgressText(const std::string& text) override;
    void ReportFailure(const RunResult& failure);

    Engine* const engine;
    const size_t index;
    ProcessRequest request;
    PlannedFile plan;
    PrivateView view;
    TwDIB decoded;
    PhotoMetadata decodedMetadata;
    FailureReason decodeFailure;
    LoadReduction reduction;
    bool decodedOk = false;
    bool skipRead = false; // refused, or no encoder: nothing to decode
    std::atomic<uint64_t> heldBytes{0};

    // mutex-guarded
    Step step = Reading;
    RunResult result = RunResult::Failed();
    bool pipelineRan = false; // the file's stage images replace the view's at its turn
    bool admitted = false;    // its turn has come: its result may replace the target
    // A list: the coordinator holds on to an event while it shows it, outside the lock,
    // and hands the list on without allocating.
    std::list<Event> events;
};

// Runs the items from `first` on, overlapped, until they are all done, the user stops, or
// the batch must go on one file at a time (see WindowEnd).
class Engine {
public:
    Engine(const ProcessRequest& perFile, PreviewView* view, BatchObserver* observer,
           const std::vector<BatchItem>& items, const std::vector<float>& bases, int cap,
           std::atomic<int>* peak)
        : perFile(perFile), view(view), observer(observer), items(items), bases(bases), cap(cap),
          peak(peak), pictureSeen(view->ShowsPictures()) {}

    WindowEnd Run(size_t first, WindowStop* stop);

    // A report that cannot be kept for want of memory is dropped rather than failing the
    // file's work (whose target may be in place already): a file that fails is done again
    // on its own with all its reports, and one that succeeds merely shows fewer figures.
    void Record(Job* job, Event::Kind kind, double percent, const std::string* text,
                const RunResult* failure = nullptr) noexcept {
        try {
            std::list<Event> one;
            one.push_back({kind, percent, text != nullptr ? *text : std::string(),
                           failure != nullptr ? *failure : RunResult()});
            std::lock_guard lock(mutex);
            job->events.splice(job->events.end(), one);
        } catch (const std::exception&) {
            // dropped, as said above
        }
        changed.notify_all();
    }

private:
    // Takes the next file to read while there is room for it; kReaders threads run this.
    void ReadLoop();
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
    BatchObserver* observer;
    const std::vector<BatchItem>& items;
    const std::vector<float>& bases;
    const int cap;
    std::atomic<int>* const peak;
    const bool pictureSeen; // the view's pictures are seen (PreviewView::ShowsPictures)

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Job>> jobs; // by item index; null before and after
    int inFlight = 0;
    size_t released = 0;   // items whose turn is over
    size_t nextToRead = 0; // the first item no reader has taken
    bool stopping = false;
    bool broken = false; // a stage thread could not go on (no memory for its bookkeeping)
    std::atomic<bool> abandon{false};
    std::atomic<uint64_t> viewBytes{0};
    uint64_t largestFile = 0; // the most one file has held, for the room of the next
};

void Job::SetProgress(double percent) {
    progressPercent.store(Limited(percent));
    engine->Record(this, Event::Percent, percent, nullptr);
}

void Job::SetProgressText(const std::string& text) {
    engine->Record(this, Event::Text, 0, &text);
}

void Job::ReportFailure(const RunResult& failure) {
    engine->Record(this, Event::Failure, 0, nullptr, &failure);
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
            // Until a file has been processed, nobody knows what a file takes: the first
            // file is read alone.
            if (largestFile == 0 && job->step == Job::Reading) {
                return false;
            }
            held += std::max(job->heldBytes.load(), largestFile);
        }
    }
    const uint64_t limit = MemoryBudget::Limit();
    return held <= limit && largestFile <= limit - held;
}

Job* Engine::WaitForJob(std::unique_lock<std::mutex>& lock, size_t index,
                        const std::function<bool(const Job&)>& ready, bool* gone) {
    changed.wait(
        lock, [&] { return stopping || index < released || (jobs[index] && ready(*jobs[index])); });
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

void Engine::ReadLoop() {
    for (;;) {
        Job* job = nullptr;
        size_t index = 0;
        {
            std::unique_lock lock(mutex);
            changed.wait(
                lock, [&] { return stopping || nextToRead >= items.size() || RoomForAnother(); });
            if (stopping || nextToRead >= items.size()) {
                return;
            }
            index = nextToRead++;
            auto made = std::make_unique<Job>(this, index);
            job = made.get();
            job->request = perFile;
            job->request.filePath = items[index].filePath;
            job->request.progressBase = bases[index];
            job->request.progressDlg = job;
            job->request.reportFailure = [job](const RunResult& failure) {
                job->ReportFailure(failure);
            };
            jobs[index] = std::move(made);
            ++inFlight;
            if (inFlight > peak->load()) {
                peak->store(inFlight);
            }
        }
        changed.notify_all();
        try {
            const BatchItem& item = items[index];
            job->plan = PlanFor(perFile, item);
            // Without an encoder the file is still read when its first bytes refuse it: the
            // load's reason is the one to give.
            job->skipRead =
                !item.refusal.empty() || item.filePath.empty() ||
                (!FindEncoderForPath(job->plan.writePath, nullptr) && IsPictureFile(item.filePath));
            if (!job->skipRead) {
                uint64_t others = 0;
                {
                    std::lock_guard lock(mutex);
                    others = HeldByOthers(job);
                }
                const MemoryBudget::HeldScope held(others);
                // A lossless file's result is made from the file itself: only what is seen of
                // it is decoded, and nothing where no one looks.
                const bool lossless = job->plan.route == FileRoute::Lossless;
                job->reduction = lossless ? LosslessPreview::Reduction()
                                          : ReducedLoad::For(job->request.settings);
                if (!lossless || pictureSeen) {
                    job->decodedOk =
                        LoadImageFile(item.filePath, &job->decoded, &job->decodedMetadata,
                                      &job->decodeFailure, &job->reduction);
                }
                job->heldBytes.store(job->decoded.BlockSize());
            }
        } catch (const std::exception&) {
            job->decodedOk = false; // out of memory: the file fails, and is done again alone
            job->decodeFailure = FailureReason::Of(FileFailure::OutOfMemory);
        }
        {
            std::lock_guard lock(mutex);
            job->step = Job::Read;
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
            if (gone) {
                continue; // cannot happen: a file ends only after it was processed
            }
            if (job == nullptr) {
                return;
            }
            others = HeldByOthers(job);
        }
        RunResult result =
            items[index].refusal.empty() ? RunResult::Failed() : RefusedResult(items[index]);
        bool ran = false;
        if (items[index].refusal.empty() && !items[index].filePath.empty()) {
            const MemoryBudget::HeldScope held(others);
            result = ExportSteps::Start(job->request, job->plan);
            if (result) {
                PipelineControl control;
                control.cancel = CancelToken(&abandon);
                control.holdLockForRun = false; // the images are the file's own
                control.resultOnly = true;
                control.pictureSeen = pictureSeen;
                control.preloaded = &job->decoded;
                control.preloadedMetadata = &job->decodedMetadata;
                control.preloadedOk = job->decodedOk;
                control.preloadedReason = job->decodeFailure;
                control.preloadedReduction = job->reduction;
                ran = true;
                result = ExportSteps::Process(job->request, &job->view, &control, job->plan);
            }
            job->decoded.Free();
            job->heldBytes.store(job->view.HeldBytes());
        }
        {
            std::lock_guard lock(mutex);
            job->pipelineRan = ran;
            job->step = result ? Job::Processed : Job::Done;
            job->result = std::move(result);
            // Writing needs the image once more for the encoded file.
            largestFile =
                std::max(largestFile, job->heldBytes.load() + job->view.displayImage.BlockSize());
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
        RunResult result;
        {
            const MemoryBudget::HeldScope held(others);
            result = ExportSteps::Write(job->request, &job->view, job->plan, false);
        }
        {
            std::lock_guard lock(mutex);
            job->result = std::move(result);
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
    shown.SwapImages(made);
    shown.currentFile.swap(made.currentFile);
    std::swap(shown.metadata, made.metadata);
    std::swap(shown.turnedAndCutSkipped, made.turnedAndCutSkipped);
    std::swap(shown.originalReduced, made.originalReduced);
    std::swap(shown.resultFromSource, made.resultFromSource);
    viewBytes.store(shown.HeldBytes());
}

WindowEnd Engine::Run(size_t first, WindowStop* stop) {
    jobs.resize(items.size());
    {
        std::lock_guard lock(imageLock);
        viewBytes.store(view->HeldBytes());
    }
    released = first;
    nextToRead = first;
    stop->index = first;
    std::thread readers[kReaders];
    std::thread processor;
    std::thread writer;
    auto joinAll = [&] {
        for (std::thread& reader : readers) {
            if (reader.joinable()) {
                reader.join();
            }
        }
        if (processor.joinable()) {
            processor.join();
        }
        if (writer.joinable()) {
            writer.join();
        }
    };
    try {
        for (std::thread& reader : readers) {
            reader = std::thread([&] { Guard([&] { ReadLoop(); }); });
        }
        processor = std::thread([&] { Guard([&] { ProcessLoop(first); }); });
        writer = std::thread([&] { Guard([&] { WriteLoop(first); }); });
    } catch (const std::exception&) {
        StopAll();
        joinAll();
        jobs.clear();
        return WindowEnd::Broken;
    }
    // Ends the threads; the file whose turn it is hands its reports to `stop`.
    auto finish = [&](WindowEnd end) {
        StopAll();
        joinAll();
        if (stop->index < jobs.size() && jobs[stop->index]) {
            Job& job = *jobs[stop->index];
            stop->shown.splice(stop->shown.end(), job.events);
            // Broken off while its writing went on: once written, the file is done and
            // must not be done again (which could fail and call a written file "Error").
            if (end == WindowEnd::Broken && job.step == Job::Done && job.result) {
                stop->result = std::move(job.result);
                end = WindowEnd::BrokenAfterDone;
            }
        }
        jobs.clear();
        return end;
    };

    ProgressState* progress = perFile.progressDlg;
    bool jobDone = false;
    try {
        for (size_t index = first; index < items.size(); ++index) {
            stop->index = index;
            stop->shownCount = 0;
            jobDone = false;
            if (progress->cancelRequested.load()) {
                return finish(WindowEnd::Stopped);
            }
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return broken || bool(jobs[index]); });
            if (broken) {
                lock.unlock();
                return finish(WindowEnd::Broken);
            }
            Job* job = jobs[index].get();
            job->admitted = true;
            lock.unlock();
            changed.notify_all();

            // Pass the file's reports on as they come, but a failure only once the file is
            // done: it may not count (the file is then done again on its own), and the view
            // shows what the file's pipeline left before the failure is told, as one file at
            // a time does.
            std::list<Event>::iterator next;
            bool inView = false;
            for (;;) {
                lock.lock();
                auto pending = [&] {
                    return stop->shownCount < job->events.size() &&
                           (job->step == Job::Done ||
                            (stop->shownCount == 0 ? job->events.begin() : std::next(next))->kind !=
                                Event::Failure);
                };
                changed.wait(lock, [&] { return pending() || job->step == Job::Done || broken; });
                if (job->step != Job::Done && !pending()) {
                    lock.unlock();
                    return finish(WindowEnd::Broken);
                }
                if (job->step == Job::Done && !jobDone) {
                    stop->result = job->result;
                    jobDone = true;
                    // A failure counts only when the file was done on its own (see the
                    // header); a refusal is no work that could have failed.
                    if (!job->result && items[index].refusal.empty()) {
                        lock.unlock();
                        jobDone = false;
                        return finish(WindowEnd::RepeatAlone);
                    }
                }
                const bool show = pending();
                if (show) {
                    next = stop->shownCount == 0 ? job->events.begin() : std::next(next);
                }
                const bool showInView = jobDone && job->pipelineRan && !inView;
                lock.unlock();
                if (showInView) {
                    ShowInView(job);
                    inView = true;
                }
                if (!show) {
                    break; // done, and every report passed on
                }
                switch (next->kind) {
                case Event::Percent:
                    progress->SetProgress(next->percent);
                    break;
                case Event::Text:
                    progress->SetProgressText(next->text);
                    break;
                case Event::Failure:
                    ::ReportFailure(perFile, next->failure);
                    break;
                }
                ++stop->shownCount;
            }
            if (!items[index].refusal.empty()) {
                progress->SetProgress(bases[index]);
                ::ReportFailure(perFile, RefusedResult(items[index]));
                progress->SetProgress(double(bases[index]) + perFile.progressSpan);
            }
            try {
                observer->FileDone(items[index].fileIndex, job->result);
                view->FitAndRepaint();
            } catch (const std::exception&) {
                // No memory to mark the file: what is left is not done, as after a stop.
                return finish(WindowEnd::Stopped);
            }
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
        return finish(jobDone ? WindowEnd::BrokenAfterDone : WindowEnd::Broken);
    }
    return finish(WindowEnd::Finished);
}

} // namespace

WindowEnd Run(const ProcessRequest& perFile, PreviewView* view, BatchObserver* observer,
              const std::vector<BatchItem>& items, const std::vector<float>& bases, int cap,
              size_t first, WindowStop* stop, std::atomic<int>* peak) {
    Engine engine(perFile, view, observer, items, bases, cap, peak);
    return engine.Run(first, stop);
}

} // namespace BatchEngine::Overlapped
