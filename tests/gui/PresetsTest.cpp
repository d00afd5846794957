// The window's presets and its check of the export folder before a batch.
#include "settings/Presets.h"

#include "GuiFixture.h"
#include "app/PresetsMenu.h"
#include "settings/SettingsText.h"
#include "settings/gui/TwConfigPane.h"
#include "ui/CommandIds.h"

#include <QAbstractButton>
#include <QDir>
#include <QMenuBar>
#include <cstdlib>
#include <sys/stat.h>

namespace {

class PresetsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld = old != nullptr;
        saved = hadOld ? old : "";
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        Menu().warn = [this](QWidget*, const QString& problem) { warnings << problem; };
        Menu().confirm = [this](QWidget*, const QString&) { return answer; };
    }
    void TearDown() override {
        if (hadOld) {
            setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        GuiTest::TearDown();
    }
    PresetsMenu& Menu() { return *frame->presetsMenu; }
    ProcessingSettings& Settings() { return frame->configPane->view->settings; }

    QStringList warnings;
    bool answer = true;
    bool hadOld = false;
    std::string saved;
};

TEST_F(PresetsTest, TheMenuSitsBeforeHelpAndListsThePresets) {
    const QList<QAction*> popups = frame->menuBar()->actions();
    ASSERT_EQ(popups.size(), 5);
    EXPECT_EQ(popups[3]->text(), "&Presets");
    EXPECT_EQ(popups[4]->text(), "&Help");
    // A preset written by quillmar-batch shows up when the menu opens.
    ASSERT_TRUE(Presets::Save("from the command line", ProcessingSettings{}, nullptr));
    emit Menu().aboutToShow();
    QStringList texts;
    for (const QAction* action : Menu().actions()) {
        texts << (action->isSeparator() ? "" : action->text());
    }
    EXPECT_EQ(texts,
              (QStringList{"&Save preset ...", "", "from the command line", "&Delete preset"}));
}

// Saved from the form, changed, applied again: the form shows the preset, and the stages
// it touches are computed again (the form asks for the preview from the first step).
TEST_F(PresetsTest, SaveChangeApply) {
    Settings().resizeWidthEnabled = 1;
    Settings().resizeWidthByPixel = 1;
    Settings().resizeWidthValue = 1920;
    Settings().resizeSmooth = 1;
    frame->configPane->view->ApplySettings(Settings());
    const std::string expected = SettingsText::Write(Settings());
    Menu().askName = [](QWidget*) { return QString("web"); };
    ASSERT_TRUE(Menu().SavePreset("web"));

    frame->configPane->view->ApplySettings(ProcessingSettings{});
    ASSERT_FALSE(frame->configPane->view->Button(1094)->isChecked());
    ASSERT_TRUE(Menu().ApplyPreset("web"));
    EXPECT_EQ(SettingsText::Write(Settings()), expected);
    EXPECT_TRUE(frame->configPane->view->Button(1094)->isChecked());
    EXPECT_TRUE(warnings.isEmpty());

    // Replacing asks first; "no" keeps the old one.
    answer = false;
    Settings().resizeWidthValue = 800;
    EXPECT_FALSE(Menu().SavePreset("web"));
    ProcessingSettings stored;
    ASSERT_TRUE(Presets::Load("web", &stored, nullptr));
    EXPECT_EQ(stored.resizeWidthValue, 1920);

    EXPECT_FALSE(Menu().SavePreset("../up"));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(Menu().ApplyPreset("gone"));
    EXPECT_EQ(warnings.size(), 2);
    answer = true;
    EXPECT_TRUE(Menu().DeletePreset("web"));
    EXPECT_TRUE(Presets::Names().empty());
}

// A batch into a folder that is not there offers to make it; "no" runs nothing, "yes"
// makes it and runs. One that cannot be written into is refused before any file.
TEST_F(PresetsTest, TheExportFolderIsCheckedBeforeABatch) {
    List().AddFile(QString::fromStdString(Picture("a.png", 12, 8)));
    Settings().flipEnabled = 1;
    Settings().flipHorizontal = 1;
    Settings().overwriteOriginal = 0;
    Settings().exportFolder = dir.File("new/deeper");
    QStringList questions;
    bool yes = false;
    frame->askYesNo = [&](const QString& question) {
        questions << question;
        return yes;
    };
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(QDir(QString::fromStdString(dir.File("new"))).exists());
    yes = true;
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_TRUE(FileExists(dir.File("new/deeper/a.png")));
}

TEST_F(PresetsTest, AnExportFolderThatCannotBeWrittenIntoIsRefusedBeforeABatch) {
    List().AddFile(QString::fromStdString(Picture("a.png", 12, 8)));
    Settings().flipEnabled = 1;
    Settings().flipHorizontal = 1;
    Settings().overwriteOriginal = 0;
    ASSERT_EQ(mkdir(dir.File("locked").c_str(), 0555), 0);
    Settings().exportFolder = dir.File("locked");
    const size_t before = recorder.Messages().size();
    if (access(dir.File("locked").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running as root: every folder can be written into";
    }
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_FALSE(FileExists(dir.File("locked/a.png")));
    ASSERT_EQ(recorder.Messages().size(), before + 1);
    EXPECT_NE(recorder.Messages().back().find("cannot be written into"), std::string::npos);
}

} // namespace
