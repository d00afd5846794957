// The window's presets, its remembered form, and its check of the export folder before a
// batch.
#include "settings/Presets.h"

#include "GuiFixture.h"
#include "app/PresetsMenu.h"
#include "form/TwConfigPane.h"
#include "settings/SettingsText.h"
#include "ui/CommandIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string expected = SettingsText::Write(Settings(), SettingsText::Scope::Preset);
    Menu().askName = [](QWidget*) { return QString("web"); };
    ASSERT_TRUE(Menu().SavePreset("web"));

    frame->configPane->view->ApplySettings(ProcessingSettings{});
    ASSERT_FALSE(frame->configPane->view->Button(1094)->isChecked());
    ASSERT_TRUE(Menu().ApplyPreset("web"));
    EXPECT_EQ(SettingsText::Write(Settings(), SettingsText::Scope::Preset), expected);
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

// The fault once seen: a preset saved by quillmar-batch --save-preset (which overwrites,
// Trash off, by default), applied in a form set to export with the Trash on, switched the
// form to "Overwrite old file" with the Trash unticked, and the next batch replaced the
// originals for good. Where results go stays the form's, whether the preset file was saved
// now (without it) or by an older version (with it, passed over and told once).
TEST_F(PresetsTest, APresetNeverChangesWhereResultsGo) {
    ProcessingSettings commandLine; // as --width 50% --save-preset web makes them
    commandLine.resizeWidthEnabled = 1;
    commandLine.resizeWidthValue = 50;
    ASSERT_TRUE(Presets::Save("web", commandLine, nullptr));
    const std::string folder = dir.File("config/quillmar/presets/");
    WriteFileBytes(folder + "older.preset",
                   "resize.height = 1\nresize.height.value = 25\nexport.overwrite = 1\n"
                   "export.folder = /elsewhere\nexport.trash = 0\nexport.existing = replace\n");

    TwConfigView& form = *frame->configPane->view;
    form.Button(1053)->click();
    form.Edit(1056)->setText("/srv/web");
    emit form.Edit(1056)->textEdited("/srv/web");
    ASSERT_TRUE(form.Button(1115)->isChecked());
    form.Choice(1118)->setCurrentIndex(2);
    emit form.Choice(1118)->activated(2);
    const auto expectPlacementKept = [&](const char* preset) {
        EXPECT_EQ(Settings().overwriteOriginal, 0) << preset;
        EXPECT_TRUE(form.Button(1053)->isChecked()) << preset;
        EXPECT_FALSE(form.Button(1057)->isChecked()) << preset;
        EXPECT_EQ(Settings().exportFolder, "/srv/web") << preset;
        EXPECT_EQ(form.Edit(1056)->text(), "/srv/web") << preset;
        EXPECT_EQ(Settings().moveOriginalsToTrash, 1) << preset;
        EXPECT_TRUE(form.Button(1115)->isChecked()) << preset;
        EXPECT_EQ(Settings().existingFiles, ProcessingSettings::ExistingFiles::Number) << preset;
        EXPECT_EQ(form.Choice(1118)->currentIndex(), 2) << preset;
    };

    ASSERT_TRUE(Menu().ApplyPreset("web"));
    EXPECT_EQ(Settings().resizeWidthEnabled, 1);
    EXPECT_EQ(Settings().resizeWidthValue, 50);
    expectPlacementKept("web");
    EXPECT_EQ(frame->statusBar()->currentMessage(), "") << "nothing passed over, nothing told";

    QStringList notices;
    QObject::connect(&Menu(), &PresetsMenu::noticed, &Menu(),
                     [&](const QString& text) { notices << text; });
    ASSERT_TRUE(Menu().ApplyPreset("older"));
    EXPECT_EQ(Settings().resizeHeightValue, 25);
    EXPECT_EQ(Settings().resizeWidthEnabled, 0) << "a preset starts from the defaults";
    expectPlacementKept("older");
    EXPECT_EQ(notices.join("\n").toStdString(),
              "preset older: where results go is not taken from presets");
    EXPECT_EQ(frame->statusBar()->currentMessage(), notices.value(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// A value that would fail every file refuses the preset with the command line's message and
// the line; the form stays as it was.
TEST_F(PresetsTest, APresetThatWouldFailEveryFileIsRefused) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("config/quillmar/presets"))));
    WriteFileBytes(dir.File("config/quillmar/presets/zero.preset"),
                   "resize.width = 1\nresize.width.value = 0\nflip = 1\n");
    Settings().rotateEnabled = 1;
    frame->configPane->view->ApplySettings(Settings());
    const std::string before = SettingsText::Write(Settings());
    EXPECT_FALSE(Menu().ApplyPreset("zero"));
    EXPECT_EQ(warnings.join("\n").toStdString(),
              "preset \"zero\", line 2: resize.width.value: Please input a value between 1 and "
              "2000.");
    EXPECT_EQ(SettingsText::Write(Settings()), before);
    EXPECT_FALSE(frame->configPane->view->Button(1030)->isChecked());
}

// Presets that are no settings files: each refused at once with what it is, the form as it
// was. The menu does not list them; a name typed or kept from before still reaches them.
TEST_F(PresetsTest, APresetThatIsNoSettingsFileIsRefusedWithoutWaiting) {
    const std::string folder = dir.File("config/quillmar/presets/");
    ASSERT_TRUE(Presets::Save("plain", ProcessingSettings{}, nullptr));
    ASSERT_EQ(symlink("/dev/zero", (folder + "zeros.preset").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "pipe.preset").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "folder.preset").c_str(), 0755), 0);
    WriteFileBytes(folder + "huge.preset", std::string(100 * 1024, '#'));
    const std::string before = SettingsText::Write(Settings());
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"zeros", "is a device, a pipe or a socket"},
                 {"pipe", "is a device, a pipe or a socket"},
                 {"folder", "is a folder"},
                 {"huge", "is larger than 64 KiB"}};
    for (const auto& c : cases) {
        warnings.clear();
        EXPECT_FALSE(Menu().ApplyPreset(c.name)) << c.name;
        ASSERT_EQ(warnings.size(), 1) << c.name;
        EXPECT_TRUE(warnings[0].startsWith(QString("preset \"%1\": ").arg(c.name)))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(c.says)) << warnings[0].toStdString();
        EXPECT_EQ(SettingsText::Write(Settings()), before) << c.name;
    }
    EXPECT_EQ(Presets::Names(), (std::vector<std::string>{"huge", "plain"}));
}

// The remembered form's file is no settings file: the window starts on its defaults, says
// so once in the status bar, and leaves the thing there as it was when it closes.
TEST_F(PresetsTest, RememberedSettingsThatAreNoFileLeaveTheWindowOnItsDefaults) {
    ASSERT_EQ(symlink("/dev/zero", dir.File("zeros.conf").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.File("pipe.conf").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.File("folder.conf").c_str(), 0755), 0);
    const std::string huge = "[Form]\nflip=1\n" + std::string(70 * 1024, '#');
    WriteFileBytes(dir.File("huge.conf"), huge);
    const std::string defaults = SettingsText::Write(Settings());
    const struct {
        const char* file;
        const char* says;
    } cases[] = {{"zeros.conf", "is a device, a pipe or a socket"},
                 {"pipe.conf", "is a device, a pipe or a socket"},
                 {"folder.conf", "is a folder"},
                 {"huge.conf", "is larger than 64 KiB"}};
    for (const auto& c : cases) {
        CMainFrame other;
        other.workspaceFile = QString::fromStdString(dir.File(c.file));
        other.RestoreWorkspace();
        const QString said = other.statusBar()->currentMessage();
        EXPECT_TRUE(said.startsWith("The remembered settings were not read (")) << c.file;
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        EXPECT_TRUE(said.endsWith("the form starts with its defaults.")) << said.toStdString();
        EXPECT_EQ(SettingsText::Write(other.configPane->view->settings), defaults) << c.file;
        other.configPane->view->Button(1030)->click();
        other.SaveWorkspace();
    }
    struct stat status {};
    ASSERT_EQ(lstat(dir.File("zeros.conf").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(lstat(dir.File("pipe.conf").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(ReadFileBytes(dir.File("huge.conf")), huge);

    // A plain file there is the window's as before: written, then read back.
    CMainFrame first;
    first.workspaceFile = QString::fromStdString(dir.File("plain.conf"));
    first.RestoreWorkspace();
    EXPECT_EQ(first.statusBar()->currentMessage(), "");
    first.configPane->view->Button(1030)->click();
    first.SaveWorkspace();
    CMainFrame second;
    second.workspaceFile = first.workspaceFile;
    second.RestoreWorkspace();
    EXPECT_EQ(second.configPane->view->settings.flipEnabled, 1);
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
