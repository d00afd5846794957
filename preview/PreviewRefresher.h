#pragma once

#include "processing/PreviewSampler.h"
#include "processing/ProgressState.h"
#include "processing/RunResult.h"
#include "processing/StageIndex.h"
#include "settings/ProcessingSettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class InteractivePreview;
class TwProgressDlg;

// Refreshes the live preview after a changed setting without ever taking the keyboard
// away from the form. Each accepted change starts a refresh at once on a worker thread of
// its own; a refresh still running when a newer change arrives is abandoned between bands
// of rows, and only the newest one is carried to its end (the stages it left half-done are
// recomputed by the next one). The screen's pixels of the result are computed first and
// shown at once; the full-resolution stages follow behind them.
//
// A failure is told only for a value that stands: when no newer change came within
// kStandingMs of it. It is told as a signal, never as a box: the user is typing, and a
// modal box would take the next keys; the window shows it beside the form. The progress dialog
// appears only for a refresh that still runs after kDialogDelayMs, without taking the focus; Esc
// then abandons the refresh and leaves the last complete preview on screen.
//
// Threading: every public function runs on the user-interface thread. The worker reads its
// own copy of the settings, writes the stage images (which nobody else touches while it
// runs) and takes imageLock only to change what the view shows. Results come back to the
// user-interface thread as queued calls; the worker never waits for that thread, so
// CancelAndWait may block briefly (one band of rows) without a deadlock.
class PreviewRefresher : public QObject {
    Q_OBJECT
public:
    static constexpr int kStandingMs = 500;
    static constexpr int kDialogDelayMs = 500;

    // What the view looks like when the change is made: the sample is placed the way the
    // view will place the result.
    struct ViewState {
        int clientWidth = 0;
        int clientHeight = 0;
        bool fitToView = false;
        float zoom = 1;
        int scrollX = 0;
        int scrollY = 0;
        double devicePixelRatio = 1; // the view's screen: samples are taken per device pixel
    };

    explicit PreviewRefresher(QObject* parent = nullptr);
    ~PreviewRefresher() override;

    // Starts a refresh of `view` from `stage` (an operation; anything else is ignored) with
    // these settings.
    void Request(InteractivePreview* view, StageIndex stage, const ProcessingSettings& settings,
                 const ViewState& state);

    // Abandons whatever runs and returns when the worker is idle. The next request then
    // recomputes what the abandoned one left undone.
    void CancelAndWait();
    // Abandons the running refresh (Esc).
    void Cancel();
    // Forgets stages left undone: a run from the file has recomputed everything.
    void MarkCacheComplete();

    bool Busy() const;
    // The generation of the newest request; results of older ones are superseded.
    uint64_t LatestGeneration() const { return latest; }

    // The dialog that appears for slow refreshes (owned).
    TwProgressDlg* Dialog() const { return dialog; }

signals:
    // A refresh has been started for a change (one per accepted change).
    void RefreshStarted(uint64_t generation);
    // The screen's pixels of a result, before the result itself.
    void SampleReady(uint64_t generation, std::shared_ptr<const PreviewSampler::Sample> sample);
    // displayImage holds the complete result of this generation (or, after a failure, what
    // the failed stage was given).
    void RefreshFinished(uint64_t generation);
    // A refresh was abandoned and nothing newer follows: the last complete preview stays.
    void RefreshAbandoned(uint64_t generation);
    // The failure of the newest refresh, its value having stood for kStandingMs: its message
    // and reason, for the window to show where the user is looking.
    void FailureStands(const RunResult& failure);
    // The newest refresh was carried to its end without failing: a failure told before is
    // over.
    void RefreshSucceeded(uint64_t generation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job {
        int startOrder = 0;
        uint64_t generation = 0;
        ProcessingSettings settings;
        ViewState state;
        InteractivePreview* view = nullptr;
    };

    struct Outcome {
        uint64_t generation = 0;
        bool finished = false; // carried to its end (else abandoned)
        RunResult result;      // the run's outcome: a failure is told if its value stands
    };

    void WorkerLoop();
    Outcome RunJob(Job& job);
    void OnRunEnded(uint64_t generation, bool finished, const RunResult& result);
    void ShowDialogIfStillRunning();
    void HideDialog();
    void ShowFailureIfStanding(uint64_t generation, const RunResult& failure);

    TwProgressDlg* dialog;
    QTimer dialogDelay;
    uint64_t latest = 0; // user-interface thread
    QElapsedTimer sinceLatest;

    mutable std::mutex mutex; // guards the members below
    std::condition_variable wake;
    std::condition_variable idle;
    std::unique_ptr<Job> pending;
    int undoneOrder = 0; // earliest stage an abandoned run left half-done; 0 for none
    bool running = false;
    bool stopping = false;
    std::atomic<bool> cancel{false};  // a newer value came, or abandon
    std::atomic<bool> abandon{false}; // Esc, or another run needs the stage images
    std::thread worker;
};
