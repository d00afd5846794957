/*
 * A two-arrow stepper that edits the number held in a separate line edit rather than keeping its
 * own value. Clicks on the arrows and Up or Down key presses in that edit both go through Step,
 * which reads the edit's text, moves it by one within the range, and writes it back.
 */
#include "TwUpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TwUpDown::TwUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy(buddy) {
    upButton = new QToolButton(this);
    downButton = new QToolButton(this);
    upButton->setArrowType(Qt::UpArrow);
    downButton->setArrowType(Qt::DownArrow);
    // Auto-repeat turns a held arrow into repeated clicks, and NoFocus leaves keyboard focus in
    // the buddy.
    for (QToolButton* button : {upButton, downButton}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(upButton, &QToolButton::clicked, this, [this] { Step(1); });
    connect(downButton, &QToolButton::clicked, this, [this] { Step(-1); });
    // Key presses meant for the buddy reach eventFilter before the edit handles them.
    buddy->installEventFilter(this);
}

// The buddy's text is not rewritten here, so the new range takes effect only on the next Step.
void TwUpDown::SetRange(int newLower, int newUpper) {
    lower = newLower;
    upper = newUpper;
}

void TwUpDown::Step(int direction) {
    if (!isEnabled()) {
        return;
    }
    // The position is the buddy's number, kept inside the range.
    bool ok = false;
    long long position = buddy->text().toLongLong(&ok);
    // Empty or non-numeric text steps from the lower bound: text "abc", range 0..100, Up gives 1.
    if (!ok) {
        position = lower;
    }
    // Parsing as long long lets an oversized number such as "5000000000" be read and clamped down
    // to upper.
    position = std::clamp<long long>(position + direction, lower, upper);
    buddy->setText(QString::number(position));
}

void TwUpDown::Describe(const QString& fieldName) {
    setAccessibleName(tr("%1, up and down").arg(fieldName));
    setAccessibleDescription(tr("Steps %1 by one.").arg(fieldName));
    setToolTip(buddy->toolTip());
    upButton->setAccessibleName(tr("Increase %1").arg(fieldName));
    upButton->setAccessibleDescription(tr("Adds one to %1.").arg(fieldName));
    upButton->setToolTip(upButton->accessibleName());
    downButton->setAccessibleName(tr("Decrease %1").arg(fieldName));
    downButton->setAccessibleDescription(tr("Takes one from %1.").arg(fieldName));
    downButton->setToolTip(downButton->accessibleName());
}

bool TwUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Consuming the key keeps the edit from also acting on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TwUpDown::resizeEvent(QResizeEvent*) {
    // An odd height gives the extra pixel to the down arrow: 21 becomes 10 and 11.
    const int half = height() / 2;
    upButton->setGeometry(0, 0, width(), half);
    downButton->setGeometry(0, half, width(), height() - half);
}
