// Walks the real window's widget tree as an assistive tool sees it: every control has a
// name and a description, no two controls share a name, and the keyboard alone reaches
// every control of the form, group after group.
#include "WindowTesting.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "form/TwUpDown.h"
#include "preview/CChildView.h"
#include "ui/TwProgressDlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>

namespace {

QString Said(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? QString() : face->text(text);
}

std::string Describe(QWidget* widget) {
    return (widget->metaObject()->className() + QString(" ") + widget->objectName() + " \"" +
            Said(widget, QAccessible::Name) + "\"")
        .toStdString();
}

// What a user operates or reads, as against what only holds other widgets.
bool IsControl(QWidget* widget) {
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QProgressBar*>(widget) ||
           qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QLabel*>(widget) ||
           qobject_cast<TwUpDown*>(widget) || qobject_cast<CChildView*>(widget);
}

bool IsNamedContainer(QWidget* widget) {
    return qobject_cast<QGroupBox*>(widget) || qobject_cast<QDockWidget*>(widget) ||
           qobject_cast<TwConfigView*>(widget);
}

// The controls a window shows, with every name that is missing or taken twice.
void CheckNames(QWidget* window, std::map<QString, QWidget*>* names) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        if (IsNamedContainer(widget)) {
            EXPECT_FALSE(Said(widget, QAccessible::Name).isEmpty()) << Describe(widget);
            continue;
        }
        if (!IsControl(widget)) {
            continue;
        }
        // On Linux a list is announced by its value and its label; the name it is given
        // is what other platforms read.
        const QString name = qobject_cast<QComboBox*>(widget) != nullptr
                                 ? widget->accessibleName()
                                 : Said(widget, QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << Describe(widget);
        EXPECT_FALSE(Said(widget, QAccessible::Description).isEmpty()) << Describe(widget);
        if (name.isEmpty()) {
            continue;
        }
        const auto [place, added] = names->emplace(name, widget);
        EXPECT_TRUE(added) << Describe(widget) << " and " << Describe(place->second);
    }
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override { frame = ShowWindowAt(1366, 768); }
    TwConfigView& Form() { return *frame->configPane->view; }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(Accessibility, EveryControlHasAUniqueNameAndADescription) {
    std::map<QString, QWidget*> names;
    CheckNames(frame.get(), &names);
    // The walk saw the whole window, not a part of it.
    EXPECT_GT(names.size(), 120u);
    for (const char* expected : {"Resize width, by percentage", "Cut left, by pixel",
                                 "Rotation angle", "Export folder", "Quality"}) {
        EXPECT_EQ(names.count(expected), 1u) << expected;
    }
}

TEST_F(Accessibility, EveryFormControlHasATooltip) {
    for (QWidget* control : Form().ControlsInOrder()) {
        if (qobject_cast<QGroupBox*>(control) == nullptr) {
            EXPECT_FALSE(control->toolTip().isEmpty()) << Describe(control);
        }
    }
    // The toolbar's buttons take theirs from their commands.
    for (QWidget* button : frame->toolBar->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(frame.get())) {
            EXPECT_FALSE(button->toolTip().isEmpty()) << Describe(button);
        }
    }
}

TEST_F(Accessibility, TheProgressDialogsPartsAreNamed) {
    std::map<QString, QWidget*> names;
    frame->progressDlg->show();
    QApplication::processEvents();
    CheckNames(frame->progressDlg, &names);
    frame->progressDlg->hide();
    EXPECT_GE(names.size(), 2u);
}

// The names follow what the fields count, as the units and the sizing modes change.
TEST_F(Accessibility, NumberFieldsAreNamedAfterTheirBlockAndUnit) {
    const struct {
        int clickId;
        int editId;
        const char* name;
    } steps[] = {
        {0, 1050, "Resize width, by percentage"}, {1036, 1050, "Resize width, by percentage"},
        {1047, 1050, "Resize width, by pixel"},   {1048, 1050, "Resize width, by percentage"},
        {0, 1019, "Cut top, by pixel"},           {1074, 1019, "Cut top, by pixel"},
        {1018, 1019, "Cut top, by percentage"},   {0, 1085, "Resize height, by percentage"},
    };
    for (const auto& step : steps) {
        if (step.clickId != 0) {
            Form().Button(step.clickId)->click();
        }
        EXPECT_EQ(Said(Form().Edit(step.editId), QAccessible::Name), step.name) << step.clickId;
    }
    // A sizing mode counts pixels whatever the unit buttons say.
    Form().ModeBox()->setCurrentIndex(1);
    emit Form().ModeBox()->activated(1);
    EXPECT_EQ(Said(Form().Edit(1050), QAccessible::Name), "Resize width, by pixel");
    // The up-down's arrows are named after the field they step.
    auto arrows = Form().UpDown(1049)->findChildren<QAbstractButton*>();
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_EQ(Said(arrows[0], QAccessible::Name), "Increase Resize width, by pixel");
}

// Tab from the first control visits the form group after group, then the rest of the
// window, and comes back.
TEST_F(Accessibility, TabReachesEveryFormControlInTheOrderOfTheGroups) {
    // Every operation switched on, and the export into a folder: all controls enabled.
    for (const int id : {1030, 1033, 1035, 1067, 1074, 1081, 1036, 1091, 1053}) {
        Form().Button(id)->click();
    }
    QApplication::setActiveWindow(frame.get());
    Form().Control(1030)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Form().Control(1030));
    std::vector<int> visited;
    bool listReached = false;
    bool previewReached = false;
    for (int n = 0; n < 200; ++n) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (n > 0 && focus == Form().Control(1030)) {
            break;
        }
        for (int id = 1000; id < 1200; ++id) {
            if (Form().Control(id) == focus) {
                visited.push_back(id);
            }
        }
        listReached |= focus == frame->fileListPane->view;
        previewReached |= focus == frame->childView;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Of a pair of choices Tab stops at the chosen one: "Clockwise", the margins "By Pixel",
    // the sizes "By Percentage", "Export to other folder".
    const std::vector<int> expected = {
        1030, 1031, 1032,                         // Flip
        1033, 1001, 1034,                         // Rotate
        1035, 1009, 1012, 1067, 1013, 1015,       // Cut: left, right
        1074, 1017, 1019, 1081, 1021, 1023,       // top, bottom
        1036, 1048, 1050, 1091, 1084, 1085,       // Resize: width, height
        1094, 1095, 1096,                         // how it resizes
        1053, 1056, 1029, 1114, 1118, 1115, 1113, // Export: where
        1101, 1103, 1105, 1106, 1111, 1108, 1110, // how it is saved
    };
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(listReached);
    EXPECT_TRUE(previewReached);
}

// Without a mouse: the arrow keys choose the other button of a pair, and Tab then stops at
// the new choice.
TEST_F(Accessibility, ArrowKeysChooseAndTabFollowsTheChoice) {
    Form().Button(1036)->click();
    QApplication::setActiveWindow(frame.get());
    Form().Control(1048)->setFocus();
    QTest::keyClick(Form().Control(1048), Qt::Key_Up);
    EXPECT_TRUE(Form().Button(1047)->isChecked());
    EXPECT_EQ(Form().settings.resizeWidthByPixel, 1);
    EXPECT_EQ(QApplication::focusWidget(), Form().Control(1047));
    Form().Control(1036)->setFocus();
    QTest::keyClick(Form().Control(1036), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form().Control(1047));
    // Space on a focused check box switches it.
    QTest::keyClick(Form().Control(1047), Qt::Key_Tab);
    QTest::keyClick(Form().Control(1050), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form().Control(1091));
    QTest::keyClick(Form().Control(1091), Qt::Key_Space);
    EXPECT_EQ(Form().settings.resizeHeightEnabled, 1);
}

} // namespace
