/*
 * Builds the warning box inside the callable handed to RunOnUiThread. That call uses the parent
 * widget as its context, or the application object when no parent was given.
 */
#include "GuiMessagePresenter.h"

#include "UiThread.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

void GuiMessagePresenter::ShowMessage(const std::string& text) {
    QObject* context = parent != nullptr ? static_cast<QObject*>(parent) : qApp;
    RunOnUiThread(context, [&] {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QString::fromStdString(text), QMessageBox::Ok, parent);
        box.exec();
    });
}
