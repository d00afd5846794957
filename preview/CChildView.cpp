#include "CChildView.h"

#include "CommandIds.h"
#include "ImageLock.h"
#include "RequestPreview.h"
#include "StageNames.h"
#include "UiThread.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <mutex>

namespace {

const QColor kBackground(192, 192, 192);

// Products and quotients with the zoom factor truncate toward zero. A fit factor of 0 or
// below (a client of 30 pixels or less) makes them infinite or meaningless; keep them in a
// range where the drawing arithmetic cannot overflow.
int Truncate(double value) {
    constexpr double kLimit = 1 << 28;
    if (!(value > -kLimit)) {
        return value != value ? 0 : -int(kLimit);
    }
    return value < kLimit ? int(value) : int(kLimit);
}

} // namespace

CChildView::CChildView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("CChildView");
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::OpenHandCursor);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetZoom(zoomFactor);
}

bool CChildView::OnCommand(int id) {
    switch (id) {
    case CommandIds::kZoomIn:
        OnZoomIn();
        return true;
    case CommandIds::kZoomOut:
        OnZoomOut();
        return true;
    case CommandIds::kActualSize:
        OnActualSize();
        return true;
    case CommandIds::kFitView:
        OnFitView();
        return true;
    case CommandIds::kPreviewProcessed:
        OnPreviewProcessed();
        return true;
    case CommandIds::kViewOriginal:
        OnViewOriginal();
        return true;
    default:
        return false;
    }
}

bool CChildView::UpdateCommand(int id, bool* checked) const {
    switch (id) {
    case CommandIds::kZoomIn:
        *checked = zoomFactor > 1;
        return true;
    case CommandIds::kZoomOut:
        *checked = zoomFactor < 1;
        return true;
    case CommandIds::kActualSize:
        *checked = zoomFactor == 1.0f;
        return true;
    case CommandIds::kFitView:
        *checked = fitToView;
        return true;
    case CommandIds::kPreviewProcessed:
        *checked = !showOriginal;
        return true;
    case CommandIds::kViewOriginal:
        *checked = showOriginal;
        return true;
    default:
        return false;
    }
}

QSize CChildView::DisplaySize() {
    std::lock_guard lock(imageLock);
    return QSize(displayImage.Width(), displayImage.Height());
}

bool CChildView::SetZoom(float z) {
    if (z > 16 || z < 0) {
        return false;
    }
    zoomFactor = z;
    const QSize size = DisplaySize();
    SetScrollSizes(std::max(0, Truncate(size.width() * double(z))),
                   std::max(0, Truncate(size.height() * double(z))));
    RepaintNow();
    return true;
}

void CChildView::SetScrollSizes(int totalWidth, int totalHeight) {
    scrollTotal = QSize(totalWidth, totalHeight);
    const QSize client = viewport()->size();
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 100));
    verticalScrollBar()->setSingleStep(std::max(1, client.height() / 100));
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, totalHeight - client.height()));
}

void CChildView::ResetScrolling() {
    SetScrollSizes(0, 0);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void CChildView::OnZoomIn() {
    const float step = zoomFactor <= 1 ? 0.1f : 1.0f;
    SetZoom(float(zoomFactor + step));
    fitToView = false;
}

void CChildView::OnZoomOut() {
    const float step = zoomFactor <= 1 ? 0.1f : 1.0f;
    SetZoom(float(zoomFactor - step));
    fitToView = false;
}

void CChildView::OnActualSize() {
    SetZoom(1.0f);
    fitToView = false;
}

float CChildView::FitFactor() {
    const QSize size = DisplaySize();
    if (size.width() == 0 || size.height() == 0) {
        return 0;
    }
    const QSize client = viewport()->size();
    const double byWidth = (client.width() - 30) / double(size.width());
    const double byHeight = (client.height() - 30) / double(size.height());
    return float(byHeight < byWidth ? byHeight : byWidth);
}

void CChildView::OnFitView() {
    const float f = FitFactor();
    // Stored even outside 0..16; SetZoom then leaves the scroll sizes alone.
    zoomFactor = f;
    SetZoom(f);
    fitToView = true;
}

void CChildView::FitAndRepaint() {
    RunOnUiThread(this, [this] {
        zoomFactor = FitFactor();
        fitToView = true;
        RepaintNow();
    });
}

void CChildView::OnPreviewProcessed() {
    showOriginal = false;
    RequestPreview(this, StageNames::kFile, currentFile);
}

void CChildView::OnViewOriginal() {
    showOriginal = true;
    RequestPreview(this, StageNames::kFile, currentFile);
}

void CChildView::RepaintNow() {
    viewport()->repaint();
}

CChildView::Layout CChildView::ComputeLayout(int W, int H, int sx, int sy) const {
    const QSize client = viewport()->size();
    const int cw = client.width();
    const int ch = client.height();
    const double z = zoomFactor;
    Layout l{};
    l.zoomedWidth = Truncate(W * z);
    l.zoomedHeight = Truncate(H * z);
    l.offsetX = cw > l.zoomedWidth ? (cw - l.zoomedWidth) / 2 : 0;
    l.offsetY = ch > l.zoomedHeight ? (ch - l.zoomedHeight) / 2 : 0;
    const int right = l.offsetX > 0 ? l.offsetX + l.zoomedWidth : cw;
    const int bottom = l.offsetY > 0 ? l.offsetY + l.zoomedHeight : ch;
    l.target = QRect(QPoint(l.offsetX, l.offsetY), QPoint(right - 1, bottom - 1));
    const int sourceLeft = Truncate(sx / z);
    const int sourceRight = Truncate((right - l.offsetX) / z + sourceLeft);
    const int sourceTop = Truncate(H - (sy + bottom - l.offsetY) / z);
    const int sourceBottom = Truncate(H - sy / z);
    // QRect holds left, top, right and bottom here as plain numbers: x from left to right,
    // y from the lower edge (top) to the upper edge (bottom), as the bitmap counts rows.
    l.sourceRect = QRect(QPoint(sourceLeft, sourceTop), QPoint(sourceRight - 1, sourceBottom - 1));
    return l;
}

void CChildView::DrawFrame(QImage* buffer) {
    const int W = displayImage.Width();
    const int H = displayImage.Height();
    const Layout l =
        ComputeLayout(W, H, horizontalScrollBar()->value(), verticalScrollBar()->value());
    QPainter painter(buffer);
    const int right = l.target.left() + l.target.width();
    const int bottom = l.target.top() + l.target.height();
    if (l.offsetX > 0 || l.offsetY > 0) {
        painter.fillRect(buffer->rect(), kBackground);
        // A one-pixel black frame just outside the picture's area, filled with the
        // background: from (offX - 1, offY - 1) to (right + 1, bottom + 1), exclusive.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(kBackground);
        painter.drawRect(
            QRect(l.offsetX - 1, l.offsetY - 1, right - l.offsetX + 1, bottom - l.offsetY + 1));
    }
    if (W > 0 && H > 0 && zoomFactor > 0 && displayImage.BitCount() == 24) {
        // The rows stay where they are: the picture is wrapped, not copied, and drawn
        // upside down because the bitmap keeps its bottom row first.
        const QImage rows(displayImage.Bits(), W, H, displayImage.RowStride(),
                          QImage::Format_BGR888);
        const QRect& s = l.sourceRect;
        const QRect source(s.left(), s.top(), s.width(), s.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.save();
        painter.translate(0, l.target.top() + bottom);
        painter.scale(1, -1);
        painter.drawImage(
            QRect(l.target.left(), l.target.top(), l.target.width(), l.target.height()), rows,
            source);
        painter.restore();
    }
}

void CChildView::paintEvent(QPaintEvent*) {
    const QSize client = viewport()->size();
    if (backBuffer.size() != client) {
        backBuffer = QImage(client, QImage::Format_RGB32);
        backBuffer.fill(kBackground);
    }
    // A running pipeline holds the lock for its whole run: show the last frame meanwhile
    // and try again shortly instead of blocking the user-interface thread.
    std::unique_lock lock(imageLock, std::try_to_lock);
    if (lock.owns_lock()) {
        DrawFrame(&backBuffer);
        lock.unlock();
    } else if (!paintPending) {
        paintPending = true;
        QTimer::singleShot(50, this, [this] {
            paintPending = false;
            viewport()->update();
        });
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, backBuffer);
}

void CChildView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    backBuffer = QImage(viewport()->size(), QImage::Format_RGB32);
    backBuffer.fill(kBackground);
    // The scroll range keeps the total size last set; only the page follows the window.
    SetScrollSizes(scrollTotal.width(), scrollTotal.height());
}

void CChildView::scrollContentsBy(int, int) {
    RepaintNow();
}

void CChildView::mousePressEvent(QMouseEvent* event) {
    lastMousePoint = event->position().toPoint();
    QAbstractScrollArea::mousePressEvent(event);
}

void CChildView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(Qt::OpenHandCursor);
    const QPoint point = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        const QSize client = viewport()->size();
        const QSize size = DisplaySize();
        const int zw = Truncate(size.width() * double(zoomFactor));
        const int zh = Truncate(size.height() * double(zoomFactor));
        if (client.width() < zw) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + lastMousePoint.x() -
                                            point.x());
        }
        if (client.height() < zh) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + lastMousePoint.y() -
                                          point.y());
        }
        lastMousePoint = point;
    }
    RepaintNow();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CChildView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        ctrlWheelRemainder = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One zoom step per notch (120 eighths of a degree); touchpads send smaller pieces,
    // which add up.
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    ctrlWheelRemainder += event->angleDelta().y();
    while (ctrlWheelRemainder >= kNotch) {
        ctrlWheelRemainder -= kNotch;
        emit CommandRequested(CommandIds::kZoomIn);
    }
    while (ctrlWheelRemainder <= -kNotch) {
        ctrlWheelRemainder += kNotch;
        emit CommandRequested(CommandIds::kZoomOut);
    }
    event->accept();
}
