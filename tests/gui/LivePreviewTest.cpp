// The live preview while the user types: no key lost, no stale failure shown, abandoned
// refreshes leave a complete picture, and a removed file leaves nothing behind.
#include "GuiFixture.h"
#include "form/TwConfigView.h"
#include "image/MemoryBudget.h"
#include "image/TwTool.h"
#include "preview/PreviewController.h"
#include "processing/ImageLock.h"
#include "ui/CommandIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

namespace {

class LivePreview : public GuiTest {
protected:
    TwConfigView& Form() { return *frame->configPane->view; }
    ProcessingSettings& Settings() { return Form().settings; }
    void Click(int id) { Form().Button(id)->click(); }

    // A processed preview of a picture large enough that a rotation takes a while.
    std::string ShowProcessed(int width, int height) {
        const std::string path = Picture("big.png", width, height);
        View().showOriginal = false;
        frame->preview->RequestPreview(&View(), StageIndex::File, path);
        return path;
    }
    void TypeSlowly(QWidget* edit, const QString& text, int msBetweenKeys) {
        QApplication::setActiveWindow(frame.get());
        edit->setFocus();
        for (const QChar c : text) {
            QTest::keyClick(edit, c.toLatin1());
            QTest::qWait(msBetweenKeys);
        }
    }
    std::unique_ptr<TwDIB> Displayed() {
        std::lock_guard lock(imageLock);
        auto copy = std::make_unique<TwDIB>();
        copy->CopyFrom(&View().displayImage);
        return copy;
    }
};

// Each key arrives while the previous refresh still runs; every one must reach the edit,
// the stored angle must be the typed one, and the final picture its exact result.
TEST_F(LivePreview, KeysTypedDuringSlowRefreshesAreAllKept) {
    ShowProcessed(1500, 1000);
    Click(1033); // rotate, clockwise
    WaitForPreview();
    QLineEdit* angle = Form().AngleBox()->lineEdit();
    angle->selectAll();
    TypeSlowly(angle, "35.5", 10);
    EXPECT_EQ(angle->text(), "35.5");
    EXPECT_EQ(Settings().rotateAngle, 35.5f);
    WaitForPreview();
    TwDIB original;
    ASSERT_TRUE(LoadImageFile(View().currentFile, &original));
    TwDIB expected;
    ASSERT_TRUE(TwTool::Rotate(&original, &expected, true, 35.5f));
    EXPECT_TRUE(SameBlock(*Displayed(), expected));
    EXPECT_FALSE(View().ShowsSample());
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(LivePreview, AnAbandonedRefreshLeavesTheLastCompletePicture) {
    ShowProcessed(2000, 1500);
    const std::unique_ptr<TwDIB> before = Displayed();
    Click(1033);
    // Abandoned at once (as Esc in its dialog does): the half-computed rotation never shows.
    frame->refresher->Cancel();
    WaitForPreview();
    EXPECT_TRUE(SameBlock(*Displayed(), *before));
    EXPECT_FALSE(View().ShowsSample());
    // The next change recomputes what the abandoned one left undone.
    Click(1036); // width 100 %
    WaitForPreview();
    TwDIB original;
    ASSERT_TRUE(LoadImageFile(View().currentFile, &original));
    TwDIB expected;
    ASSERT_TRUE(TwTool::Rotate(&original, &expected, true, 0.0f));
    EXPECT_TRUE(SameBlock(*Displayed(), expected))
        << Describe(*Displayed()) << " " << Describe(expected);
}

// "1920" typed into a width whose height follows: the "1" gives a height of 0, a failure
// the user has typed past; it is never shown. A value that stands is told, beside the form:
// in the status bar and on the field, never in a box that would take the next keys.
TEST_F(LivePreview, AFailureIsToldOnlyForAValueThatStands) {
    const std::string path = ShowProcessed(400, 200);
    Click(1036);
    Click(1047); // width by pixel
    WaitForPreview();
    QLineEdit* width = Form().Edit(1050);
    const QString tip = width->toolTip();
    width->selectAll();
    TypeSlowly(width, "1920", 30);
    EXPECT_EQ(width->text(), "1920");
    EXPECT_EQ(Settings().resizeWidthValue, 1920);
    WaitForPreview();
    QTest::qWait(PreviewRefresher::kStandingMs + 200);
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(Form().FailedField(), nullptr);
    {
        std::lock_guard lock(imageLock);
        EXPECT_EQ(View().displayImage.Width(), 1920);
        EXPECT_EQ(View().displayImage.Height(), 960);
    }
    width->selectAll();
    TypeSlowly(width, "1", 0);
    WaitForPreview();
    QTest::qWait(PreviewRefresher::kStandingMs + 200);
    EXPECT_TRUE(recorder.Messages().empty());
    const QString told =
        QString::fromStdString("Resize process error : " + path) + " (1 px = 1 x 0 px, no picture)";
    EXPECT_EQ(frame->statusBar()->currentMessage(), told);
    EXPECT_EQ(Form().FailedField(), width);
    EXPECT_EQ(width->toolTip(), told);
    EXPECT_FALSE(width->styleSheet().isEmpty());
    EXPECT_TRUE(width->hasFocus());

    // The next value that works takes the failure away.
    TypeSlowly(width, "0", 0);
    WaitForPreview();
    EXPECT_EQ(Form().FailedField(), nullptr);
    EXPECT_EQ(width->toolTip(), tip);
    EXPECT_TRUE(width->styleSheet().isEmpty());
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(recorder.Messages().empty());
}

// The width cleared, or a percent typed as if it were pixels: what the value would make is
// on the result line at once, and the failure, once the value stands, in the status bar.
TEST_F(LivePreview, AValueInTheWrongUnitSaysWhatItWouldMake) {
    const std::string path = ShowProcessed(400, 200);
    Click(1036); // width, by percentage
    WaitForPreview();
    QLineEdit* width = Form().Edit(1050);
    struct Case {
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {"", "0 % = 0 x 0 px, no picture"},
        {"1920", "1920 % = 7680 x 3840 px"},
        {"2000", "2000 % = 8000 x 4000 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        width->selectAll();
        TypeSlowly(width, "50", 0); // a value that works, so each case starts clean
        WaitForPreview();
        width->clear();
        TypeSlowly(width, c.typed, 0);
        EXPECT_EQ(Form().ResizeResultText(), c.line);
        WaitForPreview();
    }
    EXPECT_TRUE(recorder.Messages().empty());
    // Only the cleared width failed: 8000 x 4000 is within the limit.
    EXPECT_EQ(Form().FailedField(), nullptr);
    // The user clears the field they are typing in. A slow run's progress window (a slow
    // build's 8000 x 4000 resize) may have come and gone meanwhile, and the offscreen
    // platform lets it take the activation, so the field is given the focus again.
    QApplication::setActiveWindow(frame.get());
    width->setFocus();
    width->clear();
    WaitForPreview();
    QTest::qWait(PreviewRefresher::kStandingMs + 200);
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QString::fromStdString("Resize process error : " + path) +
                  " (0 % = 0 x 0 px, no picture)");
    EXPECT_EQ(Form().FailedField(), width);
    EXPECT_TRUE(recorder.Messages().empty());
}

// A turn the memory budget cannot hold, chosen while the preview is live: once the value
// stands, its message comes with the reason, in the status bar and not in a box.
TEST_F(LivePreview, AMemoryRefusalIsToldWithItsReason) {
    const std::string path = ShowProcessed(400, 200);
    // The picture and the shown copy fit; a turned picture, counted twice, does not.
    MemoryBudget::SetLimit(3 * MemoryBudget::ImageBytes(400, 200));
    Click(1033); // rotate, clockwise
    WaitForPreview();
    QTest::qWait(PreviewRefresher::kStandingMs + 200);
    MemoryBudget::SetLimit(0);
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QString::fromStdString("Rotate process error : " + path + " (" +
                                     FailureReason::Of(FileFailure::OutOfMemory).Text() + ")"));
    // A check box was clicked, not a field typed into: no field to frame.
    EXPECT_EQ(Form().FailedField(), nullptr);
    // Opening the photo again, a box would still tell a failure; the old one is gone.
    frame->preview->RequestPreview(&View(), StageIndex::File, path);
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
}

TEST_F(LivePreview, RemovingTheShownFileClearsTheViewAndItStaysEmpty) {
    const std::string a = Picture("a.png", 60, 40);
    List().AddFile(QString::fromStdString(a));
    View().showOriginal = false;
    frame->preview->RequestPreview(&View(), StageIndex::File, a);
    List().topLevelItem(0)->setSelected(true);
    List().OnDeleteSelected();
    EXPECT_EQ(View().currentFile, "NULL");
    // Painted empty at once: grey except the 2 x 2 dot in the middle.
    const QImage shot = View().viewport()->grab().toImage();
    EXPECT_EQ(shot.pixel(5, 5), qRgb(192, 192, 192));
    EXPECT_EQ(shot.pixel(shot.width() / 2 + 10, shot.height() / 2), qRgb(192, 192, 192));
    // Neither display command nor a changed setting brings the file back.
    frame->OnCmdMsg(CommandIds::kPreviewProcessed);
    Click(1033);
    WaitForPreview();
    std::lock_guard lock(imageLock);
    EXPECT_TRUE(View().displayImage.IsEmpty());
    EXPECT_TRUE(View().originalImage.IsEmpty());
    EXPECT_TRUE(recorder.Messages().empty());
}

} // namespace
