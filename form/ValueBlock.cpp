#include "ValueBlock.h"

#include "TwUpDown.h"
#include "settings/InputValidation.h"

#include <QAbstractButton>
#include <QLineEdit>

ValueBlock::ValueBlock(FormGroup& group, const char* rowKey, int switchId, Ids ids, Texts texts)
    : group(group), row(*SettingsSchema::Find(rowKey)), unit(*SettingsSchema::Find(row.unitKey)),
      switchId(switchId), ids(ids), texts(texts) {}

std::vector<FormGroup::Entry> ValueBlock::Entries(int top, int column, const char* caption,
                                                  std::array<int, 4> iconIds) const {
    using K = FormGroup::Kind;
    using P = FormIcons::Picture;
    const int c = column + 1;
    return {
        {iconIds[0], K::Icon, "", {top, column}, nullptr, P::CircleX},
        {switchId, K::Check, caption, {top, c}, row.switchKey},
        {iconIds[1], K::Icon, "", {top + 1, column}, nullptr, P::Chequerboard},
        {ids.pixel,
         K::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "By Pixel"),
         {top + 1, c},
         unit.key},
        {iconIds[2], K::Icon, "", {top + 2, column}, nullptr, P::Percent},
        {ids.percent,
         K::Radio,
         QT_TRANSLATE_NOOP("TwConfigView", "By Percentage"),
         {top + 2, c},
         unit.key},
        {iconIds[3], K::Icon, "", {top + 3, column}, nullptr, P::Dimension},
        {ids.edit, K::Edit, "", {top + 3, c}, row.key},
        {ids.upDown, K::UpDown, "", {top + 3, c}, row.key},
    };
}

int& ValueBlock::Value() const {
    return group.Settings().*row.intMember;
}

QLineEdit* ValueBlock::Edit() const {
    return group.Edit(ids.edit);
}

int ValueBlock::Bound() const {
    return row.UnitBound(group.Settings());
}

void ValueBlock::Connect() {
    // Both buttons run the one handler, which reads "By Pixel": after a click on "By
    // Percentage" the pair has cleared it already.
    for (const int radio : {ids.pixel, ids.percent}) {
        QObject::connect(group.Button(radio), &QAbstractButton::clicked, &group,
                         [this] { OnUnitSwitch(); });
    }
    // Every change of the text, typed or written by the form, is checked.
    QObject::connect(Edit(), &QLineEdit::textChanged, &group, [this] { OnValueEdit(); });
}

void ValueBlock::Show() {
    const bool byPixel = unit.Number(group.Settings()) != 0;
    group.Button(ids.pixel)->setChecked(byPixel);
    group.Button(ids.percent)->setChecked(!byPixel);
    // Written text is checked like typed text: it passes, is stored and notified.
    WriteText(QString::number(Value()));
    group.UpDown(ids.upDown)->SetRange(0, Bound());
}

void ValueBlock::KeepWithinBound() {
    group.UpDown(ids.upDown)->SetRange(0, Bound());
    if (Value() > Bound()) {
        WriteText(QString::number(Bound()));
    }
}

void ValueBlock::OnUnitSwitch() {
    ProcessingSettings& settings = group.Settings();
    unit.SetNumber(&settings, group.Button(ids.pixel)->isChecked() ? 1 : 0);
    // A value never outlives its unit: it starts again from its default (no margin, the
    // size as it is).
    Value() = row.Number(ProcessingSettings{});
    NameValueFields();
    // The edit's own handler checks, stores and notifies this text first.
    WriteText(QString::number(Value()));
    group.UpDown(ids.upDown)->SetRange(0, Bound());
    group.Button(ids.percent)->setChecked(unit.Number(settings) == 0);
    group.NotifyStageChanged();
}

void ValueBlock::WriteText(const QString& text) {
    // Qt reports no change when the text is the same; the check and the notification still
    // run, as for any text the form writes.
    if (Edit()->text() == text) {
        OnValueEdit();
        return;
    }
    Edit()->setText(text);
}

void ValueBlock::OnValueEdit() {
    const QString restore = QString::number(Value());
    const int bound = Bound();
    int number = 0;
    const auto verdict =
        InputValidation::CheckValueText(Edit()->text().toStdString(), bound, &number);
    if (verdict != InputValidation::Verdict::Accepted) {
        // The old text comes back first (and passes through this handler again), then the
        // message.
        WriteText(restore);
        group.Reject(InputValidation::MessageFor(verdict, bound));
        return;
    }
    Value() = number;
    group.NotifyStageChanged();
}

void ValueBlock::DescribeControls() {
    const QString name = tr(texts.name);
    FormGroup::Describe(group.Control(switchId), name, tr(texts.switchTip));
    FormGroup::Describe(group.Control(ids.pixel), tr("%1: %2").arg(name, tr("By Pixel")),
                        tr(texts.pixelTip));
    FormGroup::Describe(group.Control(ids.percent), tr("%1: %2").arg(name, tr("By Percentage")),
                        tr(texts.percentTip));
    NameValueFields();
}

void ValueBlock::NameValueFields() {
    // A sizing mode counts pixels whatever the unit says: the bound tells what is counted.
    const bool pixels = Bound() == row.most;
    const QString name =
        tr("%1, %2").arg(tr(texts.name), pixels ? tr("by pixel") : tr("by percentage"));
    const QString tip = pixels ? tr("In pixels, 0 to %1. The Up and Down keys step it.")
                               : tr("In percent, 0 to %1. The Up and Down keys step it.");
    FormGroup::Describe(Edit(), name, tip.arg(Bound()));
    group.UpDown(ids.upDown)->Describe(name);
}
