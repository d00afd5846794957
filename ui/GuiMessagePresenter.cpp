#include "GuiMessagePresenter.h"

#include "UiThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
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
    std::function<void()> onEscape;
};

BatchState& Batch() {
    static BatchState state;
    return state;
}

// Esc closes the box (its only button answers it) and, in a batch, is the user's stop.
class BatchMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool escapePressed = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            escapePressed = true;
        }
        QMessageBox::keyPressEvent(event);
    }
};

} // namespace

void GuiMessagePresenter::BeginBatch(std::function<void()> onEscape) {
    BatchState& batch = Batch();
    batch.onEscape = std::move(onEscape);
    batch.silenced.store(false);
    batch.notShown.store(0);
    batch.running.store(true);
}

void GuiMessagePresenter::EndBatch() {
    BatchState& batch = Batch();
    batch.running.store(false);
    batch.onEscape = nullptr;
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
        BatchMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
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
            if (box.escapePressed && batch.onEscape) {
                batch.onEscape();
            }
        }
    });
}
