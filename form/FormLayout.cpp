// Makes the form's controls from the control table and lays them out: five group boxes side
// by side, each a grid of rows as dense as the controls allow, so that the whole form fits
// the bottom of a 1366 x 768 screen and leaves the preview most of the height.
#include "FormControls.h"
#include "TwConfigView.h"
#include "TwUpDown.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

using namespace FormControls;
using Entry = FormControls::Control;

namespace {

// Room between rows and columns, and inside a group's frame.
constexpr int kRowSpacing = 2;
constexpr int kColumnSpacing = 6;
constexpr int kIconSpacing = 4;
constexpr int kBlockGap = 8;
constexpr int kGroupSpacing = 4;

// How many characters a field shows; the layout grows them when there is room.
int FieldCharacters(int id) {
    switch (id) {
    case 1103: // the JPEG quality, 1 .. 100
        return 3;
    case 1056: // the export folder
    case 1114: // the name pattern
        return 14;
    default: // the value edits, up to 20000
        return 5;
    }
}

QComboBox* MakeList(int id, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (const QString& item : ChoiceItems(id)) {
        combo->addItem(TwConfigView::tr(item.toUtf8().constData()));
    }
    // The box keeps a modest width; its list opens as wide as the longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(id == 1105 ? 5 : 10);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 8);
    return combo;
}

// Tab stops at the chosen button of a pair, wherever the choice came from (a click, the
// arrow keys, the settings shown); the arrow keys move to the other one and choose it.
void KeepTabOnTheChosen(QButtonGroup* pair) {
    QObject::connect(pair, &QButtonGroup::buttonToggled, pair, [pair](QAbstractButton*, bool) {
        for (QAbstractButton* button : pair->buttons()) {
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    });
}

} // namespace

void TwConfigView::BuildForm() {
    std::array<QGroupBox*, kGroupCount> boxes{};
    std::array<QGridLayout*, kGroupCount> grids{};
    for (const Entry& entry : Table()) {
        if (entry.kind != Kind::Group) {
            continue;
        }
        const int group = int(entry.place.group);
        boxes[group] = new QGroupBox(tr(entry.caption), form);
        boxes[group]->setObjectName(QString("Group%1").arg(group));
        grids[group] = new QGridLayout(boxes[group]);
        grids[group]->setContentsMargins(4, 2, 4, 4);
        grids[group]->setVerticalSpacing(kRowSpacing);
        grids[group]->setHorizontalSpacing(kColumnSpacing);
    }

    // Controls that share a cell stand in a row of their own; an up-down joins its buddy
    // without a gap.
    std::map<std::array<int, 3>, QHBoxLayout*> sharedCells;
    auto cellOf = [&](const Place& place) -> QHBoxLayout* {
        auto& row = sharedCells[{int(place.group), place.row, place.column}];
        if (row == nullptr) {
            row = new QHBoxLayout;
            row->setSpacing(kColumnSpacing);
            if (place.indent > 0) {
                row->addSpacing(place.indent - kColumnSpacing);
            }
            grids[int(place.group)]->addLayout(row, place.row, place.column, place.rowSpan,
                                               place.columnSpan);
        }
        return row;
    };
    std::map<std::array<int, 3>, int> cellUse;
    for (const Entry& entry : Table()) {
        ++cellUse[{int(entry.place.group), entry.place.row, entry.place.column}];
    }

    QButtonGroup* pendingGroup = nullptr;
    QWidget* previous = nullptr;
    for (const Entry& entry : Table()) {
        const int group = int(entry.place.group);
        QWidget* parent = boxes[group];
        QWidget* widget = nullptr;
        switch (entry.kind) {
        case Kind::Group:
            widget = boxes[group];
            break;
        case Kind::Check:
            widget = new QCheckBox(tr(entry.caption), parent);
            break;
        case Kind::Radio: {
            auto* radio = new QRadioButton(tr(entry.caption), parent);
            // Pairs: the second button of a pair joins the group the first one opened.
            if (pendingGroup == nullptr) {
                pendingGroup = new QButtonGroup(form);
                pendingGroup->addButton(radio);
            } else {
                pendingGroup->addButton(radio);
                KeepTabOnTheChosen(pendingGroup);
                pendingGroup = nullptr;
            }
            widget = radio;
            break;
        }
        case Kind::Push: {
            auto* button = new QPushButton(entry.caption, parent);
            // "..." needs no more room than its three points.
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(entry.caption) + 16);
            widget = button;
            break;
        }
        case Kind::Edit: {
            auto* edit = new QLineEdit(parent);
            const int characters = FieldCharacters(entry.id);
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(characters, '0')) +
                                  12);
            edit->setSizePolicy(characters > 5 ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                                QSizePolicy::Fixed);
            if (characters <= 5) {
                edit->setMaximumWidth(edit->minimumWidth() + 24);
            }
            widget = edit;
            break;
        }
        case Kind::UpDown: {
            auto* buddy = qobject_cast<QLineEdit*>(previous);
            auto* upDown = new TwUpDown(buddy, parent);
            upDown->setFixedWidth(14);
            upDown->setFixedHeight(buddy->sizeHint().height());
            upDowns[entry.id] = upDown;
            widget = upDown;
            break;
        }
        case Kind::Combo: {
            auto* combo = MakeList(entry.id, parent);
            if (entry.id == 1034) {
                // The angle: a typed number or one of the list.
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCompleter(nullptr);
                combo->setMinimumContentsLength(8);
            }
            widget = combo;
            break;
        }
        case Kind::Choice:
            widget = MakeList(entry.id, parent);
            break;
        case Kind::Icon:
            widget = new FormIcons::IconLabel(entry.picture, parent);
            widget->setFixedSize(16, 16);
            break;
        case Kind::Label: {
            auto* label = new QLabel(tr(entry.caption), parent);
            if (entry.id == 1097) {
                // The result line: two lines at most under the sizing choices.
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setMinimumWidth(label->fontMetrics().horizontalAdvance("00000 x 00000 ->"));
            }
            widget = label;
            break;
        }
        }
        if (entry.id != -1) {
            widget->setObjectName(QString("Control%1").arg(entry.id));
            controls[entry.id] = widget;
            const Place& place = entry.place;
            if (cellUse[{group, place.row, place.column}] > 1 || place.indent > 0) {
                QHBoxLayout* row = cellOf(place);
                if (entry.kind == Kind::UpDown) {
                    // Close against its buddy: a gap of zero before it.
                    row->insertSpacing(row->count(), -kColumnSpacing);
                }
                row->addWidget(widget);
            } else {
                const Qt::Alignment alignment =
                    entry.kind == Kind::Icon    ? Qt::AlignRight | Qt::AlignVCenter
                    : entry.id == 1097          ? Qt::AlignLeft | Qt::AlignTop
                    : entry.kind == Kind::Label ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::Alignment();
                grids[group]->addWidget(widget, place.row, place.column, place.rowSpan,
                                        place.columnSpan, alignment);
            }
        }
        ordered.push_back(widget);
        previous = widget;
    }

    for (int group = 0; group < kGroupCount; ++group) {
        QGridLayout* grid = grids[group];
        // The rows stay at the top of a taller group.
        grid->setRowStretch(grid->rowCount(), 1);
        // The pictures stand close to what they label; blocks side by side keep an empty
        // column between them.
        if (group != int(Group::Export)) {
            grid->setHorizontalSpacing(kIconSpacing);
        }
        if (grid->columnCount() > 2) {
            grid->setColumnMinimumWidth(2, kBlockGap);
        }
    }
    // A wider group gives its room to the controls, not to the pictures or the gaps.
    grids[int(Group::Cut)]->setColumnStretch(1, 1);
    grids[int(Group::Cut)]->setColumnStretch(4, 1);
    grids[int(Group::Resize)]->setColumnStretch(1, 1);
    grids[int(Group::Resize)]->setColumnStretch(3, 1);
    grids[int(Group::Export)]->setColumnStretch(1, 1);
    grids[int(Group::Export)]->setColumnStretch(4, 1);

    // Flip stands above Rotate, so that the five groups fit side by side on a screen 1366
    // pixels wide with room to spare for longer translations.
    auto* first = new QVBoxLayout;
    first->setSpacing(kGroupSpacing);
    first->addWidget(boxes[int(Group::Flip)]);
    first->addWidget(boxes[int(Group::Rotate)], 1);
    auto* row = new QHBoxLayout(form);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(kGroupSpacing);
    row->addLayout(first);
    for (const Group group : {Group::Cut, Group::Resize, Group::Export}) {
        row->addWidget(boxes[int(group)]);
    }
    // A wider pane gives its room to the groups whose fields can use it.
    row->setStretch(1, 2);
    row->setStretch(2, 2);
    row->setStretch(3, 3);
}

void TwConfigView::SetFocusOrder() {
    // Tab follows the groups left to right, and inside a group its blocks as they are read:
    // the Cut's left and right margins, then its top and bottom ones; the Resize's width
    // and height, then the sizing choices; the Export's saving place, then its format.
    const auto& table = Table();
    std::vector<size_t> stops;
    for (size_t n = 0; n < table.size(); ++n) {
        const Entry& entry = table[n];
        // Both buttons of a pair are in the chain; the unchosen one is passed over.
        const bool radio = entry.kind == Kind::Radio;
        if (entry.id != -1 && (radio || (Control(entry.id)->focusPolicy() & Qt::TabFocus) != 0)) {
            stops.push_back(n);
        }
    }
    auto key = [&](size_t n) {
        const Place& place = table[n].place;
        const int band = place.group == Group::Cut ? place.row / 4 : 0;
        const int half = place.column >= 3 ? 1 : 0;
        return std::tuple(int(place.group), band, half, place.row, place.column, n);
    };
    std::sort(stops.begin(), stops.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    for (size_t n = 1; n < stops.size(); ++n) {
        setTabOrder(Control(table[stops[n - 1]].id), Control(table[stops[n]].id));
    }
}
