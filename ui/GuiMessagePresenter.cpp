#include "GuiMessagePresenter.h"

#include "UiThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QWidget>
#include <atomic>

namespace {

// The batch under way. Written on the user-interface thread while no worker runs, read by
// the batch's threads and the boxes.
struct BatchState {
    std::atomic<bool> running{false};
    std::atomic<bool> silenced{false};
    std::atomic<int> notShown{0};
};

BatchState& Batch() {
    static BatchState state;
    return state;
}

} // namespace

void GuiMessagePresenter::BeginBatch() {
    BatchState& batch = Batch();
    batch.silenced.store(false);
    batch.notShown.store(0);
    batch.running.store(true);
}

void GuiMessagePresenter::EndBatch() {
    BatchState& batch = Batch();
    batch.running.store(false);
}

int GuiMessagePresenter::SilencedInBatch() {
    return Batch().notShown.load();
}

void GuiMessagePresenter::ShowMessage(const std::string& text) {
    ShowDetailedMessage(text, std::string());
}

void GuiMessagePresenter::ShowDetailedMessage(const std::string& text, const std::string& details) {
    BatchState& batch = Batch();
    const bool inBatch = batch.running.load();
    if (inBatch && batch.silenced.load()) {
        batch.notShown.fetch_add(1);
        return;
    }
    QObject* context = parent != nullptr ? static_cast<QObject*>(parent) : qApp;
    RunOnUiThread(context, [&] {
        // No parent: the main window is disabled while the worker runs, and a box owned by
        // it would be disabled too.
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QString::fromStdString(text), QMessageBox::Ok);
        if (!details.empty()) {
            box.setDetailedText(QString::fromStdString(details));
        }
        if (inBatch) {
            box.setCheckBox(new QCheckBox(
                QCoreApplication::translate("GuiMessagePresenter",
                                            "Do not show further errors in this batch"),
                &box));
        }
        box.exec();
        if (inBatch) {
            if (box.checkBox()->isChecked()) {
                batch.silenced.store(true);
            }
        }
    });
}
