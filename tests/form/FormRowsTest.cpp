// The form and the settings' rows: every setting is shown, in the group the row names, so a
// setting added to the rows cannot be left without a control.
#include "form/FormGroup.h"
#include "form/TwConfigView.h"
#include "settings/SettingsSchema.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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

// A row with a caption and no entry of its group's own is shown by the group alone: the
// rows below are made up here (over existing members) and given to a Resize group that has
// only its frame and the Smooth box of its own.
using S = ProcessingSettings;
using SettingsSchema::Row;
using SettingsSchema::Type;

std::vector<Row> MadeUpRows() {
    Row sharpen{.key = "test.sharpen",
                .type = Type::Flag,
                .group = SettingsSchema::Group::Resize,
                .intMember = &S::resizeShrinkOnly};
    sharpen.enabled = [](const S& s) { return s.resizeMode != 0; };
    sharpen.caption = "Sharpen after shrinking";
    sharpen.tip = "Sharpen a picture the resize made smaller.";
    Row uncaptioned{.key = "test.uncaptioned",
                    .type = Type::Flag,
                    .group = SettingsSchema::Group::Resize,
                    .intMember = &S::flipEnabled};
    Row elsewhere = sharpen;
    elsewhere.key = "test.elsewhere";
    elsewhere.group = SettingsSchema::Group::Export;
    elsewhere.caption = "Shown in Export";
    // The group's own entry names this key: its own control stays the only one.
    Row ownEntry = sharpen;
    ownEntry.key = "resize.smooth";
    ownEntry.caption = "A second Smooth box";
    Row png{.key = "test.png",
            .type = Type::Enum,
            .group = SettingsSchema::Group::Resize,
            .enumGet = [](const S& s) { return int(s.pngCompression); },
            .enumSet = [](S* s, int v) { s->pngCompression = S::PngCompression(v); },
            .words = {"fast", "default", "smallest"}};
    png.most = 2;
    png.caption = "Squeeze:";
    png.tip = "How hard to squeeze.";
    png.choices = {"Quick", "Usual", "Hardest"};
    return {uncaptioned, sharpen, elsewhere, ownEntry, png};
}

class GroupWithFewEntries : public FormGroup {
public:
    GroupWithFewEntries(TwConfigView& view, const std::vector<Row>& rows)
        : FormGroup(view, SettingsSchema::Group::Resize, TwConfigView::Step::ReSize, nullptr) {
        Build({{-1, Kind::Frame, "Resize", {0, 0}},
               {1094, Kind::Check, "Smooth (anti-aliased)", {0, 1}, "resize.smooth"}},
              rows);
        ConnectPlainControls();
    }
};

TEST(FormRows, ARowWithACaptionAndNoEntryIsShownInItsGroup) {
    TwConfigView view;
    const std::vector<Row> rows = MadeUpRows();
    GroupWithFewEntries group(view, rows);
    // Ids by the row's place among the rows: two each.
    const int sharpenId = FormGroup::kFirstRowControlId + 2 * 1;
    const int pngId = FormGroup::kFirstRowControlId + 2 * 4;

    auto* box = qobject_cast<QCheckBox*>(group.Control(sharpenId));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Sharpen after shrinking");
    EXPECT_EQ(box->toolTip(), "Sharpen a picture the resize made smaller.");
    EXPECT_EQ(box->accessibleName(), "Sharpen after shrinking");
    auto* list = group.List(pngId);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "Hardest");
    auto* label = qobject_cast<QLabel*>(group.Control(pngId + 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Squeeze:");
    EXPECT_EQ(label->buddy(), list);
    EXPECT_EQ(list->accessibleName(), "Squeeze");

    // Nothing else: no box for the row without a caption, for the other group's row, or a
    // second one for the row the group has an entry for.
    EXPECT_EQ(group.findChildren<QCheckBox*>().size(), 2);
    EXPECT_EQ(group.findChildren<QComboBox*>().size(), 1);
    for (const int id : {FormGroup::kFirstRowControlId, FormGroup::kFirstRowControlId + 4,
                         FormGroup::kFirstRowControlId + 6}) {
        EXPECT_EQ(group.Control(id), nullptr) << id;
    }

    // Tab reaches them after the group's own controls, in the rows' order.
    const std::vector<QWidget*> stops = group.TabStops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0], group.Control(1094));
    EXPECT_EQ(stops[1], box);
    EXPECT_EQ(stops[2], list);

    // They show, store and enable themselves by their rows, and ask for the preview from
    // the group's step.
    view.settings.resizeShrinkOnly = 1;
    view.settings.pngCompression = S::PngCompression::Fast;
    group.ShowSettings();
    group.ApplyEnableRules();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(box->isEnabled());
    view.settings.resizeMode = 1;
    group.ApplyEnableRules();
    EXPECT_TRUE(box->isEnabled());

    std::vector<TwConfigView::Step> changed;
    QObject::connect(&view, &TwConfigView::stageChanged,
                     [&](TwConfigView::Step step) { changed.push_back(step); });
    box->setChecked(false);
    emit box->clicked(false);
    EXPECT_EQ(view.settings.resizeShrinkOnly, 0);
    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(view.settings.pngCompression, S::PngCompression::Smallest);
    EXPECT_EQ(changed, std::vector(2, TwConfigView::Step::ReSize));
}

// The form as it is made: the controls of rows alone keep to their range of ids, and every
// one of them is a row's that has a caption.
TEST(FormRows, ControlsOfRowsAloneAreCaptionedRowsInTheirRange) {
    TwConfigView view;
    for (QGroupBox* box : view.Form()->findChildren<QGroupBox*>()) {
        const auto* group = dynamic_cast<const FormGroup*>(box);
        for (const FormGroup::Entry& entry : group->Entries()) {
            const bool fromRow = entry.schemaRow != nullptr;
            const bool inRange = entry.id >= FormGroup::kFirstRowControlId &&
                                 entry.id <= FormGroup::kLastRowControlId;
            EXPECT_EQ(fromRow, inRange) << entry.id;
            if (fromRow) {
                EXPECT_NE(entry.schemaRow->caption, nullptr) << entry.id;
                EXPECT_EQ(entry.schemaRow->group, group->Group()) << entry.id;
            }
        }
    }
}

} // namespace
