#pragma once

#include "TwShadowWnd.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

// A borderless picture window with a drop shadow: the product's picture, the maker's
// notice and the product name with its version. It shows itself for a given time when
// asked, counted in ticks of its 50 ms timer, and hides when the time is up or when it is
// clicked; it lives until the program ends.
//
// The picture is rendered for the display's device pixel ratio, so the window is as sharp
// on a high-density screen as on a normal one; its size is the picture's size in
// device-independent pixels.
//
// Threading: user-interface thread.
class TwSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerId = 1;
    static constexpr int kTickMs = 50;
    static constexpr int kSplashPicture = 331;

    TwSplashWnd();
    ~TwSplashWnd() override;

    QImage bitmap;
    int durationMs = 1000;
    int elapsedMs = 0;
    QFont font;
    TwShadowWnd shadow;

    // The picture from an image file, over opaque black where it is transparent.
    virtual bool LoadFromFile(const QString& path);
    // The picture from the program's resources (kSplashPicture).
    virtual bool LoadFromResource(int id);
    virtual bool SetDuration(int ms);
    // Shows the window for `ms` milliseconds; false when its window was never created.
    virtual bool Show(int ms);

    // Creates the window over `owner` (may be null), centred, with its shadow.
    bool CreateSplash(QWidget* owner);
    bool IsCreated() const { return created; }

    // One tick of timer `id`; the window's own timer calls it every 50 ms.
    void OnTimer(int id);

    // The two texts and the rectangles they are drawn in.
    static QString MakerNotice();
    static QString ProductText();
    static QRect MakerNoticeRect() { return QRect(QPoint(30, 80), QPoint(549, 119)); }
    static QRect ProductTextRect() { return QRect(QPoint(30, 160), QPoint(549, 199)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnCreate(QWidget* owner);
    void CenterWindow(QWidget* owner);
    void OnShowWindow(bool show);

    bool created = false;
    int timerId = 0;
};
