#pragma once

#include "TempDir.h"
#include "TestImages.h"
#include "app/CMainFrame.h"
#include "filelist/TwFileListPane.h"
#include "filelist/TwFileListView.h"
#include "form/TwConfigPane.h"
#include "image/ImageCodec.h"
#include "preview/CChildView.h"
#include "preview/PreviewRefresher.h"
#include "processing/UserMessages.h"
#include "ui/TwProgressDlg.h"
#include "ui/UiThread.h"

#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

// Records the messages the work steps show, instead of message boxes; can run a hook on
// the user-interface thread while the worker waits, as a real box would.
class MessageRecorder : public MessagePresenter {
public:
    MessageRecorder() { SetMessagePresenter(this); }
    ~MessageRecorder() override { SetMessagePresenter(nullptr); }
    void ShowMessage(const std::string& text) override { ShowDetailedMessage(text, ""); }
    void ShowDetailedMessage(const std::string& text, const std::string& reason) override {
        {
            std::lock_guard lock(mutex);
            messages.push_back(text);
            details.push_back(reason);
        }
        if (onMessage) {
            RunOnUiThread(qApp, [&] { onMessage(text); });
        }
    }
    std::vector<std::string> Messages() {
        std::lock_guard lock(mutex);
        return messages;
    }
    // One per message: the reason shown as its details, empty when it had none.
    std::vector<std::string> Details() {
        std::lock_guard lock(mutex);
        return details;
    }
    std::function<void(const std::string&)> onMessage;

private:
    std::mutex mutex;
    std::vector<std::string> messages;
    std::vector<std::string> details;
};

// A main frame on the offscreen screen with a temporary folder for pictures.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<CMainFrame>();
        frame->resize(1600, 1000);
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override { frame.reset(); }

    std::string Picture(const std::string& name, int width, int height, uint32_t seed = 1) {
        TwDIB image;
        MakePattern(&image, width, height, seed);
        EXPECT_TRUE(SaveImageFile(&image, dir.File(name)));
        return dir.File(name);
    }
    CChildView& View() { return *frame->childView; }
    // Lets a background refresh of the preview finish and its results reach the view.
    void WaitForPreview() {
        for (int i = 0; i < 2000 && frame->refresher->Busy(); ++i) {
            QTest::qWait(5);
        }
        QApplication::processEvents();
        QApplication::processEvents();
    }
    TwFileListView& List() { return *frame->fileListPane->view; }

    TempDir dir;
    MessageRecorder recorder;
    std::unique_ptr<CMainFrame> frame;
};
