#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down control beside its buddy edit: its position is the buddy's number, and each
// step writes the new position into the buddy as a plain decimal number (no thousands
// separators), within 0 .. the upper bound. The Up and Down keys in the buddy step it too,
// so the arrows themselves take no keyboard focus.
//
// Threading: user-interface thread.
class TwUpDown : public QWidget {
    Q_OBJECT
public:
    TwUpDown(QLineEdit* buddy, QWidget* parent);

    void SetRange(int lower, int upper);
    int Upper() const { return upper; }
    int Lower() const { return lower; }
    // One step up (+1) or down (-1), as a click on an arrow does.
    void Step(int direction);
    // Names the control and its two arrows after the field they step.
    void Describe(const QString& fieldName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* buddy;
    QToolButton* upButton;
    QToolButton* downButton;
    int lower = 0;
    int upper = 100;
};
