/*
 * Checks the main window built by the GUI fixture: the menu titles and entries, the starting check
 * marks, the toolbar's buttons and tips, where the two panes dock, and the window title. Further
 * tests send keys and commands. Accelerators must reach the frame while the focus is in the file
 * list, and a command goes to the view first, reaching the frame's own handlers only when the view
 * does not take it. The last test saves the panes and the form through SaveWorkspace and restores
 * them in a second CMainFrame. It then saves a fresh state again, since the settings file outlives
 * each test.
 */
#include "app/CommandTable.h"
#include "form/TwConfigPane.h"
#include "settings/SettingsText.h"
#include "tests/gui/GuiFixture.h"
#include "ui/CommandIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The text keeps its & mnemonic markers, which the expected lists include.
QString MenuText(const QAction* action) {
    return action->text();
}

TEST_F(GuiTest, MenuHasTheTextsOrderAndCheckMarks) {
    const QList<QAction*> popups = frame->menuBar()->actions();
    // Presets, at index 3, is skipped by the loop below, so entries holds four lists and menu 4
    // takes entries[3].
    ASSERT_EQ(popups.size(), 5);
    const QStringList titles{"&File", "&Resize", "&View", "&Presets", "&Help"};
    const std::vector<QStringList> entries{{"&Add files ...", "&Delete all files", "", "E&xit"},
                                           {"&Resize all files"},
                                           {"View o&riginal", "Preview &processed", "", "Zoom &in",
                                            "Zoom &out", "&Actual size", "&Fit view",
                                            "Fit new photos", "&Smooth zoomed-out view", "",
                                            "&ToolBar", "&FileListBar", "&ConfigBar"},
                                           {"&About ...", "&Online ..."}};
    for (int p : {0, 1, 2, 4}) {
        EXPECT_EQ(popups[p]->text(), titles[p]);
        QStringList texts;
        for (const QAction* action : popups[p]->menu()->actions()) {
            // A separator counts as an empty string, so its position is compared too.
            texts << (action->isSeparator() ? "" : MenuText(action));
        }
        EXPECT_EQ(texts, entries[size_t(p == 4 ? 3 : p)]) << p;
    }
    // At start the three bars are shown, the zoom is actual size and the view shows the original,
    // with smoothing and fitting of new photos on; zoom in, zoom out, fit view and the processed
    // preview are unchecked.
    for (const int id :
         {CommandIds::kToggleToolBar, CommandIds::kToggleFileListBar, CommandIds::kToggleConfigBar,
          CommandIds::kActualSize, CommandIds::kViewOriginal, CommandIds::kSmoothZoomedOut,
          CommandIds::kFitNewPhotos}) {
        EXPECT_TRUE(frame->Action(id)->isChecked()) << id;
    }
    for (const int id : {CommandIds::kZoomIn, CommandIds::kZoomOut, CommandIds::kFitView,
                         CommandIds::kPreviewProcessed}) {
        EXPECT_FALSE(frame->Action(id)->isChecked()) << id;
    }
    EXPECT_EQ(frame->windowTitle(), "Quillmar");
}

TEST_F(GuiTest, ToolBarHasTheButtonsInOrderWithTips) {
    QStringList tips;
    for (const QAction* action : frame->toolBar->actions()) {
        // A separator is recorded as "|", so the grouping of the buttons is part of the
        // comparison.
        tips << (action->isSeparator() ? "|" : action->toolTip());
    }
    EXPECT_EQ(tips, (QStringList{"Add files", "Delete all files", "|", "Resize all files", "|",
                                 "Zoom in", "Zoom out", "Actual size", "Fit view", "|",
                                 "View original", "Preview processed", "|", "About", "|", "Exit"}));
    EXPECT_EQ(frame->toolBar->iconSize(), QSize(32, 32));
    EXPECT_EQ(frame->Action(CommandIds::kResize)->statusTip(), "Start to resize all files.");
    EXPECT_EQ(frame->Action(CommandIds::kActualSize)->statusTip(), "Unzoom the photo,actual size.");
}

TEST_F(GuiTest, PanesStartDockedWithTheirCaptions) {
    EXPECT_EQ(frame->dockWidgetArea(frame->configPane), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->fileListPane), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame->configPane->windowTitle(), "ConfigBar");
    EXPECT_EQ(frame->fileListPane->windowTitle(), "FileListBar");
    // The bottom-right corner belongs to the bottom area, so the config pane runs under the file
    // list too. The config pane docks only at the bottom, the file list on either side.
    EXPECT_EQ(frame->corner(Qt::BottomRightCorner), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->configPane->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->fileListPane->allowedAreas(),
              Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

// Accelerators are translated before any child control sees the key, wherever the focus.
TEST_F(GuiTest, AcceleratorsWorkWithTheFocusInTheList) {
    // The list gets an item and the focus, and the keys go to its viewport, so each accelerator
    // must act while a child control has the focus.
    List().AddFile(QString::fromStdString(Picture("a.png", 4, 4)));
    List().setFocus();
    QApplication::processEvents();
    QTest::keyClick(List().viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(frame->configPane->isHidden());
    EXPECT_FALSE(frame->Action(CommandIds::kToggleConfigBar)->isChecked());
    QTest::keyClick(List().viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(frame->configPane->isHidden());
    QTest::keyClick(List().viewport(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(frame->fileListPane->isHidden());
    // With the list hidden, this Ctrl+L goes to the view instead. Hiding and showing keep the
    // list's items.
    QTest::keyClick(frame->childView, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(frame->fileListPane->isHidden());
    EXPECT_EQ(List().topLevelItemCount(), 1); // hiding kept the items
    QTest::keyClick(frame->childView, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(frame->toolBar->isHidden());
    // The second Ctrl+T shows the toolbar again.
    QTest::keyClick(frame->childView, Qt::Key_T, Qt::ControlModifier);
    // Ctrl+A selects nothing in the list: it shows the loaded image (here: no image).
    List().topLevelItem(0)->setSelected(false);
    QTest::keyClick(List().viewport(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(List().topLevelItem(0)->isSelected());
    EXPECT_TRUE(View().showOriginal);
    // Zoom keys reach the view from the list.
    QTest::keyClick(List().viewport(), Qt::Key_Up, Qt::ControlModifier);
    // EXPECT_FLOAT_EQ lets a computed 1.1 differ from the literal in its last bits. Ctrl+= returns
    // to actual size, exactly 1.0, and Ctrl+F turns fitting on.
    EXPECT_FLOAT_EQ(View().zoomFactor, 1.1f);
    QTest::keyClick(List().viewport(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(View().zoomFactor, 1.0f);
    QTest::keyClick(List().viewport(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(View().fitToView);
}

TEST_F(GuiTest, TheViewTakesItsCommandsBeforeTheFrame) {
    // A zoom command is handled by the view: the frame's own handlers never see it.
    EXPECT_TRUE(View().OnCommand(CommandIds::kZoomIn));
    EXPECT_FALSE(View().OnCommand(CommandIds::kToggleConfigBar));
    // Through the frame, actual size still reaches the view and undoes the zoom-in above to 1.0;
    // an id nobody handles returns false.
    EXPECT_TRUE(frame->OnCmdMsg(CommandIds::kActualSize));
    EXPECT_EQ(View().zoomFactor, 1.0f);
    EXPECT_FALSE(frame->OnCmdMsg(12345));
}

// The window's panes and the form come back as they were left: switches, units, values
// (sizes too, which a fresh form sets to 100 %), the export choice and the saving choices.
// One test, as both write the one settings file.
TEST_F(GuiTest, WorkspaceStateIsSavedAndRestored) {
    // Each value set here differs from a fresh form's, so a field lost between saving and
    // restoring fails the comparison.
    frame->toolBar->hide();
    ProcessingSettings left;
    left.rotateEnabled = 1;
    left.rotateAngle = 12.5f;
    left.resizeWidthEnabled = 1;
    left.resizeWidthByPixel = 1;
    left.resizeWidthValue = 1920;
    left.resizeSmooth = 1;
    left.overwriteOriginal = 0;
    left.exportFolder = "/tmp/web copies";
    left.saveFormat = ProcessingSettings::SaveFormat::Jpeg;
    left.jpegQuality = 88;
    frame->configPane->view->ApplySettings(left);
    frame->SaveWorkspace();
    {
        // A second window in its own scope restores from what SaveWorkspace wrote and is destroyed
        // before the cleanup below.
        CMainFrame other;
        other.show();
        other.RestoreWorkspace();
        QApplication::processEvents();
        EXPECT_TRUE(other.toolBar->isHidden());
        EXPECT_FALSE(other.Action(CommandIds::kToggleToolBar)->isChecked());
        const ProcessingSettings& back = other.configPane->view->settings;
        // Comparing the two written texts compares every setting at once, not only the fields set
        // above.
        EXPECT_EQ(SettingsText::Write(back), SettingsText::Write(left));
        TwConfigView& form = *other.configPane->view;
        // The controls must follow the settings as well. 1094 is the resize's smoothing, 1047 and
        // 1050 the width by pixel and its value, and 1056 is enabled because overwriteOriginal is
        // 0. The angle shows with two decimals.
        EXPECT_TRUE(form.Button(1094)->isChecked());
        EXPECT_TRUE(form.Button(1047)->isChecked()); // width by pixel
        EXPECT_EQ(form.Edit(1050)->text(), "1920");
        EXPECT_EQ(form.Edit(1056)->text(), "/tmp/web copies");
        EXPECT_TRUE(form.Edit(1056)->isEnabled());
        EXPECT_EQ(form.AngleBox()->currentText(), "12.50");
    }
    // Back to a fresh window for the tests that follow.
    frame->toolBar->show();
    frame->configPane->view->ApplySettings(ProcessingSettings{});
    frame->SaveWorkspace();
}

} // namespace
