// The Export group's choices of how a result is saved, and the window's refusal of a batch
// that would only save the originals again.
#include "form/TwConfigPane.h"
#include "form/TwConfigView.h"
#include "tests/gui/GuiFixture.h"
#include "ui/CommandIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

// Fixture giving the Export tests short ways to reach the configuration form, its settings and its
// controls by id, on top of the main frame that GuiTest creates and shows before each test.
class SaveChoices : public GuiTest {
protected:
    TwConfigView& Form() { return *frame->configPane->view; }
    ProcessingSettings& Settings() { return Form().settings; }
    bool Enabled(int id) { return Form().Control(id)->isEnabled(); }
    // Used wherever the form must react as if the user picked an entry, since the checks read
    // Settings() right after the call.
    void Choose(int id, int index) {
        QComboBox* box = Form().Choice(id);
        box->setCurrentIndex(index);
        // QComboBox::setCurrentIndex does not emit activated, which is the signal of a user's
        // choice, so it is sent by hand after the index is set.
        emit box->activated(index); // as a choice by the user
    }
    // Reads column 2 of every top-level row of the file list, where the batch leaves a status such
    // as "Ready" or "OK"; one entry per listed file, in list order, and an empty list when nothing
    // is listed.
    QStringList Statuses() {
        QStringList statuses;
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            statuses << List().topLevelItem(i)->text(2);
        }
        return statuses;
    }
};

// Texts of all entries of the box in order, so a whole list of choices can be compared with one
// expectation; an empty box gives an empty list.
QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

TEST_F(SaveChoices, StartAsFilesHaveAlwaysBeenWritten) {
    EXPECT_EQ(Items(Form().Choice(1101)),
              (QStringList{"Same as source", "JPEG", "PNG", "TIFF", "BMP", "GIF", "WebP", "AVIF"}));
    EXPECT_EQ(Form().Choice(1101)->currentIndex(), 0);
    EXPECT_EQ(Form().Edit(1103)->text(), "75");
    EXPECT_EQ(Form().Choice(1105)->currentText(), "4:2:0");
    EXPECT_FALSE(Form().Button(1106)->isChecked());
    EXPECT_EQ(Form().Choice(1108)->currentText(), "Default");
    EXPECT_EQ(Form().Choice(1110)->currentText(), "LZW");
    EXPECT_TRUE(Form().Button(1111)->isChecked());
    EXPECT_EQ(Items(Form().Choice(1113)),
              (QStringList{"Keep all", "Remove location", "Remove all but the colour profile"}));
    EXPECT_EQ(Form().Choice(1113)->currentIndex(), 0);
    // A default-constructed ProcessingSettings carries the defaults, so the stored format is
    // compared with it rather than with a fixed enumerator.
    const ProcessingSettings today;
    EXPECT_EQ(Settings().saveFormat, today.saveFormat);
    EXPECT_EQ(Settings().jpegQuality, 75);
    // The lossless choice is stored as an int, 1 matching the checked box 1111 above.
    EXPECT_EQ(Settings().losslessWhenPossible, 1);
}

// Which controls each format enables: quality, subsampling, "same as source" and lossless
// (JPEG); PNG's compression; TIFF's compression; the metadata (not BMP or GIF).
TEST_F(SaveChoices, OnlyTheChosenFormatsControlsAreEnabled) {
    // One row per index of the format box 1101; each flag says whether that group of controls must
    // be enabled for the format.
    struct Row {
        int format;
        bool jpeg, png, tiff, metadata;
    };
    // Rows follow the item order of box 1101: 0 same as source, 1 JPEG, 2 PNG, 3 TIFF, 4 BMP, 5
    // GIF; WebP and AVIF have no row here.
    const Row rows[] = {
        {0, true, true, true, true},     {1, true, false, false, true},
        {2, false, true, false, true},   {3, false, false, true, true},
        {4, false, false, false, false}, {5, false, false, false, false},
    };
    for (const Row& row : rows) {
        Choose(1101, row.format);
        // The stored format is compared as an integer, so the enumeration's order must follow the
        // box's item order: index 2 must store the value 2.
        EXPECT_EQ(int(Settings().saveFormat), row.format);
        for (const int id : {1103, 1104, 1105, 1106, 1111}) {
            // The streamed format and control id name the failing pair, since one loop checks 30
            // combinations.
            EXPECT_EQ(Enabled(id), row.jpeg) << "format " << row.format << " control " << id;
        }
        EXPECT_EQ(Enabled(1108), row.png) << row.format;
        EXPECT_EQ(Enabled(1110), row.tiff) << row.format;
        EXPECT_EQ(Enabled(1113), row.metadata) << row.format;
    }
}

// Every choice must land in the settings at once, with no apply step; the box index maps by
// position, so index 2 of 1108 gives Smallest, index 2 of 1110 gives Deflate and index 1 of 1113
// gives RemoveLocation.
TEST_F(SaveChoices, StoreEachChoice) {
    Choose(1105, 1);
    EXPECT_EQ(Settings().jpegFullColour, 1);
    Choose(1108, 2);
    EXPECT_EQ(Settings().pngCompression, ProcessingSettings::PngCompression::Smallest);
    Choose(1110, 2);
    EXPECT_EQ(Settings().tiffCompression, ProcessingSettings::TiffCompression::Deflate);
    Choose(1113, 1);
    EXPECT_EQ(Settings().metadata, ProcessingSettings::Metadata::RemoveLocation);
    // click() toggles the check box and emits its signals as a mouse click would: 1106 starts
    // unchecked and becomes 1, 1111 starts checked and becomes 0.
    Form().Button(1106)->click();
    EXPECT_EQ(Settings().jpegQualityFromSource, 1);
    Form().Button(1111)->click();
    EXPECT_EQ(Settings().losslessWhenPossible, 0);
    // setText emits textChanged, and the quality is stored on that change without the edit having
    // to lose the focus.
    Form().Edit(1103)->setText("96");
    EXPECT_EQ(Settings().jpegQuality, 96);
}

// A quality out of 1..100 puts the old one back first, then shows the form's message.
TEST_F(SaveChoices, AQualityOutOfRangeIsRefusedWithTheFormsMessage) {
    // 90 is the accepted value that each refused text must give way back to.
    Form().Edit(1103)->setText("90");
    for (const auto& [text, message] : {std::pair{"0", "Please input a value between 1 and 100."},
                                        std::pair{"101", "Please input a value between 1 and 100."},
                                        std::pair{"9a", "Please input digits."}}) {
        std::vector<std::string> shown;
        // Connected anew for each text and cut before the checks, so exactly one refusal is
        // counted per text; the slot notes the edit's text at the moment of the signal, which
        // proves 90 was put back before the message.
        const auto connection =
            QObject::connect(&Form(), &TwConfigView::inputRejected, [&](const std::string& m) {
                shown.push_back(m + "|" + Form().Edit(1103)->text().toStdString());
            });
        Form().Edit(1103)->setText(text);
        QObject::disconnect(connection);
        // ASSERT stops this case before shown[0] is read when no message came.
        ASSERT_EQ(shown.size(), 1u) << text;
        EXPECT_EQ(shown[0], std::string(message) + "|90") << text;
        EXPECT_EQ(Settings().jpegQuality, 90);
    }
}

TEST_F(SaveChoices, TheWindowRefusesABatchThatWouldOnlySaveTheOriginalsAgain) {
    const std::string path = Picture("a.jpg", 16, 16);
    const std::string before = ReadFileBytes(path);
    List().AddFile(QString::fromStdString(path));
    // The batch of one JPEG with no operation and the same format is refused with one message: the
    // row stays "Ready" and the file keeps every byte.
    frame->OnCmdMsg(CommandIds::kResize);
    ASSERT_EQ(
        recorder.Messages(),
        std::vector<std::string>{"No operation is chosen: the files would only be saved again."});
    EXPECT_EQ(Statuses(), QStringList{"Ready"});
    EXPECT_EQ(ReadFileBytes(path), before);

    // Into an export folder the same batch is a copy in a new encoding: accepted.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("out"))));
    Settings().overwriteOriginal = 0;
    Settings().exportFolder = dir.File("out");
    frame->OnCmdMsg(CommandIds::kResize);
    // The recorder still holds only the earlier message, so a count of 1 shows this batch added
    // none.
    EXPECT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(Statuses(), QStringList{"OK"});
    EXPECT_TRUE(FileExists(dir.File("out/a.jpg")));

    // Overwriting in another format writes beside the source: accepted too.
    Settings().overwriteOriginal = 1;
    // Index 2 is PNG: a.png is written in the source's folder while a.jpg keeps its bytes, and
    // again no new message comes.
    Choose(1101, 2);
    frame->OnCmdMsg(CommandIds::kResize);
    EXPECT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(FileExists(dir.File("a.png")));
    EXPECT_EQ(ReadFileBytes(path), before);
}

} // namespace
