/*
 * Builds the Rotate group's controls through Build, then wires them to the settings. The switch
 * uses the plain-control connection, while the direction pair and the angle have their own
 * handlers, each storing into Settings() before calling NotifyStageChanged. Typed angle text goes
 * through InputValidation: it is either stored or replaced by the stored angle and rejected. A
 * chosen list item is stored directly. ShowOwnSettings writes the stored angle and direction back
 * into the controls.
 */
#include "RotateGroup.h"

#include "settings/InputValidation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using P = FormIcons::Picture;
using K = FormGroup::Kind;

namespace {

// Formats the stored float with a printf format, e.g. 12.5 with "%.2f" gives "12.50".
QString Angle(float angle, const char* format) {
    return QString::asprintf(format, double(angle));
}

} // namespace

RotateGroup::RotateGroup(TwConfigView& view, QWidget* parent)
    : FormGroup(view, SettingsSchema::Group::Rotate, TwConfigView::Step::Rotate, parent) {
    Build({
        {-1, K::Frame, QT_TRANSLATE_NOOP("TwConfigView", "Rotate"), {0, 0}},
        {1040, K::Icon, "", {0, 0}, nullptr, P::CircleX},
        {1033, K::Check, QT_TRANSLATE_NOOP("TwConfigView", "Rotate"), {0, 1}, "rotate"},
        {1041, K::Icon, "", {1, 0}, nullptr, P::Clockwise},
        {1001,
         K::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "Clockwise"),
         {1, 1},
         "rotate.clockwise"},
        {1042, K::Icon, "", {2, 0}, nullptr, P::CounterClockwise},
        {1002,
         K::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "CounterClockwise"),
         {2, 1},
         "rotate.clockwise"},
        {1043, K::Icon, "", {3, 0}, nullptr, P::Angle},
        {1034, K::List, "", {3, 1}, "rotate.angle", P::CircleX, {"0", "90", "180", "270"}, 8},
    });
    // The angle: a typed number or one of the list.
    AngleBox()->setEditable(true);
    // Enter in the edit must not add the typed angle to the fixed list, and without a completer a
    // typed "9" is not completed to "90".
    AngleBox()->setInsertPolicy(QComboBox::NoInsert);
    AngleBox()->setCompleter(nullptr);

    setAccessibleDescription(tr("Turn the photo by any angle."));
    Describe(Control(1033), tr("Rotate"), tr("Turn the photo by the angle below."));
    Describe(Control(1001), tr("Rotate clockwise"), tr("Turn the photo clockwise."));
    Describe(Control(1002), tr("Rotate counter-clockwise"),
             tr("Turn the photo counter-clockwise."));
    Describe(Control(1034), tr("Rotation angle"),
             tr("The angle in degrees, 0 to 360: type it, or choose 0, 90, 180 or 270."));
    Describe(AngleBox()->lineEdit(), tr("Rotation angle in degrees"), Control(1034)->toolTip());
    NamePictures();

    ConnectPlainControls();
    // Clockwise and counter-clockwise.
    connect(Button(1001), &QAbstractButton::clicked, this, [this] {
        // Both radios share "rotate.clockwise": each handler stores the value and sets the partner
        // to the opposite, so the pair always shows the stored direction.
        Settings().rotateClockwise = Button(1001)->isChecked() ? 1 : 0;
        Button(1002)->setChecked(!Settings().rotateClockwise);
        NotifyStageChanged();
    });
    connect(Button(1002), &QAbstractButton::clicked, this, [this] {
        // Counter-clockwise checked stores 0, unchecked 1.
        Settings().rotateClockwise = Button(1002)->isChecked() ? 0 : 1;
        Button(1001)->setChecked(Settings().rotateClockwise);
        NotifyStageChanged();
    });
    // Typed angles only (textEdited): text the form writes back raises no handler.
    connect(AngleBox()->lineEdit(), &QLineEdit::textEdited, this, &RotateGroup::OnAngleTyped);
    connect(AngleBox(), qOverload<int>(&QComboBox::activated), this, &RotateGroup::OnAngleChosen);
}

void RotateGroup::ShowOwnSettings() {
    const ProcessingSettings& settings = Settings();
    // The list index is not used; the edit text shows the stored angle, e.g. 45 as "45.00".
    AngleBox()->setEditText(Angle(settings.rotateAngle, "%.2f"));
    Button(1001)->setChecked(settings.rotateClockwise);
    Button(1002)->setChecked(!settings.rotateClockwise);
}

void RotateGroup::OnAngleTyped() {
    // Taken before the check, since the edit already holds the new text; a refused entry puts back
    // the stored angle with six decimals ("45.000000").
    const QString restore = Angle(Settings().rotateAngle, "%f");
    float angle = 0;
    const auto verdict =
        InputValidation::CheckAngleText(AngleBox()->currentText().toStdString(), &angle);
    if (verdict != InputValidation::Verdict::Accepted) {
        AngleBox()->setEditText(restore);
        // Non-digit text gets the digits message; any other refusal gets the range message.
        Reject(verdict == InputValidation::Verdict::NotDigits ? InputValidation::kPleaseInputDigits
                                                              : InputValidation::kAngleRange);
        return;
    }
    Settings().rotateAngle = angle;
    NotifyStageChanged();
}

void RotateGroup::OnAngleChosen(int index) {
    float angle = 0;
    // The list's texts are fixed numbers, parsed by the same check as typed text.
    InputValidation::CheckAngleText(AngleBox()->itemText(index).toStdString(), &angle);
    Settings().rotateAngle = angle;
    NotifyStageChanged();
}
