// The commands that join the list, the preview and the progress dialog, run for real on
// small files.
#include "GuiFixture.h"
#include "app/WorkRunner.h"
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "image/TwTool.h"
#include "preview/PreviewController.h"
#include "processing/ImageLock.h"
#include "processing/StageSizes.h"
#include "ui/CommandIds.h"

#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

namespace {

// Reads column 2 of every top-level row in row order; that column holds each file's status
// ("Ready", "OK" or "Error"), so one comparison checks the outcome of every file at once.
QStringList Statuses(TwFileListView& list) {
    QStringList statuses;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        statuses << list.topLevelItem(i)->text(2);
    }
    return statuses;
}

// Reads the width and height of the view's display image under imageLock, the same lock the tests
// hold when they read the view's other images; an empty image gives 0x0.
QSize Shown(CChildView& view) {
    std::lock_guard lock(imageLock);
    return QSize(view.displayImage.Width(), view.displayImage.Height());
}

// AddFile returns false and adds no row for a path already listed, but a path that differs only in
// letter case ("Photo" and "photo") gets a second row, so the duplicate check compares paths
// case-sensitively.
TEST_F(GuiTest, AddFileSkipsExactDuplicatesOnly) {
    const QString path = QString::fromStdString(Picture("Photo.png", 3, 3));
    EXPECT_TRUE(List().AddFile(path));
    EXPECT_FALSE(List().AddFile(path));
    EXPECT_TRUE(List().AddFile(QString(path).replace("Photo", "photo")));
    ASSERT_EQ(List().topLevelItemCount(), 2);
    const QTreeWidgetItem* item = List().topLevelItem(0);
    EXPECT_EQ(item->text(0), "Photo.png");
    EXPECT_EQ(item->text(1), "PNG image");
    EXPECT_EQ(item->text(2), "Ready");
    EXPECT_EQ(item->text(3), path);
}

// b.JPG and d.gif are already rows 0 and 1, and chooseFiles is replaced so kAddFiles runs without
// a dialog; of the five chosen paths only a, c and e are new, and they land in rows 2 to 4 in the
// order chosen.
TEST_F(GuiTest, ChoosingFilesAppendsTheNewOnesInOrder) {
    QStringList chosen;
    for (const char* name : {"a.jpg", "b.JPG", "c.png", "d.gif", "e.tif"}) {
        chosen << QString::fromStdString(Picture(name, 2, 2));
    }
    List().AddFile(chosen[1]);
    List().AddFile(chosen[3]);
    List().chooseFiles = [&](QWidget*) { return chosen; };
    frame->OnCmdMsg(CommandIds::kAddFiles);
    ASSERT_EQ(List().topLevelItemCount(), 5);
    EXPECT_EQ(List().topLevelItem(2)->text(0), "a.jpg");
    EXPECT_EQ(List().topLevelItem(3)->text(0), "c.png");
    EXPECT_EQ(List().topLevelItem(4)->text(0), "e.tif");
    EXPECT_EQ(TwFileListView::FileFilters().size(), 10);
}

// A client width of 600 gives 200, 100, 100 and 150, which is a third, a sixth, a sixth and a
// quarter of the width; the four columns leave 50 pixels unused.
TEST_F(GuiTest, ColumnWidthsFollowTheClientWidth) {
    List().ApplyColumnWidths(600);
    EXPECT_EQ(List().columnWidth(0), 200);
    EXPECT_EQ(List().columnWidth(1), 100);
    EXPECT_EQ(List().columnWidth(2), 100);
    EXPECT_EQ(List().columnWidth(3), 150);
}

// A separator is recorded as "" so the expected list shows where it sits; the menu is deleted here
// because the caller owns what BuildContextMenu returns.
TEST_F(GuiTest, ContextMenuHoldsTheListsOwnCommands) {
    QMenu* menu = List().BuildContextMenu();
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? "" : action->text());
    }
    EXPECT_EQ(texts, (QStringList{"&Resize selected files", "", "&Add Files ...",
                                  "&Delete selected Files"}));
    delete menu;
}

// Flip and a 50% width are already set, yet the double-click shows the file at its loaded 40x20,
// because opening a file displays the original; the progress dialog shows the file's path, and the
// frame is enabled again once the load ends.
TEST_F(GuiTest, DoubleClickOpensTheFileAndTheDisplayModesSwitch) {
    const std::string path = Picture("shot.png", 40, 20);
    List().AddFile(QString::fromStdString(path));
    frame->configPane->view->settings.flipEnabled = 1;
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    const QRect row = List().visualItemRect(List().topLevelItem(0));
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(View().currentFile, path);
    EXPECT_EQ(Shown(View()), QSize(40, 20)); // as loaded
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->progressDlg->ShownText().toStdString(), path);

    // Switching to the processed preview applies the 50% width, so 40x20 becomes 20x10 and the
    // menu action becomes checked.
    frame->OnCmdMsg(CommandIds::kPreviewProcessed);
    EXPECT_FALSE(View().showOriginal);
    EXPECT_EQ(Shown(View()), QSize(20, 10));
    EXPECT_TRUE(frame->Action(CommandIds::kPreviewProcessed)->isChecked());
    // Going back to the original shows 40x20 again, and the test expects resizedImage to be empty
    // at this point.
    frame->OnCmdMsg(CommandIds::kViewOriginal);
    EXPECT_EQ(Shown(View()), QSize(40, 20));
    {
        std::lock_guard lock(imageLock);
        EXPECT_TRUE(View().resizedImage.IsEmpty());
    }
    // A double-click below the last item does nothing.
    View().currentFile = "untouched";
    // The point 3 pixels above the viewport's bottom edge lies below the only row, so no file
    // opens; this needs a viewport taller than one row.
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {},
                       QPoint(5, List().viewport()->height() - 3));
    EXPECT_EQ(View().currentFile, "untouched");
}

// The preview shows a.png; deleting the row of b.png leaves it in place, while deleting a.png's
// row clears the display to 0x0.
TEST_F(GuiTest, DeletingTheShownFileEmptiesThePreview) {
    const std::string a = Picture("a.png", 6, 6);
    const std::string b = Picture("b.png", 5, 5);
    List().AddFile(QString::fromStdString(a));
    List().AddFile(QString::fromStdString(b));
    frame->preview->RequestPreview(&View(), StageIndex::File, a);
    ASSERT_EQ(Shown(View()), QSize(6, 6));
    List().topLevelItem(1)->setSelected(true);
    List().OnDeleteSelected();
    EXPECT_EQ(Shown(View()), QSize(6, 6)); // another file: the preview stays
    List().topLevelItem(0)->setSelected(true);
    List().OnDeleteSelected();
    EXPECT_EQ(List().topLevelItemCount(), 0);
    EXPECT_EQ(Shown(View()), QSize(0, 0));
    // "Delete all files" empties the preview even when nothing was listed.
    frame->preview->RequestPreview(&View(), StageIndex::File, b);
    frame->OnCmdMsg(CommandIds::kDelete);
    EXPECT_EQ(Shown(View()), QSize(0, 0));
}

// Four 8x6 files are added, then 2.png is overwritten with bytes that cannot load, so the batch
// shows one error message while the frame is disabled.
TEST_F(GuiTest, BatchSetsStatusesAndEscStopsBeforeTheNextFile) {
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"}) {
        List().AddFile(QString::fromStdString(Picture(name, 8, 6)));
    }
    WriteFileBytes(dir.File("2.png"), "broken");
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    // While the second file's message is up, the user presses Esc in the dialog.
    recorder.onMessage = [&](const std::string&) {
        EXPECT_FALSE(frame->isEnabled());
        QTest::keyClick(frame->progressDlg, Qt::Key_Escape);
        QTest::keyClick(frame->progressDlg, Qt::Key_Escape);
        QTest::keyClick(frame->progressDlg, Qt::Key_Return);
    };
    // Ctrl+Return on the child view starts the batch; the Esc presses made during file 2's message
    // stop it before file 3, so files 3 and 4 stay "Ready" and only one message is recorded.
    QTest::keyClick(frame->childView, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "Error", "Ready", "Ready"}));
    EXPECT_EQ(recorder.Messages(),
              (std::vector<std::string>{"Load file error : " + dir.File("2.png")}));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(frame->progressDlg->isVisible());
    // After the batch the view shows the processed image fitted to the window.
    EXPECT_FALSE(View().showOriginal);
    EXPECT_TRUE(View().fitToView);
    // The next run starts with the stop request cleared.
    recorder.onMessage = nullptr;
    // This second run gets through all four files, so the earlier stop request no longer holds;
    // 4.png is 8 wide, and 50% of 8 is 4.
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "Error", "OK", "OK"}));
    TwDIB written;
    ASSERT_TRUE(LoadImageFile(dir.File("4.png"), &written));
    EXPECT_EQ(written.Width(), 4);
}

// Adding "in" with its subfolders lets two files both named IMG_1.png be exported to out/a and
// out/b, so their paths below the added folder are kept and neither overwrites the other. The
// loose file goes straight into out, and the widths halve: 8 becomes 4 and 6 becomes 3.
TEST_F(GuiTest, AFolderAddedWithItsSubfoldersIsExportedAsATree) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("in/a"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("in/b"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("out"))));
    Picture("in/a/IMG_1.png", 8, 6);
    Picture("in/b/IMG_1.png", 6, 4);
    Picture("loose.png", 4, 4);
    List().AddPaths({QString::fromStdString(dir.File("in"))}, true);
    List().AddFile(QString::fromStdString(dir.File("loose.png")));
    ProcessingSettings& settings = frame->configPane->view->settings;
    settings.overwriteOriginal = 0;
    settings.exportFolder = dir.File("out");
    settings.resizeWidthEnabled = 1;
    settings.resizeWidthValue = 50;
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "OK", "OK"}));
    TwDIB written;
    ASSERT_TRUE(LoadImageFile(dir.File("out/a/IMG_1.png"), &written));
    EXPECT_EQ(written.Width(), 4);
    ASSERT_TRUE(LoadImageFile(dir.File("out/b/IMG_1.png"), &written));
    EXPECT_EQ(written.Width(), 3);
    EXPECT_TRUE(FileExists(dir.File("out/loose.png")));
}

// overwriteOriginal is left as the fixture sets it, and that setting writes the result over a.png;
// the status bar then reports the file count, the OK and error counts, the time taken and the
// number of originals moved to the Trash.
TEST_F(GuiTest, OverwritingMovesOriginalsToTheTrashAndTheStatusBarCountsThem) {
    const std::string a = Picture("a.png", 8, 6);
    const std::string before = ReadFileBytes(a);
    List().AddFile(QString::fromStdString(a));
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(Statuses(List()), (QStringList{"OK"}));
    EXPECT_TRUE(frame->statusBar()->currentMessage().startsWith("1 files: 1 OK, 0 errors, "));
    EXPECT_TRUE(
        frame->statusBar()->currentMessage().endsWith(" s; 1 original moved to the Trash."));
    // The Trash sits under XDG_DATA_HOME, as the freedesktop trash layout places it, and each
    // trashed file's content lies in its files folder.
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    // The trashed copy is this test's original (other tests may have trashed an a.png too).
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(trash + "/files")) {
        found = found || ReadFileBytes(entry.path().string()) == before;
    }
    EXPECT_TRUE(found);
    TwDIB written;
    ASSERT_TRUE(LoadImageFile(a, &written));
    EXPECT_EQ(written.Width(), 4);
}

// A batch turns and resizes in one step and keeps neither the turned nor the cut image; a
// setting changed afterwards still shows what the stages give for the last file.
TEST_F(GuiTest, AWidthChangedAfterATurningBatchShowsTheStagesResult) {
    // The batch rotates by 30 degrees and resizes to 50%; afterwards the view has no rotated image
    // kept and turnedAndCutSkipped is set.
    const std::string last = Picture("2.png", 31, 22, 7);
    List().AddFile(QString::fromStdString(Picture("1.png", 26, 18)));
    List().AddFile(QString::fromStdString(last));
    ProcessingSettings& settings = frame->configPane->view->settings;
    settings.overwriteOriginal = 0;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("out"))));
    settings.exportFolder = dir.File("out");
    settings.rotateEnabled = 1;
    settings.rotateAngle = 30;
    settings.resizeWidthEnabled = 1;
    settings.resizeWidthValue = 50;
    frame->OnCmdMsg(CommandIds::kResize);
    ASSERT_EQ(Statuses(List()), (QStringList{"OK", "OK"}));
    {
        std::lock_guard lock(imageLock);
        EXPECT_TRUE(View().turnedAndCutSkipped);
        EXPECT_TRUE(View().rotatedImage.IsEmpty());
    }

    // The width changes to 30% and the ReSize stage is requested with an empty path, so it works
    // on the last file; WaitForPreview is needed because the result arrives later.
    settings.resizeWidthValue = 30;
    frame->preview->RequestPreview(&View(), StageIndex::ReSize, "");
    WaitForPreview();
    // The expected picture is built by the same steps the stages take: rotate the last file by 30
    // degrees, ask StageSizes for the target size, then resize. The view must match it and keep
    // the rotated image again.
    TwDIB source, turned, expected;
    ASSERT_TRUE(LoadImageFile(last, &source));
    ASSERT_TRUE(TwTool::Rotate(&source, &turned, true, 30));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(
        StageSizes::ResizeTarget(settings, turned.Width(), turned.Height(), &width, &height));
    ASSERT_TRUE(TwTool::Resize(&turned, &expected, width, height));
    std::lock_guard lock(imageLock);
    EXPECT_TRUE(SameBlock(View().displayImage, expected));
    EXPECT_TRUE(SameBlock(View().rotatedImage, turned));
    EXPECT_FALSE(View().turnedAndCutSkipped);
}

// Row 0 is marked "OK" by hand and only row 1 is selected, so the run changes row 1 alone; row 2
// keeps "Ready".
TEST_F(GuiTest, ResizeSelectedLeavesTheOthers) {
    for (const char* name : {"1.png", "2.png", "3.png"}) {
        List().AddFile(QString::fromStdString(Picture(name, 8, 6)));
    }
    List().topLevelItem(0)->setText(2, "OK");
    List().topLevelItem(1)->setSelected(true);
    // An operation: without one the window refuses to save the originals again.
    frame->configPane->view->settings.flipEnabled = 1;
    List().OnResizeSelected();
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "OK", "Ready"}));
}

// The batch knows the files it took by their place among them: the list marks the rows they
// came from "Ready" before the first file, and each outcome lands in its file's row.
TEST_F(GuiTest, ResizeSelectedTellsEachOutcomeInItsFilesRow) {
    // Rows 1 and 3 are selected, and row 1's file (2.png) is broken. The snapshot taken while the
    // error message is up shows both selected rows reset to "Ready", with the unselected rows
    // keeping "OK" and "Error".
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"}) {
        List().AddFile(QString::fromStdString(Picture(name, 8, 6)));
    }
    WriteFileBytes(dir.File("2.png"), "broken");
    List().topLevelItem(0)->setText(2, "OK");
    List().topLevelItem(2)->setText(2, "Error");
    List().topLevelItem(1)->setSelected(true);
    List().topLevelItem(3)->setSelected(true);
    frame->configPane->view->settings.flipEnabled = 1;
    QStringList whileTheFirstFails;
    recorder.onMessage = [&](const std::string&) { whileTheFirstFails = Statuses(List()); };
    List().OnResizeSelected();
    EXPECT_EQ(whileTheFirstFails, (QStringList{"OK", "Ready", "Error", "Ready"}));
    // Each outcome lands in its file's own row: the broken file gives "Error" in row 1 and the
    // good one "OK" in row 3.
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "Error", "Error", "OK"}));
    EXPECT_EQ(recorder.Messages(),
              (std::vector<std::string>{"Load file error : " + dir.File("2.png")}));
}

// With no files the batch still finishes: progress stops at 5, stored as the float 5.0f and shown
// as 5, and the frame is enabled again.
TEST_F(GuiTest, BatchOverAnEmptyListFinishesAtFive) {
    frame->configPane->view->settings.flipEnabled = 1;
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(frame->progressDlg->progressPercent.load(), 5.0f);
    EXPECT_EQ(frame->progressDlg->ShownPercent(), 5);
    EXPECT_TRUE(frame->isEnabled());
}

// The zero-delay timer fires once the preview's modal dialog runs its event loop. There, Esc sets
// no cancel request, close() does not end the preview, and a second DoModal returns 0; the preview
// still completes at 5x5.
TEST_F(GuiTest, EscInAPreviewDoesNothingAndTheDialogRefusesASecondRun) {
    const std::string path = Picture("p.png", 5, 5);
    recorder.onMessage = nullptr;
    bool secondRefused = false;
    // While the preview's dialog is up: Esc, a close request, and a second DoModal.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(frame->progressDlg, Qt::Key_Escape);
        frame->progressDlg->close();
        secondRefused = frame->progressDlg->DoModal() == 0;
    });
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    EXPECT_FALSE(frame->progressDlg->cancelRequested.load());
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(Shown(View()), QSize(5, 5));
}

// With no file open, a ReSize request leaves currentFile at "NULL" and opens no dialog.
TEST_F(GuiTest, SettingChangesDoNothingWithoutAProcessedPreview) {
    // No file yet: nothing runs, no dialog.
    frame->preview->RequestPreview(&View(), StageIndex::ReSize, "");
    EXPECT_EQ(View().currentFile, "NULL");
    const std::string path = Picture("p.png", 10, 10);
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    // While the original is shown, a ReSize request builds no resized image.
    View().showOriginal = true;
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->preview->RequestPreview(&View(), StageIndex::ReSize, "");
    {
        std::lock_guard lock(imageLock);
        EXPECT_TRUE(View().resizedImage.IsEmpty());
    }
    // With the processed view and a width of 30%, the 10x10 file becomes 3x3, since 10 * 30 / 100
    // = 3.
    View().showOriginal = false;
    frame->configPane->view->settings.resizeWidthValue = 30;
    frame->preview->RequestPreview(&View(), StageIndex::ReSize, "");
    WaitForPreview();
    EXPECT_EQ(Shown(View()), QSize(3, 3));
}

} // namespace

namespace {

// Mode 99 makes the worker do nothing, so Run only shows the dialog and closes it; the timer
// checks that the dialog was visible while it ran.
TEST_F(GuiTest, ProgressDialogShowsOneTickAndTruncatesThePercentage) {
    TwProgressDlg& dialog = *frame->progressDlg;
    ProcessRequest request;
    request.requestMode = 99; // a mode the worker does nothing for
    request.mainFrame = frame->runner->MainWindow();
    dialog.progressPercent = 99.9f;
    dialog.SetProgressText("/some/file.jpg");
    bool wasVisible = false;
    QTimer::singleShot(0, [&] { wasVisible = dialog.isVisible(); });
    EXPECT_EQ(frame->runner->Run(request), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
    // A stored 99.9 is shown as 99, so the percentage is truncated rather than rounded; once Run
    // returns Accepted, the dialog is hidden and the frame is enabled.
    EXPECT_EQ(dialog.ShownPercent(), 99);
    EXPECT_EQ(dialog.ShownText(), "/some/file.jpg");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(frame->isEnabled());
}

} // namespace
