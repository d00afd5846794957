#pragma once

#include "processing/ProgressState.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The small modal window through which every request runs. It shows a run and starts
// none: whoever runs the work sets workerRunning, starts its worker, which reports into
// this progress state, and calls DoModal. While the worker works, the user-interface thread
// stays in the dialog's event loop, where a 20 ms timer shows the progress and the file
// under way, and ends the dialog once workerRunning is cleared. Esc, pressed or its button
// clicked, is offered as escapePressed (a batch's runner asks the batch to stop before the
// next file); it never closes the dialog, and neither does Enter or the window system's
// close request. The dialog blocks no other window by itself: whoever runs the work disables
// the main window, which so still hears the window system's request to close it.
//
// Threading: user-interface thread, except the progress state, which the worker writes
// (atomic values and a locked text).
class TwProgressDlg : public QDialog, public ProgressState {
    Q_OBJECT
public:
    explicit TwProgressDlg(QWidget* parent = nullptr);

    // Shows the progress modally until workerRunning is cleared; returns 0 at once while
    // the dialog is already up (QDialog::Accepted otherwise).
    int DoModal();

    // The live preview's use: shown without taking the focus, it shows the progress that
    // the preview's worker reports into it, until EndWithoutBlocking.
    void ShowWithoutBlocking();
    void EndWithoutBlocking();

    // The "Esc" button, which stops a batch as the key does.
    QPushButton* EscButton() const { return escButton; }

    // The text line and the bar, as last shown (for tests).
    QString ShownText() const;
    int ShownPercent() const;

signals:
    // Esc was pressed in the dialog.
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnTimer();

    QProgressBar* progressBar;
    QLabel* pathText;
    QPushButton* escButton;
    QTimer* timer;
    QPoint dragOffset;
};
