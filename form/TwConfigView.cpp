// The form's controls by their ids, which every other part of the form reaches them by.
#include "TwConfigView.h"

#include "TwUpDown.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>

QWidget* TwConfigView::Control(int id) const {
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : found->second;
}

QAbstractButton* TwConfigView::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

QLineEdit* TwConfigView::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

QComboBox* TwConfigView::AngleBox() const {
    return qobject_cast<QComboBox*>(Control(1034));
}

TwUpDown* TwConfigView::UpDown(int id) const {
    const auto found = upDowns.find(id);
    return found == upDowns.end() ? nullptr : found->second;
}

// No menu on the form's background (the edits keep their own).
void TwConfigView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

QComboBox* TwConfigView::ModeBox() const {
    return qobject_cast<QComboBox*>(Control(1095));
}
