// The reason of a failure is in the message box's details; the message itself stays.
#include "ui/GuiMessagePresenter.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Shown {
    QString text;
    QString details;
    int boxes = 0;
};

// Shows the message from a worker thread, as the batch does, and closes the box the
// user-interface thread puts up, noting what it showed.
Shown ShowFromWorker(const std::string& text, const std::string& details) {
    GuiMessagePresenter presenter(nullptr);
    Shown shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.text = box->text();
            shown.details = box->detailedText();
            ++shown.boxes;
            box->accept();
        }
    });
    poll.start(5);
    QEventLoop loop;
    std::thread worker([&] {
        presenter.ShowDetailedMessage(text, details);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return shown;
}

TEST(MessageDetails, TheReasonGoesBehindShowDetails) {
    const Shown shown = ShowFromWorker("Load file error : /p/a.png",
                                       "The picture is damaged or incomplete (truncated).");
    EXPECT_EQ(shown.boxes, 1);
    EXPECT_EQ(shown.text, "Load file error : /p/a.png");
    EXPECT_EQ(shown.details, "The picture is damaged or incomplete (truncated).");
}

TEST(MessageDetails, AMessageWithoutDetailsHasNone) {
    const Shown shown = ShowFromWorker("Cut process error : /p/a.png", "");
    EXPECT_EQ(shown.boxes, 1);
    EXPECT_EQ(shown.text, "Cut process error : /p/a.png");
    EXPECT_TRUE(shown.details.isEmpty());
}

} // namespace
