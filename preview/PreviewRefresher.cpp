#include "PreviewRefresher.h"

#include "InteractivePreview.h"
#include "image/RowParallel.h"
#include "processing/Pipeline.h"
#include "processing/ProcessRequest.h"
#include "processing/Stage.h"
#include "processing/ViewMapping.h"
#include "ui/TwProgressDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <new>

namespace {

int Earliest(int a, int b) {
    return a == 0 ? b : (b == 0 ? a : std::min(a, b));
}

} // namespace

PreviewRefresher::PreviewRefresher(QObject* parent) : QObject(parent) {
    dialog = new TwProgressDlg(nullptr);
    dialogDelay.setSingleShot(true);
    dialogDelay.setInterval(kDialogDelayMs);
    connect(&dialogDelay, &QTimer::timeout, this, &PreviewRefresher::ShowDialogIfStillRunning);
    sinceLatest.start();
    worker = std::thread([this] { WorkerLoop(); });
}

PreviewRefresher::~PreviewRefresher() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        cancel.store(true);
        abandon.store(true);
    }
    wake.notify_all();
    worker.join();
    qApp->removeEventFilter(this);
    delete dialog;
}

void PreviewRefresher::Request(InteractivePreview* view, StageIndex stage,
                               const ProcessingSettings& settings, const ViewState& state) {
    if (!IsOperation(stage)) {
        return;
    }
    const int order = int(stage);
    auto job = std::make_unique<Job>();
    job->generation = ++latest;
    job->startOrder = order;
    job->settings = settings;
    job->state = state;
    job->view = view;
    sinceLatest.restart();
    {
        std::lock_guard lock(mutex);
        // A refresh not yet started that this one replaces may start earlier in the chain.
        if (pending != nullptr) {
            job->startOrder = std::min(job->startOrder, pending->startOrder);
        }
        pending = std::move(job);
        cancel.store(true);
    }
    wake.notify_all();
    emit RefreshStarted(latest);
    dialogDelay.start();
}

void PreviewRefresher::Cancel() {
    {
        std::lock_guard lock(mutex);
        if (pending != nullptr) {
            // Its change is in the settings but not in the stage images: whoever comes next
            // recomputes from its stage.
            undoneOrder = Earliest(undoneOrder, pending->startOrder);
            pending.reset();
        }
        cancel.store(true);
        abandon.store(true);
    }
    dialogDelay.stop();
}

void PreviewRefresher::CancelAndWait() {
    Cancel();
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return !running && pending == nullptr; });
    lock.unlock();
    HideDialog();
}

void PreviewRefresher::MarkCacheComplete() {
    std::lock_guard lock(mutex);
    undoneOrder = 0;
}

bool PreviewRefresher::Busy() const {
    std::lock_guard lock(mutex);
    return running || pending != nullptr;
}

void PreviewRefresher::WorkerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || pending != nullptr; });
        if (stopping) {
            return;
        }
        std::unique_ptr<Job> job = std::move(pending);
        job->startOrder = Earliest(job->startOrder, undoneOrder);
        undoneOrder = 0;
        running = true;
        cancel.store(false);
        abandon.store(false);
        lock.unlock();
        const Outcome outcome = RunJob(*job);
        lock.lock();
        running = false;
        idle.notify_all();
        // Told only now: the user-interface thread must see the worker idle when it hears of
        // the end, or it would keep the dialog up for a run that is over.
        QMetaObject::invokeMethod(
            this,
            [this, outcome] { OnRunEnded(outcome.generation, outcome.finished, outcome.result); },
            Qt::QueuedConnection);
    }
}

PreviewRefresher::Outcome PreviewRefresher::RunJob(Job& job) {
    const uint64_t generation = job.generation;

    // The screen's pixels first: for a change typed into the form this is all the user
    // waits for. They cost a screen's worth of work whatever the image, so a newer value
    // lets them finish (the user sees each value); only Esc or a run that needs the images
    // stops them.
    const ViewState state = job.state;
    const auto placement = [&state](int width, int height) {
        ViewMapping::Params p{width,      height,        state.clientWidth, state.clientHeight,
                              state.zoom, state.scrollX, state.scrollY};
        if (state.fitToView) {
            p.zoom = ViewMapping::FitFactor(width, height, state.clientWidth, state.clientHeight);
        }
        // The scroll bars keep their position within the new range.
        const int totalWidth = std::max(0, ViewMapping::Truncate(width * p.zoom));
        const int totalHeight = std::max(0, ViewMapping::Truncate(height * p.zoom));
        p.scrollX = std::clamp(p.scrollX, 0, std::max(0, totalWidth - state.clientWidth));
        p.scrollY = std::clamp(p.scrollY, 0, std::max(0, totalHeight - state.clientHeight));
        return ViewMapping::OnDevicePixels(p, state.devicePixelRatio);
    };
    std::shared_ptr<const PreviewSampler::Sample> sample;
    try {
        sample = PreviewSampler::Compute(*job.view, job.startOrder, job.settings, placement,
                                         CancelToken(&abandon));
    } catch (const std::bad_alloc&) {
        // A sample is a convenience: without memory for it the full run still follows,
        // and reports its own failure.
        sample = nullptr;
    }
    if (sample != nullptr && !abandon.load()) {
        // Shown even when a newer value has come meanwhile: it is newer than what is up.
        QMetaObject::invokeMethod(
            this, [this, generation, sample] { emit SampleReady(generation, sample); },
            Qt::QueuedConnection);
    }
    if (cancel.load()) {
        // Superseded or abandoned before the stage images were touched; this change is not
        // in them either.
        {
            std::lock_guard lock(mutex);
            undoneOrder = Earliest(undoneOrder, job.startOrder);
        }
        return Outcome{generation, false, {}};
    }

    ProcessRequest request;
    request.requestMode = kRequestPreview;
    request.stage = StageIndex(job.startOrder);
    request.filePath = "";
    request.progressSpan = 100.0f;
    request.progressBase = 0.0f;
    request.childView = job.view;
    request.progressDlg = dialog;
    request.settings = job.settings;
    PipelineControl control;
    control.cancel = CancelToken(&cancel);
    control.holdLockForRun = false;
    // No failure report: a failure comes back in the result, and the user-interface thread
    // decides whether it is still worth telling.
    RunResult result = RunPipeline(request, job.view, &control);
    if (control.cancelled) {
        // Half-done from its stage on, and its change not in the cache.
        std::lock_guard lock(mutex);
        undoneOrder = Earliest(undoneOrder, job.startOrder);
    }
    return Outcome{generation, !control.cancelled, std::move(result)};
}

void PreviewRefresher::OnRunEnded(uint64_t generation, bool finished, const RunResult& result) {
    if (!Busy()) {
        HideDialog();
    }
    if (!finished) {
        if (!Busy()) {
            emit RefreshAbandoned(generation);
        }
        return;
    }
    emit RefreshFinished(generation);
    if (result.status == RunResult::Status::Failed && !result.message.empty()) {
        ShowFailureIfStanding(generation, result);
    } else if (result.Ok() && generation == latest) {
        emit RefreshSucceeded(generation);
    }
}

void PreviewRefresher::ShowFailureIfStanding(uint64_t generation, const RunResult& failure) {
    if (generation != latest) {
        return; // the user has typed past this value
    }
    const qint64 left = kStandingMs - sinceLatest.elapsed();
    if (left > 0) {
        QTimer::singleShot(int(left), this, [this, generation, failure] {
            ShowFailureIfStanding(generation, failure);
        });
        return;
    }
    emit FailureStands(failure);
}

void PreviewRefresher::ShowDialogIfStillRunning() {
    if (!Busy() || dialog->isVisible()) {
        return;
    }
    dialog->ShowWithoutBlocking();
    // Esc reaches the refresh wherever the focus is: the dialog does not take it.
    qApp->installEventFilter(this);
}

void PreviewRefresher::HideDialog() {
    dialogDelay.stop();
    qApp->removeEventFilter(this);
    if (dialog->isVisible()) {
        dialog->EndWithoutBlocking();
    }
}

bool PreviewRefresher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && dialog->isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
