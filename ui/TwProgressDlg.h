#pragma once

#include "ProcessRequest.h"
#include "ProgressState.h"

#include <QDialog>
#include <atomic>
#include <thread>

class QLabel;
class QProgressBar;
class QTimer;

// The small modal window through which every request runs. DoModal starts one worker
// thread for the request; while it works, the user-interface thread stays in the dialog's
// event loop, where a 20 ms timer shows the progress and the file under way, and ends the
// dialog once the worker has finished. Esc asks a batch to stop before the next file; it
// never closes the dialog, and neither does Enter or the window system's close request.
//
// Threading: `request` is written on the user-interface thread before DoModal only. The
// worker reads it, reports through the progress state (atomic values and a locked text)
// and reaches windows only through RunOnUiThread. DoModal returns only after the worker
// thread has ended, so there is never a second worker.
class TwProgressDlg : public QDialog, public ProgressState {
    Q_OBJECT
public:
    explicit TwProgressDlg(QWidget* parent = nullptr);
    ~TwProgressDlg() override;

    ProcessRequest request;

    // Runs the request; returns 0 at once, starting nothing, while the dialog is already
    // up (QDialog::Accepted otherwise).
    int DoModal();

    // The live preview's use: shown without a worker of its own and without taking the
    // focus, it shows the progress that the preview's worker reports into it, until
    // EndWithoutBlocking.
    void ShowWithoutBlocking();
    void EndWithoutBlocking();

    // The worker thread's function.
    static int WorkerProc(ProcessRequest* request);

    // The text line and the bar, as last shown (for tests).
    QString ShownText() const;
    int ShownPercent() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnInitDialog();
    void OnTimer();

    QProgressBar* progressBar;
    QLabel* pathText;
    QLabel* escHint;
    QTimer* timer;
    std::thread worker;
    std::atomic<bool> workerFinished{true};
    QPoint dragOffset;
};
