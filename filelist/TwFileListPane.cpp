/*
 * Holds the file list view as the only widget of a dock pane, which can be placed on the left or
 * right edge, closed, moved or floated.
 */
#include "TwFileListPane.h"

#include "TwFileListView.h"

#include <QContextMenuEvent>

TwFileListPane::TwFileListPane(QWidget* parent) : QDockWidget(tr("FileListBar"), parent) {
    setObjectName("FileListBar");
    setAccessibleName(tr("File list pane"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setMinimumSize(300, 300);
    view = new TwFileListView(this);
    setWidget(view);
}

// The pane's own menu (the main window's list of bars) is suppressed.
void TwFileListPane::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event keeps it from travelling up to the main window.
    event->accept();
}
