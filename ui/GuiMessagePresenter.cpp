#include "GuiMessagePresenter.h"

#include "UiThread.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

void GuiMessagePresenter::ShowMessage(const std::string& text) {
    ShowDetailedMessage(text, std::string());
}

void GuiMessagePresenter::ShowDetailedMessage(const std::string& text, const std::string& details) {
    QObject* context = parent != nullptr ? static_cast<QObject*>(parent) : qApp;
    RunOnUiThread(context, [&] {
        // No parent: the main window is disabled while the worker runs, and a box owned by
        // it would be disabled too.
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QString::fromStdString(text), QMessageBox::Ok);
        if (!details.empty()) {
            box.setDetailedText(QString::fromStdString(details));
        }
        box.exec();
    });
}
