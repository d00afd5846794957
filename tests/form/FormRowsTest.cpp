// The form and the settings' rows: every setting is shown, in the group the row names, so a
// setting added to the rows cannot be left without a control.
#include "form/FormGroup.h"
#include "form/TwConfigView.h"
#include "settings/SettingsSchema.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

TEST(FormRows, EverySettingIsShownInItsOwnGroup) {
    TwConfigView view;
    std::map<std::string, std::set<SettingsSchema::Group>> shownIn;
    int groups = 0;
    for (QGroupBox* box : view.Form()->findChildren<QGroupBox*>()) {
        const auto* group = dynamic_cast<const FormGroup*>(box);
        ASSERT_NE(group, nullptr) << box->objectName().toStdString();
        ++groups;
        for (const FormGroup::Entry& entry : group->Entries()) {
            if (entry.row != nullptr) {
                ASSERT_NE(SettingsSchema::Find(entry.row), nullptr) << entry.id;
                shownIn[entry.row].insert(group->Group());
            }
        }
    }
    EXPECT_EQ(groups, 5);
    // The one Quality field shows the quality of the format chosen.
    const std::set<std::string> inTheQualityField{"save.jpeg.quality", "save.webp.quality",
                                                  "save.avif.quality"};
    for (const SettingsSchema::Row& row : SettingsSchema::Rows()) {
        if (inTheQualityField.count(row.key) != 0) {
            continue;
        }
        const auto found = shownIn.find(row.key);
        ASSERT_NE(found, shownIn.end()) << row.key << " has no control";
        EXPECT_EQ(found->second, std::set{row.group}) << row.key;
    }
}

// A plain control stores its row's value and nothing else: after a click or a choice the
// record differs from before in that row alone (a sizing mode may bring the sizes within
// its bound, which is the sizes' own rule).
TEST(FormRows, APlainControlSetsItsOwnRowAlone) {
    TwConfigView view;
    for (QGroupBox* box : view.Form()->findChildren<QGroupBox*>()) {
        const auto* group = dynamic_cast<const FormGroup*>(box);
        for (const FormGroup::Entry& entry : group->Entries()) {
            const bool check = entry.kind == FormGroup::Kind::Check;
            const bool list = entry.kind == FormGroup::Kind::List && entry.id != 1034;
            if (entry.row == nullptr || !(check || list)) {
                continue;
            }
            const SettingsSchema::Row& row = *SettingsSchema::Find(entry.row);
            const ProcessingSettings before = view.settings;
            const int wanted = row.Number(before) == 0 ? 1 : 0;
            // As the control reports a user's change (disabled ones included).
            if (check) {
                view.Button(entry.id)->setChecked(wanted != 0);
                emit view.Button(entry.id)->clicked(wanted != 0);
            } else {
                view.Choice(entry.id)->setCurrentIndex(wanted);
                emit view.Choice(entry.id)->activated(wanted);
            }
            EXPECT_EQ(row.Number(view.settings), wanted) << row.key;
            for (const auto& other : SettingsSchema::Rows()) {
                if (&other != &row &&
                    !(other.intMember == &ProcessingSettings::resizeWidthValue ||
                      other.intMember == &ProcessingSettings::resizeHeightValue)) {
                    EXPECT_TRUE(other.Same(before, view.settings))
                        << row.key << " changed " << other.key;
                }
            }
        }
    }
}

} // namespace
