#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <cstdint>

// A soft drop shadow around another top-level window, its target: a frameless tool window
// that ignores input, lies directly below the target and reaches `offsets` beyond it. It
// paints rings fading from outerColor at its edge towards innerColor next to the target,
// at the constant opacity alpha; the target's own area stays fully transparent.
//
// Translucency needs a compositing display. Where none runs, `enabled` stays false: the
// shadow then paints nothing and is never shown, and the target looks as without it.
// The shadow does not follow the target by itself; it is placed anew at each ShowShadow.
//
// Threading: user-interface thread.
class TwShadowWnd : public QWidget {
    Q_OBJECT
public:
    TwShadowWnd();

    uint8_t alpha = 64;
    QMargins offsets{5, 5, 5, 5};
    int cornerRadius = 5;
    QPointer<QWidget> target;
    QColor innerColor{0, 0, 0};
    QColor outerColor{160, 160, 160};
    bool enabled = false;

    // Stores the target and makes the window around it; false when the target is null.
    bool CreateShadow(QWidget* targetWindow);
    // Places the shadow around its visible target and shows it, or hides it.
    void ShowShadow(bool show);

    // The shadow's picture for a client area of `size` (ARGB, not premultiplied, at the given
    // device pixel ratio): the rings at alpha, everything else transparent.
    QImage PaintShadow(QSize size, qreal devicePixelRatio) const;

    // Whether the display can blend translucent windows (a compositing manager runs).
    // Tests can decide it instead of the display.
    static bool DisplayCanBlend();
    static void OverrideDisplayCanBlend(int canBlend); // 1, 0, or -1 to ask the display

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect AroundTarget() const;
};
