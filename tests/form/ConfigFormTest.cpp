// The settings form, driven through its real controls.
#include "form/TwConfigView.h"
#include "form/TwUpDown.h"
#include "preview/PreviewController.h"
#include "processing/ImageLock.h"
#include "processing/StageSizes.h"
#include "tests/gui/GuiFixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <set>

namespace {

class ConfigForm : public GuiTest {
protected:
    TwConfigView& Form() { return *frame->configPane->view; }
    ProcessingSettings& Settings() { return Form().settings; }
    bool Checked(int id) { return Form().Button(id)->isChecked(); }
    bool Enabled(int id) { return Form().Control(id)->isEnabled(); }
    QString Text(int id) { return Form().Edit(id)->text(); }
    void Click(int id) { Form().Button(id)->click(); }
    // Replaces the edit's whole text at once, as pasting does; each change of the text
    // runs the check, so keystrokes are tested on their own below.
    void Type(int id, const QString& text) { Form().Edit(id)->setText(text); }
    // The combo box reacts to edits by the user only: paste the text as the user would.
    void TypeAngle(const QString& text) {
        QLineEdit* edit = Form().AngleBox()->lineEdit();
        edit->selectAll();
        edit->insert(text); // an edit by the user: textEdited, as typing
    }
};

TEST_F(ConfigForm, StartStateOfEveryControl) {
    // The template's controls, then the export's name pattern and Trash check box, WebP's
    // Lossless check box and the choice for a file already at a result's name.
    EXPECT_EQ(Form().ControlsInOrder().size(), 101u);
    EXPECT_EQ(Form().ModeBox()->currentText(), "Width / height");
    EXPECT_FALSE(Checked(1096));
    for (const int id : {1030, 1031, 1032, 1033, 1035, 1067, 1074, 1081, 1036, 1091, 1002, 1010,
                         1014, 1018, 1022, 1047, 1083, 1053, 1094}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    for (const int id : {1001, 1009, 1013, 1017, 1021, 1048, 1084, 1057, 1115}) {
        EXPECT_TRUE(Checked(id)) << id;
    }
    EXPECT_EQ(Form().AngleBox()->currentText(), "0.00");
    for (const int id : {1012, 1015, 1019, 1023}) {
        EXPECT_EQ(Text(id), "0") << id;
    }
    EXPECT_EQ(Text(1050), "100");
    EXPECT_EQ(Text(1085), "100");
    EXPECT_EQ(Text(1056).toStdString(), ProcessingSettings::DefaultExportFolder());
    // Enabled are only the eight operation switches, the two export choices, the resize's
    // smoothing, which can be chosen before a size is, the Trash check box and the choice
    // for a file already there.
    const std::set<int> enabled{1030, 1033, 1035, 1067, 1074, 1081, 1036, 1091,
                                1057, 1053, 1094, 1095, 1096, 1115, 1117, 1118};
    for (const int id : {1030, 1031, 1032, 1033, 1001, 1002, 1034, 1035, 1009, 1010, 1011, 1012,
                         1067, 1013, 1014, 1015, 1016, 1074, 1017, 1018, 1019, 1020, 1081, 1021,
                         1022, 1023, 1024, 1036, 1047, 1048, 1050, 1049, 1091, 1083, 1084, 1085,
                         1086, 1057, 1053, 1056, 1029, 1094, 1095, 1096, 1114, 1115, 1117, 1118}) {
        EXPECT_EQ(Enabled(id), enabled.count(id) == 1) << id;
    }
    QStringList items;
    for (int i = 0; i < Form().AngleBox()->count(); ++i) {
        items << Form().AngleBox()->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"0", "90", "180", "270"}));
    EXPECT_EQ(Form().UpDown(1011)->Upper(), 20000);
    EXPECT_EQ(Form().UpDown(1049)->Upper(), 2000);
}

// The sizing modes reuse the value edits by pixels; the line under them tells what the
// resize makes of the shown photo.
TEST_F(ConfigForm, SizingModesUseTheValueEditsByPixelsAndShowTheResult) {
    Form().sizeRule = [](const ProcessingSettings& s, int w, int h, int* nw, int* nh) {
        return StageSizes::ResizeEnabled(s) && StageSizes::ResizeTarget(s, w, h, nw, nh);
    };
    Form().SetShownPhotoSize(3000, 4000);
    auto* line = qobject_cast<QLabel*>(Form().Control(1097));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "");
    Form().ModeBox()->setCurrentIndex(1);
    emit Form().ModeBox()->activated(1);
    EXPECT_EQ(Form().settings.resizeMode, 1);
    EXPECT_TRUE(Enabled(1050));
    EXPECT_FALSE(Enabled(1085));
    EXPECT_FALSE(Enabled(1036));
    EXPECT_FALSE(Enabled(1048));
    Type(1050, "1920"); // pixels, beyond the 2000 % of the unit shown
    EXPECT_EQ(Form().settings.resizeWidthValue, 1920);
    EXPECT_EQ(line->text(), "3000 x 4000 -> 1440 x 1920");
    Click(1096);
    EXPECT_EQ(Form().settings.resizeShrinkOnly, 1);
    Form().SetShownPhotoSize(640, 480);
    EXPECT_EQ(line->text(), "640 x 480 -> 640 x 480");
    Form().ModeBox()->setCurrentIndex(3);
    emit Form().ModeBox()->activated(3);
    EXPECT_TRUE(Enabled(1085));
    // Back to width and height: the value stays, within the percent unit's bound.
    Form().ModeBox()->setCurrentIndex(0);
    emit Form().ModeBox()->activated(0);
    EXPECT_EQ(Form().settings.resizeWidthValue, 1920);
    EXPECT_FALSE(Enabled(1050));
    Click(1096);
    Click(1036);
    Click(1091);
    Type(1050, "50");
    Form().SetShownPhotoSize(400, 300);
    EXPECT_EQ(line->text(), "400 x 300 -> 200 x 300, ratio 1.33 -> 0.67");
}

// A value that makes no picture, or that is plainly in the other unit (a percent above
// 400, pixels below 5), has the line say what it would make; ordinary values keep the
// usual line.
TEST_F(ConfigForm, TheResultLineSaysWhatADoubtfulValueWouldMake) {
    Form().sizeRule = [](const ProcessingSettings& s, int w, int h, int* nw, int* nh) {
        return StageSizes::ResizeEnabled(s) && StageSizes::ResizeTarget(s, w, h, nw, nh);
    };
    struct Size {
        bool enabled, byPixel;
        int value;
    };
    struct Case {
        int photoWidth, photoHeight, mode;
        Size width, height;
        const char* line;
    };
    const Case cases[] = {
        {6000, 3375, 0, {true, false, 1920}, {}, "1920 % = 115200 x 64800 px, beyond the limit"},
        {400, 300, 0, {true, false, 500}, {}, "500 % = 2000 x 1500 px"},
        {400, 300, 0, {true, false, 400}, {}, "400 x 300 -> 1600 x 1200"},
        {400, 300, 0, {true, true, 3}, {}, "3 px = 3 x 2 px"},
        {400, 300, 0, {true, true, 1}, {}, "1 px = 1 x 0 px, no picture"},
        {400, 300, 0, {true, true, 0}, {}, "0 px = 0 x 0 px, no picture"},
        {400, 300, 0, {true, true, 5}, {}, "400 x 300 -> 5 x 3"},
        {400, 300, 0, {}, {true, false, 0}, "0 % = 0 x 0 px, no picture"},
        {400, 300, 0, {true, true, 800}, {true, false, 600}, "600 % = 800 x 1800 px"},
        {1000, 2000, 0, {true, true, 15000}, {}, "15000 px = 15000 x 30000 px, beyond the limit"},
        {400, 300, 1, {false, false, 0}, {}, "0 px: no picture"},
        {400, 300, 0, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ProcessingSettings& s = Settings();
        s.resizeMode = c.mode;
        s.resizeWidthEnabled = c.width.enabled;
        s.resizeWidthByPixel = c.width.byPixel;
        s.resizeWidthValue = c.width.value;
        s.resizeHeightEnabled = c.height.enabled;
        s.resizeHeightByPixel = c.height.byPixel;
        s.resizeHeightValue = c.height.value;
        Form().SetShownPhotoSize(c.photoWidth, c.photoHeight);
        EXPECT_EQ(Form().ResizeResultText(), c.line);
    }
}

// Showing settings again (a preset, the remembered form) wires nothing twice: one choice of
// a sizing mode asks for one refresh.
TEST_F(ConfigForm, ShowingSettingsAgainKeepsOneRefreshPerChoice) {
    Form().ApplySettings(Settings());
    Form().ApplySettings(Settings());
    int refreshes = 0;
    QObject::connect(&Form(), &TwConfigView::stageChanged, [&] { ++refreshes; });
    Form().ModeBox()->setCurrentIndex(2);
    emit Form().ModeBox()->activated(2);
    EXPECT_EQ(refreshes, 1);
}

struct SwitchCase {
    int checkId;
    std::vector<int> dependents;
    int ProcessingSettings::*field;
};

TEST_F(ConfigForm, EachSwitchEnablesItsControlsAndKeepsItsValues) {
    using S = ProcessingSettings;
    const SwitchCase cases[] = {
        {1030, {1031, 1032}, &S::flipEnabled},
        {1033, {1001, 1002, 1034}, &S::rotateEnabled},
        {1035, {1009, 1010, 1012, 1011}, &S::cutLeftEnabled},
        {1067, {1013, 1014, 1015, 1016}, &S::cutRightEnabled},
        {1074, {1017, 1018, 1019, 1020}, &S::cutTopEnabled},
        {1081, {1021, 1022, 1023, 1024}, &S::cutBottomEnabled},
        {1036, {1047, 1048, 1050, 1049}, &S::resizeWidthEnabled},
        {1091, {1083, 1084, 1085, 1086}, &S::resizeHeightEnabled},
    };
    for (const SwitchCase& c : cases) {
        Click(c.checkId);
        EXPECT_EQ(Settings().*c.field, 1) << c.checkId;
        for (const int id : c.dependents) {
            EXPECT_TRUE(Enabled(id)) << c.checkId << " " << id;
        }
    }
    Type(1012, "12");
    Click(1035);
    EXPECT_EQ(Settings().cutLeftEnabled, 0);
    EXPECT_FALSE(Enabled(1012));
    Click(1035);
    EXPECT_EQ(Settings().cutLeftValue, 12);
    Click(1031);
    EXPECT_EQ(Settings().flipHorizontal, 1);
    Click(1002);
    EXPECT_EQ(Settings().rotateClockwise, 0);
    EXPECT_FALSE(Checked(1001));
    Click(1001);
    EXPECT_EQ(Settings().rotateClockwise, 1);
    Click(1094);
    EXPECT_EQ(Settings().resizeSmooth, 1);
    Click(1094);
    EXPECT_EQ(Settings().resizeSmooth, 0);
}

TEST_F(ConfigForm, UnitSwitchResetsTheValueAndTheRange) {
    Click(1035);
    Type(1012, "55");
    Click(1010); // left margin by percentage
    EXPECT_EQ(Settings().cutLeftByPixel, 0);
    EXPECT_EQ(Settings().cutLeftValue, 0);
    EXPECT_EQ(Text(1012), "0");
    EXPECT_EQ(Form().UpDown(1011)->Upper(), 100);
    Click(1036);
    Click(1047); // width by pixel
    EXPECT_EQ(Settings().resizeWidthByPixel, 1);
    EXPECT_EQ(Text(1050), "100");
    EXPECT_EQ(Form().UpDown(1049)->Upper(), 20000);
    Click(1048);
    EXPECT_EQ(Form().UpDown(1049)->Upper(), 2000);
    // The up-down stops at its bounds and writes plain numbers.
    Type(1050, "1999");
    Form().UpDown(1049)->Step(1);
    Form().UpDown(1049)->Step(1);
    EXPECT_EQ(Text(1050), "2000");
    Click(1047);
    Type(1050, "1499");
    Form().UpDown(1049)->Step(1);
    EXPECT_EQ(Text(1050), "1500");
    EXPECT_EQ(Settings().resizeWidthValue, 1500);
    Type(1050, "0");
    Form().UpDown(1049)->Step(-1);
    EXPECT_EQ(Text(1050), "0");
}

struct ValueCase {
    const char* typed;
    bool percent; // the unit of the left margin
    int stored;   // the field afterwards
    const char* shown;
    const char* message; // empty: accepted
};

TEST_F(ConfigForm, ValueEditsAreCheckedAndTheOldTextComesBackBeforeTheMessage) {
    Click(1035);
    Type(1012, "7");
    const ValueCase cases[] = {
        {"", false, 0, "", ""},
        {"-5", false, 0, "0", "Please input digits."},
        {"+5", false, 0, "0", "Please input digits."},
        {"5.0", false, 0, "0", "Please input digits."},
        {"1e3", false, 0, "0", "Please input digits."},
        {"20000", false, 20000, "20000", ""},
        {"20001", false, 20000, "20000", "Please input a value between 0 and 20000."},
        {"99999999999", false, 20000, "20000", "Please input a value between 0 and 20000."},
        {"007", false, 7, "007", ""},
    };
    std::vector<QString> textWhenShown;
    recorder.onMessage = [&](const std::string&) { textWhenShown.push_back(Text(1012)); };
    for (const ValueCase& c : cases) {
        const size_t before = recorder.Messages().size();
        Type(1012, c.typed);
        EXPECT_EQ(Settings().cutLeftValue, c.stored) << c.typed;
        EXPECT_EQ(Text(1012), c.shown) << c.typed;
        if (c.message[0] == '\0') {
            EXPECT_EQ(recorder.Messages().size(), before) << c.typed;
        } else {
            ASSERT_EQ(recorder.Messages().size(), before + 1) << c.typed;
            EXPECT_EQ(recorder.Messages().back(), c.message);
            // The message saw the restored text already.
            EXPECT_EQ(textWhenShown.back(), c.shown) << c.typed;
        }
    }
    Click(1010); // by percentage: bound 100
    Type(1012, "101");
    EXPECT_EQ(recorder.Messages().back(), "Please input a value between 0 and 100.");
    Type(1012, "100");
    EXPECT_EQ(Settings().cutLeftValue, 100);
    Click(1036); // width by percentage: bound 2000
    Type(1050, "2001");
    EXPECT_EQ(recorder.Messages().back(), "Please input a value between 0 and 2000.");
    Type(1050, "2000");
    EXPECT_EQ(Settings().resizeWidthValue, 2000);
}

TEST_F(ConfigForm, TypedAndChosenAngles) {
    Click(1033);
    struct {
        const char* typed;
        float stored;
        const char* message;
    } cases[] = {{"360", 360, ""},
                 {"90.5", 90.5f, ""},
                 {"360.5", 90.5f, "Please input a value between 0 and 360."},
                 {"1.2.3", 1.2f, ""},
                 {".", 0, ""},
                 {"12°", 0, "Please input digits."}};
    for (const auto& c : cases) {
        const size_t before = recorder.Messages().size();
        TypeAngle(QString::fromUtf8(c.typed));
        EXPECT_EQ(Settings().rotateAngle, c.stored) << c.typed;
        if (c.message[0] != '\0') {
            ASSERT_EQ(recorder.Messages().size(), before + 1) << c.typed;
            EXPECT_EQ(recorder.Messages().back(), c.message);
        }
    }
    // After a rejection the box shows the stored angle with six decimals.
    EXPECT_EQ(Form().AngleBox()->currentText(), "0.000000");
    Form().AngleBox()->setCurrentIndex(3);
    emit Form().AngleBox()->activated(3);
    EXPECT_EQ(Settings().rotateAngle, 270.0f);
}

TEST_F(ConfigForm, ExportModeEnablesTheFolderWithoutRefreshing) {
    Click(1053);
    EXPECT_EQ(Settings().overwriteOriginal, 0);
    EXPECT_TRUE(Enabled(1056));
    EXPECT_TRUE(Enabled(1029));
    EXPECT_FALSE(Checked(1057));
    Form().chooseFolder = [](QWidget*, const QString&) { return QString("/srv/out"); };
    Click(1029);
    EXPECT_EQ(Settings().exportFolder, "/srv/out");
    EXPECT_EQ(Text(1056), "/srv/out");
    Form().chooseFolder = [](QWidget*, const QString&) { return QString(); }; // cancelled
    Click(1029);
    EXPECT_EQ(Settings().exportFolder, "/srv/out");
    Click(1057);
    EXPECT_FALSE(Enabled(1056));
    EXPECT_FALSE(Enabled(1029));
}

// The name pattern belongs to exporting; the Trash and what becomes of a file already at a
// result's name concern every file a run replaces, in both modes.
TEST_F(ConfigForm, TrashAndExistingFilesInBothModesNamePatternOnlyWhenExporting) {
    EXPECT_EQ(Form().Button(1115)->text(), "Move replaced files to the Trash");
    EXPECT_TRUE(Checked(1115));
    EXPECT_EQ(Settings().moveOriginalsToTrash, 1);
    QComboBox* existing = Form().Choice(1118);
    ASSERT_NE(existing, nullptr);
    QStringList items;
    for (int i = 0; i < existing->count(); ++i) {
        items << existing->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"Automatic", "Keep it, report an error",
                                  "Keep both, number the new one", "Replace it"}));
    EXPECT_EQ(existing->currentIndex(), 0);
    EXPECT_FALSE(Enabled(1114));
    EXPECT_EQ(Text(1114), "{name}");
    for (const int mode : {1057, 1053, 1057}) {
        Click(mode);
        EXPECT_TRUE(Enabled(1115)) << mode;
        EXPECT_TRUE(Enabled(1118)) << mode;
        EXPECT_EQ(Enabled(1114), mode == 1053) << mode;
    }
    Click(1053);
    Click(1115);
    EXPECT_EQ(Settings().moveOriginalsToTrash, 0);
    // Each choice sets its policy, in the order of the setting's values.
    const ProcessingSettings::ExistingFiles policies[] = {
        ProcessingSettings::ExistingFiles::Auto, ProcessingSettings::ExistingFiles::Fail,
        ProcessingSettings::ExistingFiles::Number, ProcessingSettings::ExistingFiles::Replace};
    for (const int index : {2, 3, 1, 0, 3}) {
        existing->setCurrentIndex(index);
        emit existing->activated(index);
        EXPECT_EQ(Settings().existingFiles, policies[index]) << index;
    }
    // Shown again from the settings (a preset, the remembered form), the list follows.
    ProcessingSettings shown;
    shown.existingFiles = ProcessingSettings::ExistingFiles::Number;
    Form().ApplySettings(shown);
    EXPECT_EQ(existing->currentIndex(), 2);
}

TEST_F(ConfigForm, NamePatternsAreCheckedAndTheOldTextComesBackBeforeTheMessage) {
    Click(1053);
    QLineEdit* edit = Form().Edit(1114);
    auto typePattern = [&](const QString& text) {
        edit->selectAll();
        edit->insert(text); // an edit by the user, as typing
    };
    std::vector<QString> textWhenShown;
    recorder.onMessage = [&](const std::string&) { textWhenShown.push_back(Text(1114)); };
    // Typed key by key: the unfinished tokens on the way are no fault.
    for (const char* step : {"{", "{d", "{date", "{date}", "{date}_{n:", "{date}_{n:3}"}) {
        typePattern(step);
    }
    EXPECT_EQ(Settings().exportNamePattern, "{date}_{n:3}");
    EXPECT_TRUE(recorder.Messages().empty());
    typePattern("{date}_{n:3}");
    EXPECT_EQ(Settings().exportNamePattern, "{date}_{n:3}");
    EXPECT_TRUE(recorder.Messages().empty());
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"a/b", "A file name cannot contain \"/\" or NUL."},
                   {"..", "A file name cannot be \".\" or \"..\"."},
                   {"", "Please input a name pattern, such as {name}."},
                   {"{size}", "Unknown name field {size}. Use {name}, {ext}, {n}, {n:3}, "
                              "{width}, {height} or {date}."}};
    for (const auto& c : refused) {
        const size_t before = recorder.Messages().size();
        typePattern(c.typed);
        emit edit->editingFinished(); // the user leaves the edit
        EXPECT_EQ(Settings().exportNamePattern, "{date}_{n:3}") << c.typed;
        EXPECT_EQ(Text(1114), "{date}_{n:3}") << c.typed;
        ASSERT_EQ(recorder.Messages().size(), before + 1) << c.typed;
        EXPECT_EQ(recorder.Messages().back(), c.message);
        EXPECT_EQ(textWhenShown.back(), "{date}_{n:3}");
    }
    // A "/" is refused at the keystroke, without waiting.
    const size_t before = recorder.Messages().size();
    typePattern("{name}/");
    EXPECT_EQ(recorder.Messages().size(), before + 1);
    EXPECT_EQ(Text(1114), "{date}_{n:3}");
}

// With a processed image shown, each accepted keystroke refreshes the preview, and the
// caret stays in the edit.
TEST_F(ConfigForm, TypingRefreshesThePreviewAndKeepsTheFocus) {
    const std::string path = Picture("p.png", 400, 200);
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    View().showOriginal = false;
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    Click(1036);
    Click(1047); // width by pixel, "100"
    int refreshes = 0;
    QObject::connect(frame->refresher, &PreviewRefresher::RefreshStarted, [&] { ++refreshes; });
    QLineEdit* edit = Form().Edit(1050);
    QApplication::setActiveWindow(frame.get());
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    edit->selectAll();
    QTest::keyClicks(edit, "150");
    EXPECT_EQ(refreshes, 3); // 1, 15, 150
    EXPECT_EQ(Settings().resizeWidthValue, 150);
    WaitForPreview();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    std::lock_guard lock(imageLock);
    EXPECT_EQ(View().displayImage.Width(), 150);
    EXPECT_EQ(View().displayImage.Height(), 75);
}

// Ctrl+C in a field copies; the pane stays.
TEST_F(ConfigForm, CtrlCInAnEditCopiesAndKeepsThePane) {
    QLineEdit* edit = Form().Edit(1012);
    Click(1035);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(frame->configPane->isHidden());
    EXPECT_EQ(QApplication::clipboard()->text(), edit->text());
}

} // namespace

namespace {

// With a processed image shown: a unit switch refreshes twice (the reset text, then the
// switch itself); the export choice refreshes nothing.
TEST_F(ConfigForm, UnitSwitchRefreshesTwiceAndExportModeNever) {
    const std::string path = Picture("p.png", 40, 20);
    View().showOriginal = false;
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    Click(1035);
    int refreshes = 0;
    QObject::connect(frame->refresher, &PreviewRefresher::RefreshStarted, [&] { ++refreshes; });
    Click(1010);
    EXPECT_EQ(refreshes, 2);
    Click(1053);
    Click(1057);
    EXPECT_EQ(refreshes, 2);
}

// One Quality field for three formats: it shows and edits the quality of the format
// chosen, and WebP's Lossless check box takes the quality away.
TEST_F(ConfigForm, QualityFollowsTheChosenFormat) {
    const auto choose = [&](ProcessingSettings::SaveFormat format) {
        Form().Choice(1101)->setCurrentIndex(int(format));
        emit Form().Choice(1101)->activated(int(format));
    };
    choose(ProcessingSettings::SaveFormat::Webp);
    EXPECT_EQ(Form().Edit(1103)->text(), "80");
    EXPECT_TRUE(Enabled(1103));
    EXPECT_TRUE(Enabled(1120));
    EXPECT_FALSE(Enabled(1105)); // JPEG's colour resolution
    Type(1103, "55");
    EXPECT_EQ(Settings().webpQuality, 55);
    EXPECT_EQ(Settings().jpegQuality, ProcessingSettings::kDefaultJpegQuality);
    choose(ProcessingSettings::SaveFormat::Avif);
    EXPECT_EQ(Form().Edit(1103)->text(), "60");
    EXPECT_FALSE(Enabled(1120));
    Type(1103, "30");
    EXPECT_EQ(Settings().avifQuality, 30);
    choose(ProcessingSettings::SaveFormat::Jpeg);
    EXPECT_EQ(Form().Edit(1103)->text(), "75");
    EXPECT_EQ(Settings().webpQuality, 55);
    choose(ProcessingSettings::SaveFormat::Webp);
    Click(1120);
    EXPECT_EQ(Settings().webpLossless, 1);
    EXPECT_FALSE(Enabled(1103));
}

} // namespace
