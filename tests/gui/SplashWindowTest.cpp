// The splash window and its shadow: the rings as painted, the timing counted in ticks, the
// click, and the texts drawn in their rectangles.
#include "QuillmarBuildInfo.h"
#include "TempDir.h"
#include "app/TwShadowWnd.h"
#include "app/TwSplashWnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The shadow of a 600 x 300 target with the splash's values and the given offsets.
struct ShadowCase {
    // Becomes the suffix of the test's name through the naming lambda of the instantiation below.
    const char* name;
    // The shadow's width on each side; Paint grows the target's size by these to get the image
    // size.
    QMargins offsets;
    // Zero leaves the outermost ring in the image's corner pixels; any other value leaves those
    // pixels clear, as CornersFollowTheRadius checks.
    int cornerRadius;
};

// A 600 x 300 target widget and a shadow pointed at it, configured from the case.
class ShadowRings : public ::testing::TestWithParam<ShadowCase> {
protected:
    void SetUp() override {
        target.resize(600, 300);
        shadow.target = &target;
        shadow.offsets = GetParam().offsets;
        shadow.cornerRadius = GetParam().cornerRadius;
    }
    // The image is the target grown by the offsets, for example 600 x 300 with 6 on each side
    // gives 612 x 312; a ratio of 2 doubles the pixels and sets the device pixel ratio.
    QImage Paint(qreal ratio = 1) const {
        return shadow.PaintShadow(target.size().grownBy(shadow.offsets), ratio);
    }
    // Declared before the shadow, so it is built first and destroyed last, and the shadow's
    // pointer to it stays valid for the shadow's whole life.
    QWidget target;
    TwShadowWnd shadow;
};

// The ring colours of the splash's shadow: from grey 160 outside to 27 next to the target.
const int kRingGrey[6] = {160, 134, 107, 80, 54, 27};

// Ring 0 is the outermost; the pixel must be at the shadow's alpha 64 with all three channels
// equal to that ring's grey; the ring must be below 6 to stay inside kRingGrey.
void ExpectRing(const QImage& image, QPoint at, int ring, const char* side) {
    const QRgb pixel = image.pixel(at);
    EXPECT_EQ(qAlpha(pixel), 64) << side << " ring " << ring;
    EXPECT_EQ(qRed(pixel), kRingGrey[ring]) << side << " ring " << ring;
    EXPECT_EQ(qGreen(pixel), kRingGrey[ring]) << side << " ring " << ring;
    EXPECT_EQ(qBlue(pixel), kRingGrey[ring]) << side << " ring " << ring;
}

// Only the alpha is checked: a clear pixel's colour channels do not matter.
void ExpectClear(const QImage& image, QPoint at, const char* what) {
    EXPECT_EQ(qAlpha(image.pixel(at)), 0) << what << " at " << at.x() << "," << at.y();
}

// Each side shows as many rings as its offset, outermost first, so with UnequalOffsets (2, 6, 6,
// 2) only rings 0 and 1 appear on the left and bottom.
TEST_P(ShadowRings, RingsFadeInwardsAndTheTargetsAreaIsClear) {
    const QImage image = Paint();
    const QMargins m = shadow.offsets;
    ASSERT_EQ(image.size(), QSize(600 + m.left() + m.right(), 300 + m.top() + m.bottom()));
    const int w = image.width();
    const int h = image.height();
    // Each side shows its outer rings, as many as its offset; the rest lies under the
    // target and is cleared.
    for (int i = 0; i < m.left(); ++i) {
        ExpectRing(image, QPoint(i, h / 2), i, "left");
    }
    for (int i = 0; i < m.right(); ++i) {
        ExpectRing(image, QPoint(w - 1 - i, h / 2), i, "right");
    }
    for (int i = 0; i < m.top(); ++i) {
        ExpectRing(image, QPoint(w / 2, i), i, "top");
    }
    for (int i = 0; i < m.bottom(); ++i) {
        ExpectRing(image, QPoint(w / 2, h - 1 - i), i, "bottom");
    }
    // The first pixel past each offset belongs to the target and must be clear, so no ring is
    // drawn under the target.
    ExpectClear(image, QPoint(m.left(), h / 2), "target's left edge");
    ExpectClear(image, QPoint(w - 1 - m.right(), h / 2), "target's right edge");
    ExpectClear(image, QPoint(w / 2, m.top()), "target's top edge");
    ExpectClear(image, QPoint(w / 2, h - 1 - m.bottom()), "target's bottom edge");
    ExpectClear(image, QPoint(w / 2, h / 2), "target's middle");
    // Every pixel is either clear or drawn at the shadow's one opacity.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(image.pixel(x, y));
            // An assertion rather than an expectation, so one bad pixel stops the loop instead of
            // reporting every pixel of a 612 x 312 image.
            ASSERT_TRUE(a == 0 || a == 64) << x << "," << y << " alpha " << a;
        }
    }
}

TEST_P(ShadowRings, CornersFollowTheRadius) {
    const QImage image = Paint();
    const int w = image.width();
    const int h = image.height();
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        if (GetParam().cornerRadius == 0) {
            ExpectRing(image, corner, 0, "square corner");
        } else {
            ExpectClear(image, corner, "round corner");
        }
    }
}

TEST_P(ShadowRings, DoubleDensityDrawsTheSameRingsTwiceAsFine) {
    const QImage fine = Paint(2);
    const QImage plain = Paint(1);
    ASSERT_EQ(fine.size(), plain.size() * 2);
    EXPECT_EQ(fine.devicePixelRatio(), 2);
    const int h = plain.height();
    for (int i = 0; i < shadow.offsets.left(); ++i) {
        // Fine row h is twice plain row h / 2 (312 = 2 x 156, 308 = 2 x 154), and each plain pixel
        // i must reappear at fine columns 2i and 2i + 1.
        EXPECT_EQ(fine.pixel(2 * i, h), plain.pixel(i, h / 2)) << i;
        EXPECT_EQ(fine.pixel(2 * i + 1, h), plain.pixel(i, h / 2)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shadow, ShadowRings,
                         ::testing::Values(ShadowCase{"SplashValues", QMargins(6, 6, 6, 6), 6},
                                           ShadowCase{"SquareCorners", QMargins(6, 6, 6, 6), 0},
                                           ShadowCase{"UnequalOffsets", QMargins(2, 6, 6, 2), 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Painting needs only a size and the offsets: with 6 per side on 40 x 30, the middle row 15 shows
// ring 0 at x 0 and ring 5 at x 5.
TEST(ShadowWindow, WithoutATargetNothingIsCreatedAndOnlyTheRingsArePainted) {
    TwShadowWnd shadow;
    EXPECT_FALSE(shadow.CreateShadow(nullptr));
    shadow.offsets = QMargins(6, 6, 6, 6);
    const QImage image = shadow.PaintShadow(QSize(40, 30), 1);
    ExpectRing(image, QPoint(0, 15), 0, "left");
    ExpectRing(image, QPoint(5, 15), 5, "left");
    // The last ring's two-pixel pen also covers the next pixel inwards.
    ExpectRing(image, QPoint(6, 15), 5, "left, inside");
    ExpectClear(image, QPoint(20, 15), "middle");
}

// Shows and hides the shadow as the display allows, restoring the display's answer after.
class ShadowDisplay : public ::testing::Test {
protected:
    // -1 hands the answer back to the display, so an override never leaks into the next test.
    void TearDown() override { TwShadowWnd::OverrideDisplayCanBlend(-1); }
};

TEST_F(ShadowDisplay, AShadowIsNeverShownWhereTheDisplayCannotBlend) {
    // Forcing 0 makes the shadow believe the display cannot blend, whatever the real display says.
    TwShadowWnd::OverrideDisplayCanBlend(0);
    QWidget target(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    target.setGeometry(100, 100, 200, 100);
    target.show();
    TwShadowWnd shadow;
    ASSERT_TRUE(shadow.CreateShadow(&target));
    EXPECT_FALSE(shadow.enabled);
    shadow.ShowShadow(true);
    EXPECT_FALSE(shadow.isVisible());
}

TEST_F(ShadowDisplay, AShadowFollowsItsVisibleTargetOnly) {
    TwShadowWnd::OverrideDisplayCanBlend(1);
    QWidget target(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    target.setGeometry(100, 100, 200, 100);
    TwShadowWnd shadow;
    ASSERT_TRUE(shadow.CreateShadow(&target));
    EXPECT_TRUE(shadow.enabled);
    shadow.ShowShadow(true);
    // ShowShadow does nothing while the target is hidden, even when asked to show.
    EXPECT_FALSE(shadow.isVisible()) << "the target is not visible yet";
    target.show();
    shadow.ShowShadow(true);
    EXPECT_TRUE(shadow.isVisible());
    // The target at 100,100 sized 200 x 100 grows by 5 on each side here, giving 95,95 and 210 x
    // 110.
    EXPECT_EQ(shadow.geometry(), QRect(95, 95, 210, 110));
    // Both flags make input go to the windows beneath the shadow.
    EXPECT_TRUE(shadow.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(shadow.windowFlags() & Qt::WindowTransparentForInput);
    // Placed anew at each call, after the target has moved.
    target.move(300, 200);
    shadow.ShowShadow(true);
    EXPECT_EQ(shadow.geometry(), QRect(295, 195, 210, 110));
    shadow.ShowShadow(false);
    EXPECT_FALSE(shadow.isVisible());
}

// A splash window made from the program's picture, over a frame-like owner.
class SplashWindow : public ::testing::Test {
protected:
    // Blending is forced on so the splash's shadow is enabled; the owner must be shown first so
    // the splash can be centred on its frame.
    void SetUp() override {
        TwShadowWnd::OverrideDisplayCanBlend(1);
        owner.setGeometry(60, 40, 700, 500);
        owner.show();
        ASSERT_TRUE(splash.LoadFromResource(TwSplashWnd::kSplashPicture));
        ASSERT_TRUE(splash.CreateSplash(&owner));
    }
    void TearDown() override { TwShadowWnd::OverrideDisplayCanBlend(-1); }
    // Each tick of the splash's own timer adds 50 ms to elapsedMs, so 60 ticks are 3000 ms.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            splash.OnTimer(TwSplashWnd::kTimerId);
        }
    }
    QWidget owner;
    TwSplashWnd splash;
};

// The window takes the picture's size and is centred on its owner's frame, and its shadow carries
// the splash's own offsets, radius and alpha.
TEST_F(SplashWindow, IsThePicturesSizeCentredOverItsOwnerWithItsShadow) {
    EXPECT_EQ(splash.size(), QSize(600, 300));
    EXPECT_EQ(splash.bitmap.format(), QImage::Format_RGB888);
    EXPECT_EQ(splash.geometry().center(), owner.frameGeometry().center());
    EXPECT_EQ(splash.shadow.offsets, QMargins(6, 6, 6, 6));
    EXPECT_EQ(splash.shadow.cornerRadius, 6);
    EXPECT_EQ(splash.shadow.alpha, 64);
    splash.Show(3000);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.shadow.isVisible());
    EXPECT_EQ(splash.shadow.geometry(), splash.geometry().marginsAdded(QMargins(6, 6, 6, 6)));
}

struct TimingCase {
    int durationMs;
    // The splash hides on the tick after this one.
    int visibleTicks; // the last tick after which it is still visible
};

class SplashTiming : public SplashWindow, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SplashTiming, HidesOnTheFirstTickPastItsTime) {
    ASSERT_TRUE(splash.Show(GetParam().durationMs));
    Ticks(GetParam().visibleTicks);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.shadow.isVisible());
    EXPECT_EQ(splash.elapsedMs, GetParam().visibleTicks * 50);
    Ticks(1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.shadow.isVisible());
    // Hiding resets both counters, so a later Show starts from zero.
    EXPECT_EQ(splash.elapsedMs, 0);
    EXPECT_EQ(splash.durationMs, 0);
    // Hidden it stays, tick after tick, until the next Show.
    Ticks(5);
    EXPECT_FALSE(splash.isVisible());
}

// The splash hides only once elapsedMs exceeds the duration: 3000 ms is still shown at 60 ticks
// (3000) and hidden at 61 (3050), 3025 ms hides at the same tick, and 0 ms hides on the first
// tick.
INSTANTIATE_TEST_SUITE_P(Splash, SplashTiming,
                         ::testing::Values(TimingCase{3000, 60}, TimingCase{10000, 200},
                                           TimingCase{1000, 20}, TimingCase{3025, 60},
                                           TimingCase{0, 0}),
                         [](const auto& info) {
                             return "Ms" + std::to_string(info.param.durationMs);
                         });

// After 50 ticks (2500 ms), Show(10000) sets elapsedMs back to 0, so the full 200 ticks must pass
// again before it hides.
TEST_F(SplashWindow, AboutWhileShowingStartsTheCountAgain) {
    splash.Show(3000);
    Ticks(50);
    splash.Show(10000);
    EXPECT_EQ(splash.elapsedMs, 0);
    Ticks(200);
    EXPECT_TRUE(splash.isVisible());
    Ticks(1);
    EXPECT_FALSE(splash.isVisible());
}

// A timer id other than kTimerId is ignored and adds nothing to elapsedMs.
TEST_F(SplashWindow, OtherTimersDoNotCount) {
    splash.Show(3000);
    for (int i = 0; i < 100; ++i) {
        splash.OnTimer(TwSplashWnd::kTimerId + 1);
    }
    EXPECT_EQ(splash.elapsedMs, 0);
    EXPECT_TRUE(splash.isVisible());
}

// A click resets the counters just as the timer's last tick does.
TEST_F(SplashWindow, AClickHidesItAndItsShadowAtOnce) {
    splash.Show(10000);
    Ticks(3);
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.shadow.isVisible());
    EXPECT_EQ(splash.elapsedMs, 0);
    EXPECT_EQ(splash.durationMs, 0);
    // And it comes back for the next Show.
    EXPECT_TRUE(splash.Show(10000));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.shadow.isVisible());
}

// The real timer is used here; up to 5 s are allowed for a 100 ms display.
TEST_F(SplashWindow, TheRealTimerHidesItToo) {
    splash.Show(100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000));
}

// Before CreateSplash, Show fails and leaves the default duration of 1000 untouched, while
// SetDuration still works; loading resource 1 or a missing file fails.
TEST(SplashWithoutWindow, ShowDoesNothingUntilTheWindowIsCreated) {
    TwSplashWnd splash;
    EXPECT_EQ(splash.durationMs, 1000);
    EXPECT_EQ(splash.elapsedMs, 0);
    EXPECT_FALSE(splash.Show(3000));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.durationMs, 1000);
    EXPECT_TRUE(splash.SetDuration(5000));
    EXPECT_EQ(splash.durationMs, 5000);
    EXPECT_FALSE(splash.LoadFromResource(1)) << "no such picture";
    EXPECT_FALSE(splash.LoadFromFile("/nonexistent/picture.png"));
}

TEST(SplashTexts, TheVersionAndTheNoticeComeFromTheBuild) {
    EXPECT_EQ(TwSplashWnd::ProductText(), "Quillmar " QUILLMAR_VERSION);
    // The version must have four numeric parts after the product's name.
    EXPECT_TRUE(TwSplashWnd::ProductText().contains(
        QRegularExpression(R"(^Quillmar \d+\.\d+\.\d+\.\d+$)")));
    // One newline separates the notice's two lines.
    EXPECT_EQ(TwSplashWnd::MakerNotice().count('\n'), 1) << "two lines";
    EXPECT_TRUE(TwSplashWnd::MakerNotice().contains("TARNWELL"));
}

// The dark pixels of a painted splash window over a white picture, as rows of a band.
struct DarkRows {
    // First and last dark rows seen, -1 meaning none yet, and the count of runs of consecutive
    // dark rows.
    int first = -1, last = -1, bands = 0;
};

TEST(SplashPainting, TextsAreDrawnInTheirRectanglesOnly) {
    TempDir dir;
    // A transparent picture with one white pixel, saved so LoadFromFile has a real file to read.
    QImage white(600, 300, QImage::Format_ARGB32);
    white.fill(Qt::transparent);
    white.setPixelColor(0, 0, Qt::white);
    ASSERT_TRUE(white.save(QString::fromStdString(dir.File("white.png"))));
    TwSplashWnd splash;
    ASSERT_TRUE(splash.LoadFromFile(QString::fromStdString(dir.File("white.png"))));
    // Transparent pixels stand over black.
    EXPECT_EQ(splash.bitmap.pixelColor(1, 1), QColor(Qt::black));
    // An all-white bitmap leaves the texts as the only dark pixels in the painted window.
    splash.bitmap.fill(Qt::white);
    // CreateSplash works without an owner, which is enough to grab the painting.
    ASSERT_TRUE(splash.CreateSplash(nullptr));
    const QImage painted = splash.grab().toImage();
    ASSERT_EQ(painted.size(), QSize(600, 300));
    const QRect notice = TwSplashWnd::MakerNoticeRect();
    const QRect product = TwSplashWnd::ProductTextRect();
    DarkRows noticeRows, productRows;
    int outside = 0;
    for (int y = 0; y < painted.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < painted.width(); ++x) {
            if (qGray(painted.pixel(x, y)) < 128) {
                dark = true;
                // Any dark pixel outside both rectangles counts against the test, which expects
                // none.
                if (!notice.contains(x, y) && !product.contains(x, y)) {
                    ++outside;
                }
            }
        }
        // A row is assigned by whether it lies within the notice's rows, else the product's, else
        // neither.
        DarkRows* rows = notice.contains(notice.left(), y)     ? &noticeRows
                         : product.contains(product.left(), y) ? &productRows
                                                               : nullptr;
        if (rows != nullptr && dark) {
            // A dark row that does not follow the previous dark row starts a new band: dark rows
            // 10 to 14 and 18 to 22 give two bands.
            if (rows->last != y - 1) {
                ++rows->bands;
            }
            if (rows->first < 0) {
                rows->first = y;
            }
            rows->last = y;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(noticeRows.bands, 2) << "the notice's two lines";
    EXPECT_EQ(productRows.bands, 1);
    // Drawn from the rectangles' tops, left-aligned.
    EXPECT_LT(noticeRows.first, notice.top() + 6);
    EXPECT_LT(productRows.first, product.top() + 6);
}

} // namespace
