/*
 * Creates the pane docked along the bottom that holds the TwConfigView, and gives the dock's float
 * and close buttons accessible names and descriptions carrying the pane's title.
 */
#include "TwConfigPane.h"

#include "TwConfigView.h"

#include <QContextMenuEvent>

TwConfigPane::TwConfigPane(QWidget* parent) : QDockWidget(tr("ConfigBar"), parent) {
    setObjectName("ConfigBar");
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setAccessibleName(tr("Settings pane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    view = new TwConfigView(this);
    setWidget(view);
    // Runs after the title is set, since the names take the title as it is now; a later title
    // change does not rename them.
    NameTitleButtons(this);
}

void NameTitleButtons(QDockWidget* pane) {
    // Two panes' "Float" and "Close" would read alike: say which pane they act on.
    const QString title = pane->windowTitle();
    const struct {
        const char* objectName;
        QString name;
        QString description;
    } buttons[] = {
        {"qt_dockwidget_floatbutton", TwConfigPane::tr("Float %1").arg(title),
         TwConfigPane::tr("Undocks the pane %1, or docks it again.").arg(title)},
        {"qt_dockwidget_closebutton", TwConfigPane::tr("Close %1").arg(title),
         TwConfigPane::tr("Hides the pane %1.").arg(title)},
    };
    for (const auto& button : buttons) {
        // Found by Qt's object names for the dock buttons; a button that is not found is skipped.
        if (auto* widget = pane->findChild<QWidget*>(button.objectName)) {
            widget->setAccessibleName(button.name);
            widget->setAccessibleDescription(button.description);
        }
    }
}

void TwConfigPane::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted here, so the event does not propagate to the parent window.
    event->accept();
}
