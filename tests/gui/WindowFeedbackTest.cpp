// The window as the user meets it: editing keys in fields, the confirmation before the list is
// emptied, what a batch tells while and after it runs, how a photo opens, and the list's
// columns.
#include "GuiFixture.h"
#include "app/WorkRunner.h"
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "preview/PreviewController.h"
#include "processing/BatchRunner.h"
#include "processing/ImageLock.h"
#include "ui/CommandIds.h"
#include "ui/GuiMessagePresenter.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace {

QStringList Statuses(TwFileListView& list) {
    QStringList statuses;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        statuses << list.topLevelItem(i)->text(TwFileListView::kStatusColumn);
    }
    return statuses;
}

// Select all, copy, cut, paste, undo and redo, typed into each kind of field of the real
// window, act on the field; none of the accelerators on those keys runs. The number fields
// put their text right as it changes, so cut and paste are tried where any text stands.
TEST_F(GuiTest, EditingKeysActInTheFieldThatHasTheFocus) {
    ProcessingSettings settings;
    settings.rotateEnabled = 1;
    settings.overwriteOriginal = 0;
    settings.exportFolder = "/tmp";
    TwConfigView* form = frame->configPane->view;
    form->ApplySettings(settings);
    // A spin box among the form's controls, as any number field of that kind would be.
    auto* spin = new QSpinBox(form);
    spin->setRange(0, 999999999);
    spin->show();
    QApplication::processEvents();

    struct Field {
        const char* kind;
        QWidget* focus;  // what takes the keys
        QLineEdit* text; // where the text is
        bool freeText;   // takes any digits as they are typed
    };
    ASSERT_TRUE(form->Edit(1056)->isEnabled());
    ASSERT_TRUE(form->AngleBox()->isEditable());
    const std::vector<Field> fields{
        {"line edit", form->Edit(1056), form->Edit(1056), true},
        {"editable combo box", form->AngleBox(), form->AngleBox()->lineEdit(), false},
        {"spin box", spin, spin->findChild<QLineEdit*>(), true},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.kind);
        ASSERT_NE(field.text, nullptr);
        field.focus->activateWindow();
        field.focus->setFocus();
        QApplication::processEvents();
        if (field.freeText) {
            field.text->setText("4321");
        }
        const QString before = field.text->text();
        ASSERT_FALSE(before.isEmpty());
        field.text->deselect();
        QApplication::clipboard()->clear();
        View().showOriginal = false;

        QTest::keyClick(field.focus, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field.text->selectedText(), before);
        EXPECT_FALSE(View().showOriginal); // "View original" did not run
        QTest::keyClick(field.focus, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), before);
        EXPECT_FALSE(frame->configPane->isHidden()); // "ConfigBar" did not run
        if (field.freeText) {
            QTest::keyClick(field.focus, Qt::Key_X, Qt::ControlModifier);
            EXPECT_EQ(field.text->text(), "");
            QTest::keyClick(field.focus, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(field.focus, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field.text->text(), "43214321");
            QTest::keyClick(field.focus, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(field.text->text(), "4321");
            QTest::keyClick(field.focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(field.text->text(), "43214321");
        }
        // The other accelerators still work from a field.
        QTest::keyClick(field.focus, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(View().zoomFactor, 1.1f);
        QTest::keyClick(field.focus, Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(View().zoomFactor, 1.0f);
    }
    // Outside the fields the same keys are the accelerators.
    View().setFocus();
    QApplication::processEvents();
    View().showOriginal = false;
    QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(View().showOriginal);
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(frame->configPane->isHidden());
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(frame->configPane->isHidden());
}

// "Delete all files" asks first when more than one file would go, and keeps them on "No".
TEST_F(GuiTest, DeletingAllFilesAsksWhenThereIsMoreThanOne) {
    struct Case {
        int files;
        bool answer;
        bool asked;
        int left;
    };
    const Case cases[] = {
        {0, false, false, 0}, {1, false, false, 0}, {2, false, true, 2},
        {2, true, true, 0},   {3, false, true, 3},  {3, true, true, 0},
    };
    const std::string picture = Picture("p.png", 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        SCOPED_TRACE(c.answer);
        List().clear();
        for (int i = 0; i < c.files; ++i) {
            List().AddFile(QString::fromStdString(picture) + QString::number(i));
        }
        int asked = 0;
        frame->askYesNo = [&](const QString&) {
            ++asked;
            return c.answer;
        };
        View().setFocus();
        QTest::keyClick(&View(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(List().topLevelItemCount(), c.left);
    }
}

// A click on the dialog's "Esc" stops a batch before its next file, as the key does; in a
// preview it does nothing.
TEST_F(GuiTest, ClickingEscInTheProgressDialogStopsTheBatch) {
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"}) {
        List().AddFile(QString::fromStdString(Picture(name, 8, 6)));
    }
    WriteFileBytes(dir.File("2.png"), "broken");
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    frame->configPane->view->settings.moveOriginalsToTrash = 0;
    frame->askToReplace = [](const QString&) { return true; };
    recorder.onMessage = [&](const std::string&) {
        QTest::mouseClick(frame->progressDlg->EscButton(), Qt::LeftButton);
    };
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "Error", "Ready", "Ready"}));
    EXPECT_TRUE(
        QRegularExpression(R"(^4 files: 1 OK, 1 errors, \d+\.\d s, 2 not done \(stopped\)$)")
            .match(frame->statusBar()->currentMessage())
            .hasMatch())
        << frame->statusBar()->currentMessage().toStdString();

    // During a preview the click asks nothing.
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (frame->progressDlg->isVisible() && !clicked) {
            QTest::mouseClick(frame->progressDlg->EscButton(), Qt::LeftButton);
            clicked = true;
        }
    });
    poll.start(0);
    frame->preview->RequestPreview(&View(), StageIndex::File, dir.File("1.png"));
    poll.stop();
    EXPECT_FALSE(frame->progressDlg->cancelRequested.load());
    // Enter does not press the button.
    EXPECT_FALSE(frame->progressDlg->EscButton()->autoDefault());
    EXPECT_EQ(frame->progressDlg->EscButton()->focusPolicy(), Qt::NoFocus);
}

// The real message boxes over a batch whose files fail: ticking "Do not show further errors
// in this batch" keeps the rest of the batch's boxes away while the list still marks every
// failure; Esc in a box closes that box only; the next batch shows its boxes again.
class BatchMessageBoxTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetMessagePresenter(&boxes);
        frame->configPane->view->settings.resizeWidthEnabled = 1;
        frame->configPane->view->settings.resizeWidthValue = 50;
        frame->configPane->view->settings.moveOriginalsToTrash = 0;
        frame->askToReplace = [](const QString&) { return true; };
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                answer(box);
            }
        });
        poll.start(5);
    }
    void TearDown() override {
        poll.stop();
        SetMessagePresenter(&recorder);
        GuiTest::TearDown();
    }
    void AddFiles(const std::vector<std::pair<const char*, bool>>& files) {
        for (const auto& [name, broken] : files) {
            const std::string path = Picture(name, 8, 6);
            if (broken) {
                WriteFileBytes(path, "broken");
            }
            List().AddFile(QString::fromStdString(path));
        }
    }

    GuiMessagePresenter boxes{nullptr};
    QTimer poll;
    QStringList shown;
    std::function<void(QMessageBox*)> answer;
};

TEST_F(BatchMessageBoxTest, FurtherErrorsCanBeSilencedForTheBatch) {
    AddFiles({{"1.png", true}, {"2.png", true}, {"3.png", false}, {"4.png", true}});
    answer = [](QMessageBox* box) {
        ASSERT_NE(box->checkBox(), nullptr);
        EXPECT_EQ(box->checkBox()->text(), "Do not show further errors in this batch");
        box->checkBox()->setChecked(true);
        box->accept();
    };
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(Statuses(List()), (QStringList{"Error", "Error", "OK", "Error"}));
    EXPECT_EQ(GuiMessagePresenter::SilencedInBatch(), 2);
    EXPECT_TRUE(QRegularExpression(R"(^4 files: 1 OK, 3 errors, \d+\.\d s$)")
                    .match(frame->statusBar()->currentMessage())
                    .hasMatch())
        << frame->statusBar()->currentMessage().toStdString();

    // The next batch starts showing its errors again; left unticked, every one is shown.
    shown.clear();
    answer = [](QMessageBox* box) { box->accept(); };
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(shown.size(), 3);

    // Outside a batch a box has no such check box.
    answer = [](QMessageBox* box) {
        EXPECT_EQ(box->checkBox(), nullptr);
        box->accept();
    };
    shown.clear();
    frame->preview->RequestPreview(&View(), StageIndex::File, dir.File("1.png"));
    EXPECT_EQ(shown.size(), 1);
}

// Dismissing an error with Esc is not a request to stop: the batch goes on to its end and
// every later failure still gets its box.
TEST_F(BatchMessageBoxTest, EscInAnErrorBoxClosesOnlyThatBox) {
    AddFiles({{"1.png", false}, {"2.png", true}, {"3.png", false}, {"4.png", true}});
    answer = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(Statuses(List()), (QStringList{"OK", "Error", "OK", "Error"}));
    EXPECT_FALSE(frame->progressDlg->cancelRequested.load());
    EXPECT_TRUE(frame->isEnabled());
}

// After the batch the status bar sums it up; a long batch that ends while the user is away
// tells the desktop.
TEST_F(GuiTest, ABatchEndsWithASummaryAndALongOneWithANotification) {
    List().AddFile(QString::fromStdString(Picture("1.png", 8, 6)));
    List().AddFile(QString::fromStdString(Picture("2.png", 8, 6)));
    WriteFileBytes(dir.File("2.png"), "broken");
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    // Into a folder: each run starts from the same originals.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("out"))));
    frame->configPane->view->settings.overwriteOriginal = 0;
    frame->configPane->view->settings.exportFolder = dir.File("out");
    struct Case {
        double notifyAfter;
        bool away;
        bool notified;
    };
    const Case cases[] = {{-1, true, true}, {-1, false, false}, {1e9, true, false}};
    // From the second run on, the first run's result is replaced (to the Trash, the window's
    // default).
    const char* replaced = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        SCOPED_TRACE(c.notifyAfter);
        frame->notifyAfterSeconds = c.notifyAfter;
        frame->userAway = [&] { return c.away; };
        QStringList notes;
        frame->notifyDesktop = [&](const QString& title, const QString& body) {
            notes << title << body;
        };
        frame->OnCmdMsg(CommandIds::kResize);
        const QString summary = frame->statusBar()->currentMessage();
        EXPECT_TRUE(
            QRegularExpression(QString(R"(^2 files: 1 OK, 1 errors, \d+\.\d s%1$)").arg(replaced))
                .match(summary)
                .hasMatch())
            << summary.toStdString();
        replaced = R"(; 1 replaced file moved to the Trash\.)";
        if (c.notified) {
            EXPECT_EQ(notes, (QStringList{"Quillmar: batch finished", summary}));
        } else {
            EXPECT_TRUE(notes.isEmpty());
        }
    }
}

TEST(BatchSummary, CountsTimeStopAndTrash) {
    struct Case {
        BatchResult counts;
        double seconds;
        const char* line;
    };
    const Case cases[] = {
        {{3, 2, 1, 0}, 12.34, "3 files: 2 OK, 1 errors, 12.3 s"},
        {{5, 2, 0, 0}, 0.04, "5 files: 2 OK, 0 errors, 0.0 s, 3 not done (stopped)"},
        {{2, 2, 0, 1}, 1.0, "2 files: 2 OK, 0 errors, 1.0 s; 1 original moved to the Trash."},
        {{4, 4, 0, 4}, 2.5, "4 files: 4 OK, 0 errors, 2.5 s; 4 originals moved to the Trash."},
        {{2, 2, 0, 0, 1},
         1.0,
         "2 files: 2 OK, 0 errors, 1.0 s; 1 replaced file moved to the Trash."},
        {{3, 3, 0, 1, 2},
         1.0,
         "3 files: 3 OK, 0 errors, 1.0 s; 1 original moved to the Trash. 2 replaced files moved "
         "to the Trash."},
        {{0, 0, 0, 0, 0, "Choose another export folder."},
         0.0,
         "Batch not started, no file touched: Choose another export folder."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkRunner::Summary(c.counts, c.seconds), c.line);
    }
}

// Closing the window during a batch asks; "Yes" stops after the file under way and quits,
// "No" lets the batch run on and keeps the window.
TEST_F(GuiTest, ClosingTheWindowDuringABatchAsksToStopAndQuit) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        List().clear();
        for (const char* name : {"1.png", "2.png", "3.png"}) {
            List().AddFile(QString::fromStdString(Picture(name, 8, 6)));
        }
        WriteFileBytes(dir.File("1.png"), "broken");
        frame->configPane->view->settings.resizeWidthEnabled = 1;
        frame->configPane->view->settings.resizeWidthValue = 50;
        QStringList questions;
        frame->askYesNo = [&](const QString& question) {
            questions << question;
            return answer;
        };
        recorder.onMessage = [&](const std::string&) { frame->close(); };
        frame->OnCmdMsg(CommandIds::kResize);
        recorder.onMessage = nullptr;
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.front(),
                  "A batch is running. Stop it after the current file and quit?");
        QApplication::processEvents();
        if (answer) {
            EXPECT_EQ(Statuses(List()), (QStringList{"Error", "Ready", "Ready"}));
            EXPECT_FALSE(frame->isVisible());
        } else {
            EXPECT_EQ(Statuses(List()), (QStringList{"Error", "OK", "OK"}));
            EXPECT_TRUE(frame->isVisible());
        }
    }
}

// After a batch the list's current row is the photo the preview shows. A batch of all files
// moves the highlight there too; a batch of the selected files keeps them selected (the
// shown one is among them).
TEST_F(GuiTest, AfterABatchTheListPointsAtTheShownPhoto) {
    struct Case {
        int command;
        const char* shown;
        std::vector<bool> selectedAfter;
    };
    const Case cases[] = {
        {CommandIds::kResize, "3.png", {false, false, true}},
        {-1, "2.png", {true, true, false}}, // "Resize selected files" from the list
    };
    for (const char* name : {"1.png", "2.png", "3.png"}) {
        List().AddFile(QString::fromStdString(Picture(name, 8, 6)));
    }
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        List().clearSelection();
        List().setCurrentItem(List().topLevelItem(0));
        List().topLevelItem(1)->setSelected(true);
        if (c.command > 0) {
            frame->OnCmdMsg(c.command);
        } else {
            List().OnResizeSelected();
        }
        EXPECT_EQ(View().currentFile, dir.File(c.shown));
        ASSERT_NE(List().currentItem(), nullptr);
        EXPECT_EQ(List().currentItem()->text(TwFileListView::kPathColumn).toStdString(),
                  View().currentFile);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(List().topLevelItem(row)->isSelected(), c.selectedAfter[size_t(row)]) << row;
        }
    }
}

// A batch that writes over its photos leaves the list's Size column and the status bar's
// photo size as the files now are, not as they were when they were added or opened.
TEST_F(GuiTest, AfterAnOverwriteTheSizesAreTheWrittenFiles) {
    const std::string first = Picture("1.png", 400, 300);
    const std::string second = Picture("2.png", 400, 300, 7);
    for (const std::string& path : {first, second}) {
        List().AddFile(QString::fromStdString(path));
    }
    const QString sizeBefore = List().topLevelItem(1)->text(TwFileListView::kSizeColumn);
    frame->preview->RequestPreview(&View(), StageIndex::File, first);
    EXPECT_EQ(frame->photoSizeField->text(), "Photo: 400 × 300");
    ProcessingSettings& settings = frame->configPane->view->settings;
    settings.resizeWidthEnabled = 1;
    settings.resizeWidthValue = 10;
    frame->OnCmdMsg(CommandIds::kResize);
    ASSERT_EQ(Statuses(List()), (QStringList{"OK", "OK"}));
    for (int row = 0; row < 2; ++row) {
        const QFileInfo written(List().topLevelItem(row)->text(TwFileListView::kPathColumn));
        EXPECT_EQ(List().topLevelItem(row)->text(TwFileListView::kSizeColumn),
                  QLocale().formattedDataSize(written.size(), 1, QLocale::DataSizeSIFormat))
            << row;
    }
    EXPECT_NE(List().topLevelItem(1)->text(TwFileListView::kSizeColumn), sizeBefore);
    EXPECT_EQ(View().currentFile, second);
    EXPECT_EQ(frame->photoSizeField->text(), "Photo: 40 × 30");
    EXPECT_EQ(frame->resultSizeField->text(), "Result: 4 × 3");
    // Opening a photo again takes its size from the picture loaded.
    frame->preview->RequestPreview(&View(), StageIndex::File, first);
    EXPECT_EQ(frame->photoSizeField->text(), "Photo: 40 × 30");
    List().DeleteAllFiles();
    EXPECT_TRUE(frame->photoSizeField->text().isEmpty());
}

// A photo opens fitted; the same photo shown again keeps the zoom chosen for it; with "Fit
// new photos" off a photo opens at the zoom as it is. The status bar tells the sizes and the
// zoom.
TEST_F(GuiTest, NewPhotosOpenFittedAndTheStatusBarTellsSizesAndZoom) {
    const std::string big = Picture("big.png", 3000, 2000);
    const std::string other = Picture("other.png", 2400, 1800);
    EXPECT_TRUE(frame->Action(CommandIds::kFitNewPhotos)->isChecked());
    frame->configPane->view->settings.resizeWidthEnabled = 1;
    frame->configPane->view->settings.resizeWidthValue = 50;
    frame->preview->RequestPreview(&View(), StageIndex::File, big);
    EXPECT_TRUE(View().fitToView);
    EXPECT_FLOAT_EQ(View().zoomFactor, View().FitFactor());
    EXPECT_LT(View().zoomFactor, 1.0f);
    EXPECT_EQ(frame->photoSizeField->text(), "Photo: 3000 × 2000");
    EXPECT_EQ(frame->resultSizeField->text(), "Result: 1500 × 1000");
    EXPECT_EQ(frame->zoomField->text(),
              QString("Zoom: %1 %").arg(int(std::lround(View().zoomFactor * 100))));

    // Zoomed to 1:1, the same photo in the processed mode stays at 1:1.
    frame->OnCmdMsg(CommandIds::kActualSize);
    EXPECT_EQ(frame->zoomField->text(), "Zoom: 100 %");
    frame->OnCmdMsg(CommandIds::kPreviewProcessed);
    EXPECT_EQ(View().zoomFactor, 1.0f);
    EXPECT_FALSE(View().fitToView);

    // Another photo is fitted again.
    frame->preview->RequestPreview(&View(), StageIndex::File, other);
    EXPECT_TRUE(View().fitToView);
    EXPECT_LT(View().zoomFactor, 1.0f);

    // Switched off, the next photo keeps the zoom as it is.
    frame->OnCmdMsg(CommandIds::kFitNewPhotos);
    EXPECT_FALSE(frame->Action(CommandIds::kFitNewPhotos)->isChecked());
    frame->OnCmdMsg(CommandIds::kActualSize);
    frame->preview->RequestPreview(&View(), StageIndex::File, big);
    EXPECT_EQ(View().zoomFactor, 1.0f);
    EXPECT_FALSE(View().fitToView);

    // Nothing shown, nothing told.
    frame->preview->RequestPreview(&View(), StageIndex::File, "NULL");
    frame->OnCmdMsg(CommandIds::kDelete);
    EXPECT_EQ(frame->photoSizeField->text(), "");
    EXPECT_EQ(frame->resultSizeField->text(), "");
    EXPECT_EQ(frame->zoomField->text(), "");
}

// "Fit new photos" is remembered with the window.
TEST_F(GuiTest, FitNewPhotosIsRemembered) {
    frame->OnCmdMsg(CommandIds::kFitNewPhotos);
    frame->SaveWorkspace();
    {
        CMainFrame other;
        other.RestoreWorkspace();
        EXPECT_FALSE(other.childView->fitNewPhotos);
        EXPECT_FALSE(other.Action(CommandIds::kFitNewPhotos)->isChecked());
        other.OnCmdMsg(CommandIds::kFitNewPhotos);
        other.SaveWorkspace();
    }
    CMainFrame again;
    again.RestoreWorkspace();
    EXPECT_TRUE(again.childView->fitNewPhotos);
}

// Names cut to the column keep their start and their end, so two photos of one camera read
// apart; the size of each file is in a column after the type.
TEST_F(GuiTest, TheListCutsNamesInTheMiddleAndShowsSizes) {
    const std::string a = dir.File("DSCN_holiday_by_the_sea_0011.png");
    const std::string b = dir.File("DSCN_holiday_by_the_sea_0012.png");
    WriteFileBytes(a, std::string(1500, 'x'));
    WriteFileBytes(b, std::string(2500000, 'x'));
    List().AddFile(QString::fromStdString(a));
    List().AddFile(QString::fromStdString(b));
    EXPECT_EQ(List().headerItem()->text(TwFileListView::kSizeColumn), "Size");
    EXPECT_EQ(List().header()->visualIndex(TwFileListView::kSizeColumn),
              List().header()->visualIndex(TwFileListView::kTypeColumn) + 1);
    EXPECT_EQ(List().topLevelItem(0)->text(TwFileListView::kSizeColumn), "1.5 kB");
    EXPECT_EQ(List().topLevelItem(1)->text(TwFileListView::kSizeColumn), "2.5 MB");
    // The batch's columns keep their numbers.
    EXPECT_EQ(List().topLevelItem(0)->text(TwFileListView::kPathColumn).toStdString(), a);

    List().setColumnWidth(TwFileListView::kNameColumn, 110);
    List().viewport()->repaint();
    const QImage shot = List().viewport()->grab().toImage();
    QRect first = List().visualItemRect(List().topLevelItem(0));
    QRect second = List().visualItemRect(List().topLevelItem(1));
    first.setWidth(110);
    second.setWidth(110);
    second.moveTop(second.top()); // rows of one height: the same area of each row
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(shot.copy(first), shot.copy(second)); // "DSCN_…0011.png" and "DSCN_…0012.png"
}

// Assistive technology hears which photo the preview shows.
TEST_F(GuiTest, ThePreviewAnnouncesTheShownPhoto) {
    static std::vector<std::pair<QObject*, QAccessible::Event>> events;
    events.clear();
    QAccessible::installUpdateHandler(
        [](QAccessibleEvent* event) { events.emplace_back(event->object(), event->type()); });
    QAccessible::setActive(true);
    const std::string path = Picture("announced.png", 30, 20);
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
    EXPECT_EQ(View().accessibleName(), "Preview of announced.png");
    EXPECT_EQ(View().accessibleDescription(), QString::fromStdString(path) + ", 30 × 20 pixels");
    auto told = [&](QAccessible::Event type) {
        for (const auto& [object, seen] : events) {
            if (object == &View() && seen == type) {
                return true;
            }
        }
        return false;
    };
    // Events reach the handler only where the platform runs accessibility (not offscreen).
    if (QAccessible::isActive()) {
        EXPECT_TRUE(told(QAccessible::NameChanged));
        EXPECT_TRUE(told(QAccessible::DescriptionChanged));
    }
    frame->preview->RequestPreview(&View(), StageIndex::File, "NULL");
    EXPECT_EQ(View().accessibleName(), "Preview, no photo");
}

} // namespace
