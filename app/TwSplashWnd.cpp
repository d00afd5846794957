/*
 * Shows a borderless picture window, together with its shadow window, for a set time. A picture is
 * loaded into bitmap first, since CreateSplash sizes the window from it; CreateSplash then makes
 * the native window, centres it, sets up the shadow, starts the 50 ms timer and shows the window.
 * Each tick adds kTickMs to elapsedMs and hides both windows once the time has passed; a left
 * click hides them at once, and Show starts a new period.
 */
#include "TwSplashWnd.h"

#include "QuillmarBuildInfo.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimerEvent>
#include <QWindow>

namespace {

// The picture resources by number.
QString PictureResource(int id) {
    // Any id but kSplashPicture gives an empty path, which the renderer finds invalid, so
    // LoadFromResource fails.
    return id == TwSplashWnd::kSplashPicture ? QStringLiteral(":/quillmar/splash.svg") : QString();
}

// A 24-bit picture of `size` device-independent pixels at `ratio`, filled with black.
QImage BlackPicture(QSize size, qreal ratio) {
    // Format_RGB888 has no alpha channel: a transparent picture drawn onto it is composed over the
    // black.
    QImage picture(size * ratio, QImage::Format_RGB888);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    return picture;
}

} // namespace

TwSplashWnd::TwSplashWnd()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint) {
    setObjectName("TwSplashWnd");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
}

TwSplashWnd::~TwSplashWnd() {
    if (timerId != 0) {
        killTimer(timerId);
    }
    // The shadow is a top-level window of its own, so it is hidden here as well.
    shadow.hide();
}

QString TwSplashWnd::MakerNotice() {
    return QString::fromUtf8(QUILLMAR_MAKER_NOTICE);
}

QString TwSplashWnd::ProductText() {
    return QStringLiteral("Quillmar " QUILLMAR_VERSION);
}

bool TwSplashWnd::LoadFromFile(const QString& path) {
    QImageReader reader(path);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        return false;
    }
    bitmap = BlackPicture(decoded.size(), 1);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, decoded);
    return true;
}

bool TwSplashWnd::LoadFromResource(int id) {
    QSvgRenderer renderer(PictureResource(id));
    if (!renderer.isValid()) {
        return false;
    }
    // Rendered for the densest screen, so that it is sharp wherever it appears.
    const qreal ratio = qApp->devicePixelRatio();
    bitmap = BlackPicture(renderer.defaultSize(), ratio);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter works in device-independent pixels: a picture of 600x300 at ratio 2 fills an
    // image of 1200x600 pixels.
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    return true;
}

bool TwSplashWnd::SetDuration(int ms) {
    durationMs = ms;
    return true;
}

bool TwSplashWnd::Show(int ms) {
    if (!created) {
        return false;
    }
    durationMs = ms;
    elapsedMs = 0;
    show();
    // A window that is already visible gets no show event, so the shadow is placed and shown here
    // too.
    shadow.ShowShadow(true);
    return true;
}

bool TwSplashWnd::CreateSplash(QWidget* owner) {
    // A picture must be loaded before this, because the window takes its size from the picture.
    setFixedSize(bitmap.deviceIndependentSize().toSize());
    // The owner keeps the window above itself (a transient window) but does not own the
    // object: the application deletes it at exit.
    create();
    if (owner != nullptr) {
        // winId makes the owner's native window, so the owner's windowHandle is not null.
        owner->winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    OnCreate(owner);
    created = true;
    show();
    return true;
}

void TwSplashWnd::OnCreate(QWidget* owner) {
    CenterWindow(owner);
    shadow.CreateShadow(this);
    // These are set after CreateShadow placed the shadow with its defaults; they apply at the next
    // ShowShadow, which the show below leads to.
    shadow.offsets = QMargins(6, 6, 6, 6);
    shadow.cornerRadius = 6;
    shadow.update();
    timerId = startTimer(kTickMs);
    font = QFont(QStringLiteral("Trebuchet MS"));
    // Where that face is not installed, the nearest sans-serif face is taken.
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
}

void TwSplashWnd::CenterWindow(QWidget* owner) {
    // Over the owner when it has a place on the screen, else on the screen's work area.
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    QRect over = owner != nullptr && owner->isVisible() ? owner->frameGeometry() : area;
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(over.center());
    // Whole on the work area where it fits.
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - width() + 1)));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - height() + 1)));
    move(placed.topLeft());
}

void TwSplashWnd::OnTimer(int id) {
    if (id != kTimerId) {
        return;
    }
    elapsedMs += kTickMs;
    // Strictly greater: with 1000 ms the window hides on the 21st tick, at 1050 ms. After that
    // durationMs is 0, so each later tick hides the already hidden windows again until Show sets a
    // new time.
    if (elapsedMs > durationMs) {
        elapsedMs = 0;
        durationMs = 0;
        hide();
        shadow.hide();
    }
}

void TwSplashWnd::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId) {
        OnTimer(kTimerId);
    } else {
        QWidget::timerEvent(event);
    }
}

void TwSplashWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        elapsedMs = 0;
        durationMs = 0;
        hide();
        shadow.hide();
    }
    QWidget::mousePressEvent(event);
}

void TwSplashWnd::OnShowWindow(bool show) {
    shadow.ShowShadow(show);
}

void TwSplashWnd::showEvent(QShowEvent* event) {
    OnShowWindow(true);
    QWidget::showEvent(event);
}

void TwSplashWnd::hideEvent(QHideEvent* event) {
    OnShowWindow(false);
    QWidget::hideEvent(event);
}

void TwSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap);
    painter.setPen(Qt::black);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(MakerNoticeRect(), flags, MakerNotice());
    painter.drawText(ProductTextRect(), flags, ProductText());
}
