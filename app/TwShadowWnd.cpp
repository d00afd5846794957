#include "TwShadowWnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <xcb/xcb.h>

namespace {

int canBlendOverride = -1;

// An X11 display blends translucent windows only while a compositing manager owns the
// selection _NET_WM_CM_S<screen>.
bool X11CompositorRuns(xcb_connection_t* connection) {
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':')) {
        screen = display.mid(dot + 1).toInt();
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()),
        nullptr);
    if (atom == nullptr) {
        return false;
    }
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}

} // namespace

TwShadowWnd::TwShadowWnd()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setObjectName("TwShadowWnd");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TwShadowWnd::OverrideDisplayCanBlend(int canBlend) {
    canBlendOverride = canBlend;
}

bool TwShadowWnd::DisplayCanBlend() {
    if (canBlendOverride >= 0) {
        return canBlendOverride != 0;
    }
    if (QGuiApplication::platformName().startsWith("wayland")) {
        return true; // a Wayland display is its own compositor
    }
    // Only the X11 platform's own connection is asked (the offscreen platform can offer the
    // interface without a connection).
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            x11 != nullptr && x11->connection() != nullptr) {
            return X11CompositorRuns(x11->connection());
        }
    }
    return false;
}

QRect TwShadowWnd::AroundTarget() const {
    return target->frameGeometry().marginsAdded(offsets);
}

bool TwShadowWnd::CreateShadow(QWidget* targetWindow) {
    target = targetWindow;
    if (targetWindow == nullptr) {
        return false;
    }
    // The shadow belongs to the target's owner, as the target does, so that both stay
    // above that window.
    setParent(targetWindow->parentWidget(), windowFlags());
    setGeometry(AroundTarget());
    enabled = DisplayCanBlend();
    return true;
}

void TwShadowWnd::ShowShadow(bool show) {
    if (enabled && show && target != nullptr && target->isVisible()) {
        setGeometry(AroundTarget());
        update();
        QWidget::show();
        // Directly below the target: the target is raised over the shadow just shown. (A
        // display without windows, as in tests, has no stacking order.)
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            target->raise();
        }
    } else {
        hide();
    }
}

QImage TwShadowWnd::PaintShadow(QSize size, qreal ratio) const {
    // The rings are drawn on white, which stands for "transparent"; every other pixel is
    // then given the shadow's constant opacity.
    QImage rings(size * ratio, QImage::Format_RGB32);
    rings.setDevicePixelRatio(ratio);
    rings.fill(Qt::white);
    QPainter painter(&rings);
    const int n = std::max({offsets.left(), offsets.top(), offsets.right(), offsets.bottom()});
    const int d = 2 * cornerRadius;
    painter.setBrush(Qt::white);
    QRect r(QPoint(0, 0), size);
    for (int i = 0; i < n; ++i) {
        const QColor c(outerColor.red() + (innerColor.red() - outerColor.red()) * i / n,
                       outerColor.green() + (innerColor.green() - outerColor.green()) * i / n,
                       outerColor.blue() + (innerColor.blue() - outerColor.blue()) * i / n);
        if (r.isEmpty()) {
            break;
        }
        // A pen of 2 pixels whose outer edge is the ring's rectangle: it covers the ring's
        // own pixel and the next one inwards, so that rounded rings leave no gaps.
        painter.setPen(QPen(c, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QRectF path = QRectF(r).adjusted(1, 1, -1, -1);
        if (d * d > 0) {
            painter.drawRoundedRect(path, cornerRadius, cornerRadius);
        } else {
            painter.drawRect(path);
        }
        r.adjust(1, 1, -1, -1);
    }
    if (target != nullptr) {
        painter.setPen(Qt::NoPen);
        const QPoint origin(offsets.left(), offsets.top());
        if (!target->mask().isEmpty()) {
            painter.setClipRegion(target->mask().translated(origin));
        }
        painter.fillRect(QRect(origin, target->frameGeometry().size()), Qt::white);
    }
    painter.end();

    QImage shadow(rings.size(), QImage::Format_ARGB32);
    shadow.setDevicePixelRatio(ratio);
    const uint a = alpha;
    for (int y = 0; y < rings.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rings.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < rings.width(); ++x) {
            const QRgb p = in[x] | 0xff000000u;
            out[x] = p == 0xffffffffu ? 0u : (p & 0x00ffffffu) | (a << 24);
        }
    }
    return shadow;
}

void TwShadowWnd::paintEvent(QPaintEvent*) {
    if (!enabled) {
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, PaintShadow(size(), devicePixelRatioF()));
}
