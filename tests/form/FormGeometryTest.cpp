// The settings form on the screens people have: every control shown whole, no scroll bar,
// and the preview left a useful height.
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "preview/CChildView.h"
#include "tests/app/WindowTesting.h"

#include <QGroupBox>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct Screen {
    int width;
    int height;
};

class FormGeometry : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { frame = ShowWindowAt(GetParam().width, GetParam().height); }
    TwConfigView& Form() { return *frame->configPane->view; }
    std::unique_ptr<CMainFrame> frame;
};

TEST_P(FormGeometry, TheFormFitsWithoutScrollingAndThePreviewKeepsItsHeight) {
    EXPECT_FALSE(Form().horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Form().verticalScrollBar()->isVisible());
    // Not only hidden: not needed, the form's smallest size fits the visible part.
    const QSize needed = Form().Form()->minimumSizeHint();
    EXPECT_LE(needed.width(), Form().viewport()->width());
    EXPECT_LE(needed.height(), Form().viewport()->height());
    EXPECT_GE(frame->childView->height(), 400);
    EXPECT_GE(frame->childView->width(), 800);
}

TEST_P(FormGeometry, EveryControlIsShownWholeAndApartFromTheOthers) {
    const QRect visible = Form().viewport()->rect();
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* control : Form().ControlsInOrder()) {
        const QString name = control->objectName();
        ASSERT_TRUE(control->isVisibleTo(frame.get())) << name.toStdString();
        const QRect rect(control->mapTo(Form().viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(visible.contains(rect)) << name.toStdString();
        if (qobject_cast<QGroupBox*>(control) != nullptr) {
            continue;
        }
        // Inside its group's frame, and at least as large as its text needs.
        auto* box = qobject_cast<QGroupBox*>(control->parentWidget());
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_TRUE(box->contentsRect().contains(control->geometry())) << name.toStdString();
        // A size the form sets itself stands for the hint (the "..." button is narrow).
        const QSize least = control->minimumSizeHint().expandedTo(QSize(0, 0));
        const QSize set = control->minimumSize();
        EXPECT_GE(control->width(), set.width() > 0 ? set.width() : least.width())
            << name.toStdString();
        EXPECT_GE(control->height(), set.height() > 0 ? set.height() : least.height())
            << name.toStdString();
        for (const auto& [other, otherRect] : placed) {
            EXPECT_FALSE(rect.intersects(otherRect))
                << name.toStdString() << " over " << other->objectName().toStdString();
        }
        placed.emplace_back(control, rect);
    }
}

// A picture stands on the left of the control it labels, on the same line.
TEST_P(FormGeometry, PicturesStandBesideWhatTheyLabel) {
    const std::pair<int, int> pairs[] = {{1037, 1030}, {1038, 1031}, {1043, 1034}, {1045, 1035},
                                         {1054, 1012}, {1079, 1023}, {1092, 1091}, {1087, 1085}};
    for (const auto& [iconId, controlId] : pairs) {
        const QRect icon = Form().Control(iconId)->geometry();
        const QRect control = Form().Control(controlId)->geometry();
        EXPECT_LT(icon.right(), control.left()) << iconId;
        EXPECT_LT(control.left() - icon.right(), 24) << iconId;
        EXPECT_NEAR(icon.center().y(), control.center().y(), 3) << iconId;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FormGeometry,
                         ::testing::Values(Screen{1366, 768}, Screen{1600, 1000},
                                           Screen{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
