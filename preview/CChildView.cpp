#include "CChildView.h"

#include "processing/ImageLock.h"
#include "ui/CommandIds.h"
#include "ui/UiThread.h"

#include <QAccessible>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {

const QColor kBackground(192, 192, 192);

using ViewMapping::Truncate;

} // namespace

CChildView::CChildView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("CChildView");
    setAccessibleName(tr("Preview"));
    setAccessibleDescription(tr("The photo on show, as loaded or as processed."));
    horizontalScrollBar()->setAccessibleName(tr("Preview, horizontal position"));
    horizontalScrollBar()->setAccessibleDescription(tr("Moves a zoomed photo sideways."));
    verticalScrollBar()->setAccessibleName(tr("Preview, vertical position"));
    verticalScrollBar()->setAccessibleDescription(tr("Moves a zoomed photo up and down."));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::OpenHandCursor);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetZoom(zoomFactor);
    AnnounceShownFile();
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
    case CommandIds::kSmoothZoomedOut:
        smoothZoomedOut = !smoothZoomedOut;
        viewport()->update();
        return true;
    case CommandIds::kFitNewPhotos:
        fitNewPhotos = !fitNewPhotos;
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
    case CommandIds::kSmoothZoomedOut:
        *checked = smoothZoomedOut;
        return true;
    case CommandIds::kFitNewPhotos:
        *checked = fitNewPhotos;
        return true;
    default:
        return false;
    }
}

QSize CChildView::DisplaySize() {
    std::lock_guard lock(imageLock);
    return QSize(displayImage.Width(), displayImage.Height());
}

QSize CChildView::ShownSize() {
    if (sample != nullptr) {
        return QSize(sample->params.imageWidth, sample->params.imageHeight);
    }
    return DisplaySize();
}

int CChildView::ClientWidth() const {
    return viewport()->width();
}

int CChildView::ClientHeight() const {
    return viewport()->height();
}

double CChildView::DevicePixelRatio() const {
    return viewport()->devicePixelRatioF();
}

int CChildView::ScrollX() const {
    return horizontalScrollBar()->value();
}

int CChildView::ScrollY() const {
    return verticalScrollBar()->value();
}

void CChildView::ShowCleared() {
    sample.reset();
    SetScrollSizes(0, 0);
    RepaintNow();
    AnnounceShownFile();
    emit cleared();
}

void CChildView::AnnounceShownFile() {
    const QSize size = DisplaySize();
    QString name;
    QString description;
    if (currentFile.empty() || currentFile == "NULL") {
        name = tr("Preview, no photo");
        description = tr("No photo is shown: choose a file in the list.");
    } else {
        const QString path = QString::fromStdString(currentFile);
        name = tr("Preview of %1").arg(QFileInfo(path).fileName());
        description = tr("%1, %2 × %3 pixels").arg(path).arg(size.width()).arg(size.height());
    }
    if (name != accessibleName()) {
        setAccessibleName(name);
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The scroll range and the placement follow the size of what is shown now, fitted or at
// the current zoom.
void CChildView::FollowShownSize() {
    if (fitToView) {
        OnFitView();
    } else {
        SetZoom(zoomFactor);
    }
}

void CChildView::OnSampleReady(uint64_t generation,
                               std::shared_ptr<const PreviewSampler::Sample> newSample) {
    if (generation <= displayGeneration || generation < sampleGeneration) {
        return;
    }
    sample = std::move(newSample);
    sampleGeneration = generation;
    // The scroll range follows the coming result's size, as it will for the result.
    FollowShownSize();
}

void CChildView::OnRefreshFinished(uint64_t generation) {
    displayGeneration = std::max(displayGeneration, generation);
    if (sample != nullptr && sampleGeneration <= generation) {
        sample.reset();
    }
    FollowShownSize();
}

void CChildView::OnRefreshAbandoned(uint64_t generation) {
    if (sample != nullptr && sampleGeneration <= generation) {
        sample.reset();
        FollowShownSize();
    }
}

bool CChildView::SetZoom(float z) {
    if (z > 16 || z < 0) {
        return false;
    }
    zoomFactor = z;
    const QSize size = ShownSize();
    SetScrollSizes(std::max(0, Truncate(size.width() * double(z))),
                   std::max(0, Truncate(size.height() * double(z))));
    RepaintNow();
    emit zoomChanged();
    return true;
}

void CChildView::SetScrollSizes(int totalWidth, int totalHeight) {
    scrollTotal = QSize(totalWidth, totalHeight);
    const QSize client = viewport()->size();
    // A line (an arrow, a third of a wheel notch) is a hundredth of the whole, as scroll
    // views of the desktop do by default, so a large photo at 1:1 moves visibly per notch.
    // The page stays the client: the bar's handle is sized by it.
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, totalWidth / 100));
    verticalScrollBar()->setSingleStep(std::max(1, totalHeight / 100));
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
    const QSize size = ShownSize();
    const QSize client = viewport()->size();
    return ViewMapping::FitFactor(size.width(), size.height(), client.width(), client.height());
}

void CChildView::OnFitView() {
    const float f = FitFactor();
    // Stored even outside 0..16; SetZoom then leaves the scroll sizes alone.
    zoomFactor = f;
    SetZoom(f);
    fitToView = true;
    emit zoomChanged();
}

void CChildView::FitAndRepaint() {
    RunOnUiThread(this, [this] {
        zoomFactor = FitFactor();
        fitToView = true;
        RepaintNow();
        emit zoomChanged();
    });
}

void CChildView::OnPreviewProcessed() {
    showOriginal = false;
    emit previewRequested(StageIndex::File, currentFile);
}

void CChildView::OnViewOriginal() {
    showOriginal = true;
    emit previewRequested(StageIndex::File, currentFile);
}

void CChildView::RepaintNow() {
    viewport()->repaint();
}

// In device pixels: the back buffer has the screen's resolution, so that a high-density
// screen shows the picture's detail instead of pixels scaled up.
ViewMapping::Params CChildView::MappingFor(int imageWidth, int imageHeight) const {
    return ViewMapping::OnDevicePixels(
        ViewMapping::Params{imageWidth, imageHeight, viewport()->width(), viewport()->height(),
                            double(zoomFactor), horizontalScrollBar()->value(),
                            verticalScrollBar()->value()},
        DevicePixelRatio());
}

CChildView::Layout CChildView::ComputeLayout(int W, int H, int sx, int sy) const {
    ViewMapping::Params p = MappingFor(W, H);
    p.scrollX = sx;
    p.scrollY = sy;
    const ViewMapping::Layout m = ViewMapping::ComputeLayout(p);
    Layout l{};
    l.zoomedWidth = m.zoomedWidth;
    l.zoomedHeight = m.zoomedHeight;
    l.offsetX = m.offsetX;
    l.offsetY = m.offsetY;
    l.target = QRect(m.targetLeft, m.targetTop, m.targetWidth, m.targetHeight);
    // QRect holds left, top, right and bottom here as plain numbers: x from left to right,
    // y from the lower edge (top) to the upper edge (bottom), as the bitmap counts rows.
    l.sourceRect =
        QRect(QPoint(m.sourceLeft, m.sourceTop), QPoint(m.sourceRight - 1, m.sourceBottom - 1));
    return l;
}

void CChildView::DrawFrame(QImage* buffer, const ViewMapping::Layout& l, bool picture,
                           const std::function<void(int y, uint32_t* out)>& pictureRow) {
    {
        QPainter painter(buffer);
        const int right = l.targetLeft + l.targetWidth;
        const int bottom = l.targetTop + l.targetHeight;
        if (l.offsetX > 0 || l.offsetY > 0) {
            painter.fillRect(buffer->rect(), kBackground);
            // A one-pixel black frame just outside the picture's area, filled with the
            // background: from (offX - 1, offY - 1) to (right + 1, bottom + 1), exclusive.
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(kBackground);
            painter.drawRect(
                QRect(l.offsetX - 1, l.offsetY - 1, right - l.offsetX + 1, bottom - l.offsetY + 1));
        }
    }
    if (!picture) {
        return;
    }
    // Straight into the buffer's rows: the picture is never scaled as a whole (a 24 MP
    // photo would be converted on every paint), only the shown pixels are picked.
    const int firstRow = std::max(0, -l.targetTop);
    const int lastRow = std::min(l.targetHeight, buffer->height() - l.targetTop);
    const int firstColumn = std::max(0, -l.targetLeft);
    const int lastColumn = std::min(l.targetWidth, buffer->width() - l.targetLeft);
    if (firstColumn >= lastColumn) {
        return;
    }
    std::vector<uint32_t> row(size_t(l.targetWidth));
    for (int y = firstRow; y < lastRow; ++y) {
        pictureRow(y, row.data());
        auto* out = reinterpret_cast<uint32_t*>(buffer->scanLine(l.targetTop + y));
        std::copy(row.begin() + firstColumn, row.begin() + lastColumn,
                  out + l.targetLeft + firstColumn);
    }
}

// Each screen pixel the rounded average of the image pixels under it. A very small zoom
// takes an even grid of at most kMaxTaps x kMaxTaps of them, which keeps a paint's cost
// bounded while still averaging far more than aliasing lets through.
void CChildView::DrawAveraged(QImage* buffer) {
    static constexpr int kMaxTaps = 8;
    const ViewMapping::Spans areas =
        ViewMapping::Areas(MappingFor(displayImage.Width(), displayImage.Height()));
    const bool picture = areas.Drawn() && displayImage.BitCount() == 24;
    const uint8_t* bits = displayImage.Bits();
    const ptrdiff_t stride = displayImage.RowStride();
    auto taps = [](int begin, int end, std::vector<int>* at) {
        const int n = std::min(end - begin, kMaxTaps);
        at->resize(size_t(n));
        for (int k = 0; k < n; ++k) {
            (*at)[size_t(k)] = begin + int(int64_t(2 * k + 1) * (end - begin) / (2 * n));
        }
    };
    std::vector<std::vector<int>> columnTaps(areas.columnBegin.size());
    for (size_t x = 0; x < columnTaps.size(); ++x) {
        taps(areas.columnBegin[x], areas.columnEnd[x], &columnTaps[x]);
    }
    std::vector<int> rowTaps;
    DrawFrame(buffer, areas.layout, picture, [&](int y, uint32_t* out) {
        taps(areas.rowBegin[size_t(y)], areas.rowEnd[size_t(y)], &rowTaps);
        for (size_t x = 0; x < columnTaps.size(); ++x) {
            uint32_t b = 0, g = 0, r = 0;
            for (const int row : rowTaps) {
                const uint8_t* line = bits + stride * row;
                for (const int column : columnTaps[x]) {
                    const uint8_t* p = line + 3 * ptrdiff_t(column);
                    b += p[0];
                    g += p[1];
                    r += p[2];
                }
            }
            const uint32_t n = uint32_t(rowTaps.size() * columnTaps[x].size());
            out[x] = 0xff000000u | (r + n / 2) / n << 16 | (g + n / 2) / n << 8 | (b + n / 2) / n;
        }
    });
}

void CChildView::DrawDisplayImage(QImage* buffer) {
    const int W = displayImage.Width();
    const int H = displayImage.Height();
    if (smoothZoomedOut && zoomFactor < 1) {
        DrawAveraged(buffer);
        return;
    }
    const ViewMapping::Samples map = ViewMapping::Map(MappingFor(W, H));
    const bool picture = map.Drawn() && displayImage.BitCount() == 24;
    const uint8_t* bits = displayImage.Bits();
    const ptrdiff_t stride = displayImage.RowStride();
    DrawFrame(buffer, map.layout, picture, [&](int y, uint32_t* out) {
        const uint8_t* source = bits + stride * map.rows[size_t(y)];
        for (size_t x = 0; x < map.columns.size(); ++x) {
            const uint8_t* p = source + 3 * ptrdiff_t(map.columns[x]);
            out[x] = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    });
}

void CChildView::DrawSample(QImage* buffer) {
    const PreviewSampler::Sample& s = *sample;
    DrawFrame(buffer, s.layout, true, [&](int y, uint32_t* out) {
        const uint32_t* source = s.pixels.data() + size_t(y) * size_t(s.width);
        std::copy(source, source + s.width, out);
    });
}

void CChildView::NewBackBuffer() {
    backBuffer = QImage(viewport()->size() * DevicePixelRatio(), QImage::Format_RGB32);
    backBuffer.fill(kBackground);
}

void CChildView::paintEvent(QPaintEvent*) {
    if (backBuffer.size() != viewport()->size() * DevicePixelRatio()) {
        NewBackBuffer();
    }
    if (sample != nullptr) {
        DrawSample(&backBuffer);
    } else {
        // A batch's pipeline holds the lock for its whole run: show the last frame meanwhile
        // and try again shortly instead of blocking the user-interface thread.
        std::unique_lock lock(imageLock, std::try_to_lock);
        if (lock.owns_lock()) {
            DrawDisplayImage(&backBuffer);
            lock.unlock();
        } else if (!paintPending) {
            paintPending = true;
            QTimer::singleShot(50, this, [this] {
                paintPending = false;
                viewport()->update();
            });
        }
    }
    // One buffer pixel on each device pixel.
    QPainter painter(viewport());
    painter.drawImage(QRect(QPoint(0, 0), viewport()->size()), backBuffer);
    emit framePainted(ShownGeneration());
}

void CChildView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    NewBackBuffer();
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
        const QSize size = ShownSize();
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
    // A move only asks for a paint; the scroll bars' changes above paint what moved.
    viewport()->update();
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
