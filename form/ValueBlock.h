#pragma once

#include "FormGroup.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <vector>

class QLineEdit;

// A number with its unit, as a cut margin and a resize size are shown: the radio pair
// "By Pixel" / "By Percentage", the value edit and its up-down. Its settings row (the value)
// names its unit flag and its switch; the row's bounds are the edit's bounds by unit. The
// switch itself is a plain check box of the group.
//
// Every text written into the edit, by the user or by the form, passes the same check: it
// is stored and notified when it holds only digits within the bound, else the old value
// comes back into the edit (and passes the check again) before the message.
//
// Threading: user-interface thread.
class ValueBlock {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    struct Ids {
        int pixel, percent, edit, upDown;
    };
    struct Texts {
        const char* name;       // "Cut left"
        const char* switchTip;  // the switch's tooltip
        const char* pixelTip;   // "By Pixel"'s tooltip
        const char* percentTip; // "By Percentage"'s tooltip
    };

    ValueBlock(FormGroup& group, const char* rowKey, int switchId, Ids ids, Texts texts);

    // The block's entries in its group's grid from (row, column), four rows of two columns:
    // the switch, the unit pair and the value, each with its picture (`iconIds`, top to
    // bottom) in the column before it.
    std::vector<FormGroup::Entry> Entries(int row, int column, const char* caption,
                                          std::array<int, 4> iconIds) const;

    // Wires the pair and the edit; call once the group is built.
    void Connect();
    // The unit pair and the value as the settings hold them, the up-down's range by the unit.
    void Show();
    // The bound the value has now (its unit's; a sizing mode's pixels).
    int Bound() const;
    // Brings the value within the bound of a changed sizing mode.
    void KeepWithinBound();
    // Names the switch and the pair (once) and the value fields after what they count now.
    void DescribeControls();
    void NameValueFields();

    const SettingsSchema::Row& Row() const { return row; }
    const Ids& ControlIds() const { return ids; }
    int SwitchId() const { return switchId; }

private:
    void OnUnitSwitch();
    void OnValueEdit();
    // Writes the edit's text the way the form does: always through the edit's check.
    void WriteText(const QString& text);
    int& Value() const;
    QLineEdit* Edit() const;

    FormGroup& group;
    const SettingsSchema::Row& row;
    const SettingsSchema::Row& unit;
    int switchId;
    Ids ids;
    Texts texts;
};
