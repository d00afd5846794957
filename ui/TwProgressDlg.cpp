#include "TwProgressDlg.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

// Dialog units of the dialog's font: x is a quarter of the average character width, y an
// eighth of the character height.
QRect DialogUnits(const QFontMetrics& metrics, int x, int y, int width, int height) {
    const double ux = metrics.averageCharWidth() / 4.0;
    const double uy = metrics.height() / 8.0;
    return QRect(int(std::lround(x * ux)), int(std::lround(y * uy)), int(std::lround(width * ux)),
                 int(std::lround(height * uy)));
}

} // namespace

TwProgressDlg::TwProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("TwProgressDlg");
    setModal(true);
    // A thin border and no title bar.
    setStyleSheet("QDialog#TwProgressDlg { border: 1px solid palette(dark); }");
    const QFontMetrics metrics(font());
    setFixedSize(DialogUnits(metrics, 0, 0, 307, 61).size());

    progressBar = new QProgressBar(this);
    progressBar->setGeometry(DialogUnits(metrics, 12, 12, 282, 16));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    progressBar->setAccessibleName(tr("Progress"));
    progressBar->setAccessibleDescription(tr("How much of the work is done."));

    pathText = new QLabel(this);
    pathText->setGeometry(DialogUnits(metrics, 48, 35, 246, 12));
    pathText->setTextFormat(Qt::PlainText);
    pathText->setWordWrap(false);
    pathText->setAccessibleName(tr("Current file"));
    pathText->setAccessibleDescription(tr("The file being worked on."));

    // Looks like a key and is one: a click stops a batch as the key does. It never takes the
    // focus and is never the default button, so Enter still does nothing.
    escButton = new QPushButton(tr("Esc"), this);
    escButton->setGeometry(DialogUnits(metrics, 12, 35, 23, 12));
    escButton->setFocusPolicy(Qt::NoFocus);
    escButton->setAutoDefault(false);
    escButton->setDefault(false);
    escButton->setToolTip(tr("Stop the batch after the current file"));
    escButton->setAccessibleName(tr("Stop after the current file"));
    escButton->setAccessibleDescription(tr("Press Esc to stop the batch before the next file."));
    connect(escButton, &QPushButton::clicked, this, &TwProgressDlg::escapePressed);

    timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, &TwProgressDlg::OnTimer);
}

int TwProgressDlg::DoModal() {
    if (isVisible()) {
        return 0;
    }
    timer->start();
    progressBar->setRange(0, 100);
    // Modal to no window of its own: the main window is disabled by whoever runs the work,
    // and must still receive a close request (the user is asked whether to stop and quit).
    setWindowModality(Qt::WindowModal);
    const int result = exec();
    timer->stop();
    return result;
}

void TwProgressDlg::ShowWithoutBlocking() {
    if (isVisible()) {
        return;
    }
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_ShowWithoutActivating);
    workerRunning.store(true);
    progressBar->setRange(0, 100);
    timer->start();
    OnTimer();
    show();
}

void TwProgressDlg::EndWithoutBlocking() {
    workerRunning.store(false);
    timer->stop();
    hide();
}

void TwProgressDlg::OnTimer() {
    // Read before the progress: a worker that has finished has reported its last figures,
    // so the tick that ends the dialog shows them.
    const bool running = workerRunning.load();
    progressBar->setValue(int(progressPercent.load())); // truncated toward zero
    pathText->setText(QString::fromStdString(ProgressText()));
    if (!running) {
        timer->stop();
        accept();
    }
}

QString TwProgressDlg::ShownText() const {
    return pathText->text();
}

int TwProgressDlg::ShownPercent() const {
    return progressBar->value();
}

void TwProgressDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit escapePressed();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TwProgressDlg::closeEvent(QCloseEvent* event) {
    // Only the timer ends the dialog, once the worker has finished.
    event->ignore();
}

void TwProgressDlg::reject() {}

// The window has no title bar: it can be dragged by any point.
void TwProgressDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    }
}

void TwProgressDlg::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - dragOffset);
        event->accept();
    }
}
