// What the window makes of the run's plan before a batch: the one question before files are
// replaced for good, a batch refused as a whole, and a folder added around the export folder.
#include "GuiFixture.h"
#include "form/TwConfigView.h"
#include "ui/CommandIds.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

namespace {

class RunPlanWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Settings().resizeWidthEnabled = 1;
        Settings().resizeWidthValue = 50;
        Settings().moveOriginalsToTrash = 0;
        frame->askToReplace = [this](const QString& question) {
            questions << question;
            return answer;
        };
    }
    ProcessingSettings& Settings() { return frame->configPane->view->settings; }
    std::string Add(const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
        const std::string path = Picture(name, 8, 6);
        List().AddFile(QString::fromStdString(path));
        return path;
    }
    // Statuses that a batch marking its files "Ready" would change.
    void MarkAll(const QString& status) {
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            List().topLevelItem(i)->setText(TwFileListView::kStatusColumn, status);
        }
    }
    QStringList Statuses() {
        QStringList statuses;
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            statuses << List().topLevelItem(i)->text(TwFileListView::kStatusColumn);
        }
        return statuses;
    }
    QStringList Listed() {
        QStringList paths;
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            paths << List().topLevelItem(i)->text(TwFileListView::kPathColumn);
        }
        return paths;
    }

    QStringList questions;
    bool answer = false;
};

struct CountCase {
    int files;
    bool selectedOnly; // the first two selected, through the list's own command
    const char* question;
};

TEST_F(RunPlanWindow, OverwritingWithoutTheTrashAsksOnceWithTheCountAndCancelKeepsAll) {
    const CountCase cases[] = {
        {1, false, "1 original will be replaced and cannot be restored."},
        {3, false, "3 originals will be replaced and cannot be restored."},
        {3, true, "2 originals will be replaced and cannot be restored."},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.question);
        List().DeleteAllFiles();
        std::vector<std::string> paths;
        std::vector<std::string> before;
        for (int k = 0; k < c.files; ++k) {
            paths.push_back(Add(std::to_string(k) + ".png"));
            before.push_back(ReadFileBytes(paths.back()));
        }
        const auto run = [&] {
            if (c.selectedOnly) {
                List().clearSelection();
                List().topLevelItem(0)->setSelected(true);
                List().topLevelItem(1)->setSelected(true);
                List().OnResizeSelected();
            } else {
                frame->OnCmdMsg(CommandIds::kResize);
            }
        };
        questions.clear();
        answer = false;
        MarkAll("OK");
        run();
        EXPECT_EQ(questions, QStringList{c.question});
        EXPECT_EQ(Statuses(), QStringList(c.files, "OK"));
        for (int k = 0; k < c.files; ++k) {
            EXPECT_EQ(ReadFileBytes(paths[k]), before[k]) << paths[k];
        }

        answer = true;
        run();
        EXPECT_EQ(questions.size(), 2);
        TwDIB written;
        ASSERT_TRUE(LoadImageFile(paths[0], &written));
        EXPECT_EQ(written.Width(), 4);
    }
}

// A converted result would land on another photo in the photos' folder; the user chose to
// replace such files, and is asked, by what they are.
TEST_F(RunPlanWindow, AnotherFileReplacedInThePhotosFolderIsCountedAsSuch) {
    Add("IMG_0005.png");
    const std::string other = Picture("IMG_0005.jpg", 5, 5, 9);
    const std::string before = ReadFileBytes(other);
    Settings().saveFormat = ProcessingSettings::SaveFormat::Jpeg;
    Settings().existingFiles = ProcessingSettings::ExistingFiles::Replace;
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(questions, QStringList{"1 other file in the photos' folders will be replaced and "
                                     "cannot be restored."});
    EXPECT_EQ(ReadFileBytes(other), before);
}

TEST_F(RunPlanWindow, NothingIsAskedWhenNothingInThePhotosFoldersGoesForGood) {
    Add("a.png");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("out"))));
    // An earlier result in the export folder: replacing it is what exporting is for.
    const std::string earlier = Picture("out/a.png", 3, 3, 4);
    struct Case {
        const char* what;
        int overwrite;
        int trash;
    };
    for (const Case& c :
         {Case{"export over an earlier result", 0, 0}, Case{"export, the Trash on", 0, 1},
          Case{"overwrite, the Trash on", 1, 1}}) {
        SCOPED_TRACE(c.what);
        Settings().overwriteOriginal = c.overwrite;
        Settings().exportFolder = dir.File("out");
        Settings().moveOriginalsToTrash = c.trash;
        MarkAll("Error");
        frame->OnCmdMsg(CommandIds::kResize);
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_EQ(Statuses(), QStringList{"OK"});
    }
    TwDIB written;
    ASSERT_TRUE(LoadImageFile(earlier, &written));
    EXPECT_EQ(written.Width(), 4);
}

// The real box: Cancel is the default and Esc, so a key pressed without reading keeps the
// photos.
TEST_F(RunPlanWindow, TheQuestionsBoxKeepsThePhotosOnEnterAndEsc) {
    // A frame of its own, with the box it asks in.
    frame = std::make_unique<CMainFrame>();
    frame->show();
    Settings().resizeWidthEnabled = 1;
    Settings().resizeWidthValue = 50;
    Settings().moveOriginalsToTrash = 0;
    const std::string path = Add("a.png");
    const std::string before = ReadFileBytes(path);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->text();
                QStringList buttons;
                for (QAbstractButton* button : box->buttons()) {
                    buttons << button->text().remove('&');
                }
                buttons.sort();
                EXPECT_EQ(buttons, (QStringList{"Cancel", "Replace"}));
                EXPECT_EQ(box->defaultButton()->text().remove('&'), "Cancel");
                QTest::keyClick(box, key);
            }
        });
        poll.start(5);
        frame->OnCmdMsg(CommandIds::kResize);
        poll.stop();
        EXPECT_EQ(seen, QStringList{"1 original will be replaced and cannot be restored."});
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

// Exporting into the photos' own folder under their own names is refused before any file:
// the reason is shown once, nothing is marked "Ready", nothing is asked or touched, and the
// status bar says the batch did not start.
TEST_F(RunPlanWindow, AnExportOntoItsOwnOriginalsIsRefusedOnceBeforeAnyFile) {
    const std::string a = Add("a.png");
    const std::string b = Add("b.png");
    const std::string beforeA = ReadFileBytes(a);
    const std::string beforeB = ReadFileBytes(b);
    Settings().overwriteOriginal = 0;
    Settings().exportFolder = dir.Path();
    for (const int trash : {0, 1}) {
        SCOPED_TRACE(trash);
        Settings().moveOriginalsToTrash = trash;
        const size_t shownBefore = recorder.Messages().size();
        MarkAll("OK");
        frame->OnCmdMsg(CommandIds::kResize);
        const std::vector<std::string> messages = recorder.Messages();
        ASSERT_EQ(messages.size(), shownBefore + 1);
        const QString shown = QString::fromStdString(messages.back());
        EXPECT_TRUE(shown.contains("would replace the original")) << messages.back();
        EXPECT_TRUE(shown.contains("Choose another export folder")) << messages.back();
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_EQ(Statuses(), (QStringList{"OK", "OK"}));
        EXPECT_EQ(frame->statusBar()->currentMessage(),
                  "Batch not started, no file touched: " + shown);
        EXPECT_EQ(ReadFileBytes(a), beforeA);
        EXPECT_EQ(ReadFileBytes(b), beforeB);
    }
}

// A folder added with its subfolders while the export folder lies inside it: the earlier
// results there are not queued as photos (a second run would otherwise export them into
// web/web), and the status bar says what was passed over, links to folders included.
TEST_F(RunPlanWindow, AFolderAddedAroundTheExportFolderPassesOverIt) {
    const std::string a = Picture("a.png", 8, 6);
    std::filesystem::create_directories(dir.File("sub"));
    std::filesystem::create_directories(dir.File("web"));
    std::filesystem::create_directories(dir.File("elsewhere"));
    const std::string b = Picture("sub/b.png", 8, 6);
    Picture("web/a.png", 4, 3);
    Picture("elsewhere/c.png", 4, 3);
    std::filesystem::create_directory_symlink(dir.File("elsewhere"), dir.File("link"));
    Settings().overwriteOriginal = 0;
    // Written another way than the folder is found: the same folder all the same.
    Settings().exportFolder = dir.File("sub/../web");
    List().AddPaths({QString::fromStdString(dir.Path())}, true);
    EXPECT_EQ(Listed(), (QStringList{QString::fromStdString(a),
                                     QString::fromStdString(dir.File("elsewhere/c.png")),
                                     QString::fromStdString(b)}));
    const QString report = frame->statusBar()->currentMessage();
    EXPECT_TRUE(report.contains("export folder (web)")) << report.toStdString();
    EXPECT_TRUE(report.contains("link to a folder (link)")) << report.toStdString();

    // The batch, run twice, writes into web only.
    List().DeleteAllFiles();
    List().AddPaths({QString::fromStdString(dir.Path())}, true);
    frame->OnCmdMsg(CommandIds::kResize);
    List().DeleteAllFiles();
    List().AddPaths({QString::fromStdString(dir.Path())}, true);
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(Statuses(), (QStringList{"OK", "OK", "OK"}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("web/web")));
    EXPECT_TRUE(FileExists(dir.File("web/sub/b.png")));

    // Overwriting, the export folder is a folder like any other.
    Settings().overwriteOriginal = 1;
    List().DeleteAllFiles();
    List().AddPaths({QString::fromStdString(dir.File("web"))}, false);
    List().AddPaths({QString::fromStdString(dir.Path())}, true);
    EXPECT_TRUE(Listed().contains(QString::fromStdString(dir.File("web/sub/b.png"))));
}

// Run as anyone but root (who reads every folder): an unreadable subfolder is named.
TEST_F(RunPlanWindow, AnUnreadableSubfolderIsNamed) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    Picture("a.png", 8, 6);
    std::filesystem::create_directories(dir.File("locked"));
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::none);
    List().AddPaths({QString::fromStdString(dir.Path())}, true);
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_all);
    const QString report = frame->statusBar()->currentMessage();
    EXPECT_TRUE(report.contains("unreadable folder (locked)")) << report.toStdString();
}

} // namespace
