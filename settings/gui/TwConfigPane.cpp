/*
 * A dock widget that can sit only in the bottom area and holds the settings form as its one
 * widget; it accepts context-menu events so no menu opens.
 */
#include "TwConfigPane.h"

#include "TwConfigView.h"

#include <QContextMenuEvent>

TwConfigPane::TwConfigPane(QWidget* parent) : QDockWidget("ConfigBar", parent) {
    setObjectName("ConfigBar");
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    view = new TwConfigView(this);
    setWidget(view);
}

void TwConfigPane::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
