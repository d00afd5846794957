#include "TwConfigView.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <cmath>

TwConfigView::TwConfigView(QWidget* parent) : QScrollArea(parent) {
    setObjectName("TwConfigView");
    form = new QWidget;
    form->setObjectName("ConfigForm");
    const QFontMetrics metrics(form->font());
    form->setFixedSize(int(std::lround(764 * metrics.averageCharWidth() / 4.0)),
                       int(std::lround(226 * metrics.height() / 8.0)));
    setWidget(form);
    setWidgetResizable(false);
}

// No menu on the form's background (the edits keep their own).
void TwConfigView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
