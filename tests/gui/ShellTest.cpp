// The application as a whole: the splash at start-up and as the about display, and the
// program's pictures on a screen of double density.
#include "TestImages.h"
#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "app/CommandIcons.h"
#include "app/TwSplashWnd.h"
#include "form/FormIcons.h"
#include "preview/CChildView.h"
#include "processing/ImageLock.h"
#include "ui/CommandIds.h"
#include "ui/ThemedIcon.h"

#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace {

CQuillmarApp& App() {
    return *static_cast<CQuillmarApp*>(qApp);
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(App().InitInstance()); }
    void TearDown() override { App().ExitInstance(); }
    TwSplashWnd& Splash() { return *App().SplashWnd(); }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            Splash().OnTimer(TwSplashWnd::kTimerId);
        }
    }
};

TEST_F(Shell, TheSplashShowsForThreeSecondsAtStart) {
    ASSERT_NE(App().SplashWnd(), nullptr);
    EXPECT_TRUE(Splash().IsCreated());
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_TRUE(App().MainFrame()->isVisible());
    EXPECT_EQ(Splash().durationMs, 3000);
    EXPECT_EQ(Splash().size(), QSize(600, 300));
    Ticks(60);
    EXPECT_TRUE(Splash().isVisible());
    Ticks(1);
    EXPECT_FALSE(Splash().isVisible());
}

TEST_F(Shell, AboutShowsTheSplashForTenSeconds) {
    QTest::mouseClick(&Splash(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_FALSE(Splash().isVisible());
    EXPECT_TRUE(App().MainFrame()->OnCmdMsg(CommandIds::kAbout));
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_EQ(Splash().durationMs, 10000);
    Ticks(150);
    // Again while it is still up: the ten seconds start anew.
    App().MainFrame()->OnCmdMsg(CommandIds::kAbout);
    Ticks(200);
    EXPECT_TRUE(Splash().isVisible());
    Ticks(1);
    EXPECT_FALSE(Splash().isVisible());
}

TEST_F(Shell, ExitDestroysTheSplash) {
    App().ExitInstance();
    EXPECT_EQ(App().SplashWnd(), nullptr);
    EXPECT_EQ(App().MainFrame(), nullptr);
    // The about command has nothing to show any more and does no harm.
    App().OnAppAbout();
}

TEST_F(Shell, TheSplashPictureHasTheScreensDensity) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2);
    EXPECT_EQ(Splash().bitmap.size(), QSize(1200, 600));
    EXPECT_EQ(Splash().bitmap.devicePixelRatio(), 2);
    const QPixmap shot = Splash().grab();
    EXPECT_EQ(shot.size(), QSize(1200, 600));
}

TEST_F(Shell, IconsAreDrawnForTheScreensDensityNotScaledUp) {
    const QString zoomIn = CommandIcons::SourceOf(CommandIds::kZoomIn).resource;
    const QIcon own = ThemedIcon::FromSvg(zoomIn);
    const QImage fine = own.pixmap(QSize(32, 32), 2.0).toImage();
    EXPECT_EQ(fine.size(), QSize(64, 64));
    EXPECT_EQ(fine.devicePixelRatio(), 2);
    // The same as the picture drawn on 64 device pixels from the start.
    QImage drawn = ThemedIcon::Render(zoomIn, QSize(64, 64), 1, qApp->palette()).toImage();
    drawn.setDevicePixelRatio(2);
    EXPECT_EQ(fine, drawn);
    const QPixmap form = FormIcons::Draw(FormIcons::Picture::Percent, 2);
    EXPECT_EQ(form.size(), QSize(32, 32));
}

TEST_F(Shell, APhotoAtActualSizeIsDrawnPixelSharp) {
    CChildView& view = *App().MainFrame()->childView;
    {
        std::lock_guard lock(imageLock);
        MakeGrey(&view.displayImage, 2, 2, {10, 20, 30, 40});
    }
    view.SetZoom(1);
    const QImage shot = view.viewport()->grab().toImage();
    ASSERT_EQ(shot.devicePixelRatio(), 2);
    ASSERT_EQ(shot.size(), view.viewport()->size() * 2);
    // No pixel is a blend: only the picture's four greys, the frame and the background.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            colours.insert(shot.pixel(x, y) | 0xff000000u);
        }
    }
    const std::set<QRgb> expected{qRgb(10, 10, 10), qRgb(20, 20, 20), qRgb(30, 30, 30),
                                  qRgb(40, 40, 40), qRgb(0, 0, 0),    qRgb(192, 192, 192)};
    EXPECT_EQ(colours, expected);
    {
        std::lock_guard lock(imageLock);
        view.displayImage.Free();
    }
}

// At half size on a screen of double density, every image pixel has a device pixel of its
// own: nothing of the photo is lost to a back buffer of the window's logical size.
TEST_F(Shell, HalfSizeShowsEveryImagePixelOnItsOwnDevicePixel) {
    CChildView& view = *App().MainFrame()->childView;
    std::set<QRgb> inImage;
    {
        std::lock_guard lock(imageLock);
        MakePattern(&view.displayImage, 8, 8, 7);
        for (int row = 0; row < 8; ++row) {
            for (int x = 0; x < 8; ++x) {
                const Bgr p = PixelAt(view.displayImage, x, row);
                inImage.insert(qRgb(p.r, p.g, p.b));
            }
        }
    }
    ASSERT_EQ(inImage.size(), 64u);
    view.SetZoom(0.5f);
    const QImage shot = view.viewport()->grab().toImage();
    std::set<QRgb> shown;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (inImage.count(shot.pixel(x, y) | 0xff000000u) != 0) {
                shown.insert(shot.pixel(x, y) | 0xff000000u);
            }
        }
    }
    EXPECT_EQ(shown.size(), 64u);
    {
        std::lock_guard lock(imageLock);
        view.displayImage.Free();
    }
}

} // namespace
