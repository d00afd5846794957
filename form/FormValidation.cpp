// The handlers of the operations' controls: switches, unit pairs, value edits and the
// angle. Each checks what was typed, stores it and asks for the preview from its stage;
// a rejected text puts the old value back first and then tells the message.
#include "FormRules.h"
#include "TwConfigView.h"
#include "TwUpDown.h"
#include "settings/InputValidation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace FormRules;
using Step = TwConfigView::Step;

namespace {

QString Angle(float angle, const char* format) {
    return QString::asprintf(format, double(angle));
}

} // namespace

void TwConfigView::ConnectHandlers() {
    for (const Switch& s : Switches()) {
        connect(Button(s.checkId), &QAbstractButton::clicked, this,
                [this, id = s.checkId] { OnSwitch(id); });
    }
    // Clockwise and counter-clockwise.
    connect(Button(1001), &QAbstractButton::clicked, this, [this] {
        settings.rotateClockwise = Button(1001)->isChecked() ? 1 : 0;
        Button(1002)->setChecked(!settings.rotateClockwise);
        NotifyStageChanged(Step::Rotate);
    });
    connect(Button(1002), &QAbstractButton::clicked, this, [this] {
        settings.rotateClockwise = Button(1002)->isChecked() ? 0 : 1;
        Button(1001)->setChecked(settings.rotateClockwise);
        NotifyStageChanged(Step::Rotate);
    });
    for (const Value& v : Values()) {
        for (const int radio : {v.pixelId, v.percentId}) {
            connect(Button(radio), &QAbstractButton::clicked, this,
                    [this, id = v.pixelId] { OnUnitSwitch(id); });
        }
        // Every change of the text, typed or written by the form, is checked.
        connect(Edit(v.editId), &QLineEdit::textChanged, this,
                [this, id = v.editId] { OnValueEdit(id); });
    }
    // Typed angles only (textEdited): text the form writes back raises no handler.
    connect(AngleBox()->lineEdit(), &QLineEdit::textEdited, this, &TwConfigView::OnAngleTyped);
    connect(AngleBox(), qOverload<int>(&QComboBox::activated), this, &TwConfigView::OnAngleChosen);
}

void TwConfigView::OnSwitch(int checkId) {
    for (const Switch& s : Switches()) {
        if (s.checkId != checkId) {
            continue;
        }
        settings.*s.field = Button(checkId)->isChecked() ? 1 : 0;
        for (const int id : s.dependents) {
            Control(id)->setEnabled(settings.*s.field);
        }
        ApplySizingModeRules();
        NotifyStageChanged(s.step);
        return;
    }
}

void TwConfigView::OnUnitSwitch(int pixelId) {
    const Value& v = *ValueFor(pixelId);
    settings.*v.byPixel = Button(v.pixelId)->isChecked() ? 1 : 0;
    settings.*v.value = v.margin ? 0 : 100;
    NameValueFields();
    // The edit's own handler checks, stores and notifies this text first.
    RestoreText(Edit(v.editId), QString::number(settings.*v.value));
    UpDown(v.upDownId)->SetRange(0, v.Bound(settings));
    Button(v.percentId)->setChecked(!(settings.*v.byPixel));
    NotifyStageChanged(v.step);
}

void TwConfigView::RestoreText(QLineEdit* edit, const QString& text) {
    // Every text the form writes is checked as if typed, also when it equals what the edit
    // shows already (Qt reports no change then; the check and the notification still run).
    if (edit->text() == text) {
        for (const Value& v : Values()) {
            if (Edit(v.editId) == edit) {
                OnValueEdit(v.editId);
                return;
            }
        }
    }
    edit->setText(text);
}

void TwConfigView::OnValueEdit(int editId) {
    const Value& v = *ValueFor(editId);
    QLineEdit* edit = Edit(editId);
    const QString restore = QString::number(settings.*v.value);
    const int bound = v.Bound(settings);
    int number = 0;
    const auto verdict =
        InputValidation::CheckValueText(edit->text().toStdString(), bound, &number);
    if (verdict != InputValidation::Verdict::Accepted) {
        // The old text comes back first (and passes through this handler again), then the
        // message.
        RestoreText(edit, restore);
        emit inputRejected(InputValidation::MessageFor(verdict, bound));
        return;
    }
    settings.*v.value = number;
    NotifyStageChanged(v.step);
}

void TwConfigView::OnAngleTyped() {
    const QString restore = Angle(settings.rotateAngle, "%f");
    float angle = 0;
    const auto verdict =
        InputValidation::CheckAngleText(AngleBox()->currentText().toStdString(), &angle);
    if (verdict != InputValidation::Verdict::Accepted) {
        AngleBox()->setEditText(restore);
        emit inputRejected(verdict == InputValidation::Verdict::NotDigits
                               ? InputValidation::kPleaseInputDigits
                               : InputValidation::kAngleRange);
        return;
    }
    settings.rotateAngle = angle;
    NotifyStageChanged(Step::Rotate);
}

void TwConfigView::OnAngleChosen(int index) {
    float angle = 0;
    InputValidation::CheckAngleText(AngleBox()->itemText(index).toStdString(), &angle);
    settings.rotateAngle = angle;
    NotifyStageChanged(Step::Rotate);
}
