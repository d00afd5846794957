/*
 * Tests of the preview view: how zoom steps and limits behave, the fit-to-view factor, the layout
 * that maps the image into the client area, and the pixels actually drawn. SetClient detaches the
 * view from the frame and sizes its viewport exactly, and TearDown puts it back. Show and the
 * tests that draw their own pictures write displayImage while holding imageLock.
 */
#include "GuiFixture.h"
#include "processing/ImageLock.h"
#include "ui/CommandIds.h"

#include <QScrollBar>
#include <algorithm>
#include <set>

namespace {

class PreviewTest : public GuiTest {
protected:
    // Gives the view a client area of exactly this size.
    void SetClient(int width, int height) {
        frame->configPane->hide();
        frame->fileListPane->hide();
        frame->toolBar->hide();
        // Without a parent the frame's layout no longer decides the view's size; TearDown
        // reattaches it to the frame.
        View().setParent(nullptr);
        // With no frame border and no scroll bars the viewport fills the whole widget, which the
        // assert below checks.
        View().setFrameStyle(0);
        View().setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        View().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        View().resize(width, height);
        View().show();
        // Lets the resize and show take effect before the viewport size is compared.
        QApplication::processEvents();
        ASSERT_EQ(View().viewport()->size(), QSize(width, height));
    }
    void Show(int width, int height) {
        std::lock_guard lock(imageLock);
        MakePattern(&View().displayImage, width, height);
    }
    void TearDown() override {
        View().setParent(frame.get());
        GuiTest::TearDown();
    }
};

TEST_F(PreviewTest, ZoomStepsAndLimits) {
    for (int n = 0; n < 9; ++n) {
        View().OnZoomOut();
    }
    EXPECT_NEAR(View().zoomFactor, 0.1, 1e-6);
    EXPECT_LT(View().zoomFactor, 0.1f + 1e-7f);
    const float smallest = View().zoomFactor;
    View().OnZoomOut();
    EXPECT_EQ(View().zoomFactor, smallest);
    View().OnActualSize();
    // From 1.0 the first step is 0.1, giving 1.1; each later step is 1, so fifteen steps end at
    // 1.1 + 14 = 15.1, and one more is refused.
    for (int n = 0; n < 15; ++n) {
        View().OnZoomIn();
    }
    EXPECT_NEAR(View().zoomFactor, 15.1, 1e-5);
    View().OnZoomIn();
    EXPECT_NEAR(View().zoomFactor, 15.1, 1e-5);
    // From 2.1 the steps are 1 while the factor is above 1.
    View().OnActualSize();
    View().OnZoomIn();
    View().OnZoomIn();
    View().OnZoomOut();
    EXPECT_NEAR(View().zoomFactor, 1.1, 1e-6);
    View().OnZoomOut();
    EXPECT_NEAR(View().zoomFactor, 0.1, 1e-6);
    const float before = View().zoomFactor;
    View().OnZoomOut(); // just below 0: refused
    EXPECT_EQ(View().zoomFactor, before);
}

// The fit factor here is 9.7. At that factor 969 x 484 leaves 31 and 116 pixels spare, halved to
// the offsets 15 and 58, and 99 columns of the source are drawn.
TEST_F(PreviewTest, FitsA100By50ImageIntoA1000By600Client) {
    SetClient(1000, 600);
    Show(100, 50);
    View().OnFitView();
    EXPECT_EQ(View().zoomFactor, 9.7f);
    EXPECT_TRUE(View().fitToView);
    const CChildView::Layout l = View().ComputeLayout(100, 50, 0, 0);
    EXPECT_EQ(l.zoomedWidth, 969);
    EXPECT_EQ(l.zoomedHeight, 484);
    EXPECT_EQ(l.offsetX, 15);
    EXPECT_EQ(l.offsetY, 58);
    EXPECT_EQ(l.sourceRect.width(), 99);
    EXPECT_EQ(l.sourceRect.height(), 50);
}

// A 10 x 10 image fits at 57, above the zoom limit. Zooming in or out from there leaves the factor
// as it is but still ends fit mode, and actual size brings it back to 1.
TEST_F(PreviewTest, FitFactorAboveSixteenIsStoredButNotApplied) {
    SetClient(1000, 600);
    Show(10, 10);
    View().OnFitView();
    EXPECT_EQ(View().zoomFactor, 57.0f);
    EXPECT_TRUE(View().fitToView);
    View().OnZoomIn();
    EXPECT_EQ(View().zoomFactor, 57.0f);
    EXPECT_FALSE(View().fitToView);
    View().OnZoomOut();
    EXPECT_EQ(View().zoomFactor, 57.0f);
    View().OnActualSize();
    EXPECT_EQ(View().zoomFactor, 1.0f);
}

// An empty 200 x 100 client shows a black dot at (99..100, 49..50) on the grey background.
TEST_F(PreviewTest, EmptyViewIsGreyWithATwoByTwoDot) {
    SetClient(200, 100);
    const QImage shot = View().viewport()->grab().toImage();
    int black = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (pixel == qRgb(0, 0, 0)) {
                ++black;
                EXPECT_TRUE(x >= 99 && x <= 100 && y >= 49 && y <= 50) << x << "," << y;
            } else {
                EXPECT_EQ(pixel, qRgb(192, 192, 192)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(black, 4);
}

// The 2 x 2 picture sits at (49, 39) inside a one-pixel black frame. The first row given to
// MakeGrey appears at the bottom, so the rows are stored bottom-up.
TEST_F(PreviewTest, ASmallImageIsCentredFramedAndDrawnOneToOne) {
    SetClient(100, 80);
    {
        std::lock_guard lock(imageLock);
        MakeGrey(&View().displayImage, 2, 2, {10, 20, 30, 40}); // bottom row 10 20
    }
    View().SetZoom(1);
    const QImage shot = View().viewport()->grab().toImage();
    // Picture at (49, 39)..(50, 40); the top row on screen is the stored top row.
    EXPECT_EQ(qRed(shot.pixel(49, 39)), 30);
    EXPECT_EQ(qRed(shot.pixel(50, 39)), 40);
    EXPECT_EQ(qRed(shot.pixel(49, 40)), 10);
    EXPECT_EQ(shot.pixel(48, 38), qRgb(0, 0, 0)); // frame corner
    EXPECT_EQ(shot.pixel(51, 41), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(47, 37), qRgb(192, 192, 192));
}

// A one-pixel checkerboard at 50 %: averaged, every screen pixel is the same grey; picked
// (smoothing off, the plain drawing), the screen shows one colour of the board or stripes.
TEST_F(PreviewTest, ZoomedOutCheckerboardIsFlatGreyWhenSmoothed) {
    SetClient(200, 160);
    {
        std::lock_guard lock(imageLock);
        ASSERT_TRUE(View().displayImage.Create(200, 160, 24));
        for (int row = 0; row < 160; ++row) {
            for (int x = 0; x < 200; ++x) {
                std::fill_n(View().displayImage.Row(row) + 3 * x, 3,
                            uint8_t((x + row) % 2 ? 255 : 0));
            }
        }
    }
    View().SetZoom(0.5f);
    ASSERT_TRUE(View().smoothZoomedOut) << "on by default";
    auto greys = [&] {
        const QImage shot = View().viewport()->grab().toImage();
        std::set<int> levels;
        // The picture's 100 x 80 area in the middle of the client.
        for (int y = 45; y < 115; ++y) {
            for (int x = 55; x < 145; ++x) {
                levels.insert(qRed(shot.pixel(x, y)));
            }
        }
        return levels;
    };
    const std::set<int> smooth = greys();
    ASSERT_EQ(smooth.size(), 1u);
    EXPECT_NEAR(*smooth.begin(), 128, 1);

    bool checked = false;
    ASSERT_TRUE(View().OnCommand(CommandIds::kSmoothZoomedOut));
    ASSERT_TRUE(View().UpdateCommand(CommandIds::kSmoothZoomedOut, &checked));
    EXPECT_FALSE(checked);
    const std::set<int> picked = greys();
    EXPECT_EQ(picked.count(128) + picked.count(127), 0u);
    // Turns smoothing back on, so it is left at its default.
    View().OnCommand(CommandIds::kSmoothZoomedOut);
}

TEST_F(PreviewTest, SourceRectangleFollowsScrolling) {
    SetClient(100, 100);
    View().zoomFactor = 2;
    // At factor 2 the 300 x 200 image becomes 600 x 400, larger than the client, so both offsets
    // are 0 and the scroll positions are halved into source pixels. The top is counted from the
    // bottom because rows are stored bottom-up.
    const CChildView::Layout l = View().ComputeLayout(300, 200, 40, 60);
    EXPECT_EQ(l.offsetX, 0);
    EXPECT_EQ(l.offsetY, 0);
    EXPECT_EQ(l.sourceRect.left(), 20);                         // 40 / 2
    EXPECT_EQ(l.sourceRect.left() + l.sourceRect.width(), 70);  // 100 / 2 + 20
    EXPECT_EQ(l.sourceRect.top(), 120);                         // 200 - (60 + 100) / 2
    EXPECT_EQ(l.sourceRect.top() + l.sourceRect.height(), 170); // 200 - 60 / 2
}

} // namespace
