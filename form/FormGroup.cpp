#include "FormGroup.h"

#include "TwUpDown.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

namespace {

// Room between rows and columns, and inside a group's frame.
constexpr int kRowSpacing = 2;
constexpr int kColumnSpacing = 6;
constexpr int kIconSpacing = 4;
constexpr int kBlockGap = 8;

// A number field shows five characters (up to 20000) unless its entry asks for more or less;
// the layout grows the wider ones when there is room.
constexpr int kUsualFieldCharacters = 5;
constexpr int kUsualListCharacters = 10;

QComboBox* MakeList(const FormGroup::Entry& entry, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (const QString& item : entry.items) {
        combo->addItem(FormGroup::tr(item.toUtf8().constData()));
    }
    // The box keeps a modest width; its list opens as wide as the longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(entry.characters > 0 ? entry.characters : kUsualListCharacters);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 8);
    return combo;
}

QLineEdit* MakeEdit(const FormGroup::Entry& entry, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const int characters = entry.characters > 0 ? entry.characters : kUsualFieldCharacters;
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(characters, '0')) + 12);
    const bool wide = characters > kUsualFieldCharacters;
    edit->setSizePolicy(wide ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!wide) {
        edit->setMaximumWidth(edit->minimumWidth() + 24);
    }
    return edit;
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

FormGroup::FormGroup(TwConfigView& view, SettingsSchema::Group group,
                     std::optional<TwConfigView::Step> step, QWidget* parent)
    : QGroupBox(parent), view(view), group(group), step(step) {
    setObjectName(QString("Group%1").arg(int(group)));
}

void FormGroup::Build(const std::vector<Entry>& list) {
    Build(list, SettingsSchema::Rows());
}

std::vector<FormGroup::Entry> FormGroup::RowEntries(const std::vector<Entry>& handMade,
                                                    const std::vector<Row>& rows) const {
    // Below everything the group lays out, across all its columns.
    int nextRow = 0;
    int columns = 1;
    for (const Entry& entry : handMade) {
        nextRow = std::max(nextRow, entry.place.row + entry.place.rowSpan);
        columns = std::max(columns, entry.place.column + entry.place.columnSpan);
    }
    std::vector<Entry> made;
    for (size_t n = 0; n < rows.size(); ++n) {
        const Row& row = rows[n];
        const bool shownByItself =
            row.group == group && row.caption != nullptr &&
            (row.type == SettingsSchema::Type::Flag || row.type == SettingsSchema::Type::Enum);
        const bool hasEntry = std::any_of(handMade.begin(), handMade.end(), [&](const Entry& e) {
            return e.row != nullptr && std::string_view(e.row) == row.key;
        });
        if (!shownByItself || hasEntry) {
            continue;
        }
        const int id = kFirstRowControlId + 2 * int(n);
        if (id + 1 > kLastRowControlId) {
            break; // more rows than ids: the range is to be widened
        }
        const Place place{nextRow++, 0, 1, columns};
        if (row.type == SettingsSchema::Type::Flag) {
            made.push_back({id, Kind::Check, row.caption, place, row.key});
            made.back().schemaRow = &row;
            continue;
        }
        // An enum: its label and its list share the row's line.
        QStringList items;
        for (size_t k = 0; k < row.words.size(); ++k) {
            items << (k < row.choices.size() ? row.choices[k] : row.words[k]);
        }
        made.push_back({id + 1, Kind::Label, row.caption, place, row.key});
        made.back().schemaRow = &row;
        made.push_back({id, Kind::List, "", place, row.key, FormIcons::Picture::CircleX, items});
        made.back().schemaRow = &row;
    }
    return made;
}

void FormGroup::Build(const std::vector<Entry>& list, const std::vector<Row>& rows) {
    entries = list;
    handMadeCount = entries.size();
    const std::vector<Entry> fromRows = RowEntries(list, rows);
    entries.insert(entries.end(), fromRows.begin(), fromRows.end());
    grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setVerticalSpacing(kRowSpacing);
    grid->setHorizontalSpacing(kColumnSpacing);

    // Controls that share a cell stand in a row of their own; an up-down joins its buddy
    // without a gap. The frame's entry counts as a use of its cell.
    std::map<std::array<int, 2>, int> cellUse;
    for (const Entry& entry : entries) {
        ++cellUse[{entry.place.row, entry.place.column}];
    }
    std::map<std::array<int, 2>, QHBoxLayout*> sharedCells;
    auto cellOf = [&](const Place& place) -> QHBoxLayout* {
        auto& row = sharedCells[{place.row, place.column}];
        if (row == nullptr) {
            row = new QHBoxLayout;
            row->setSpacing(kColumnSpacing);
            if (place.indent > 0) {
                row->addSpacing(place.indent - kColumnSpacing);
            }
            grid->addLayout(row, place.row, place.column, place.rowSpan, place.columnSpan);
        }
        return row;
    };

    QButtonGroup* pendingPair = nullptr;
    QWidget* previous = nullptr;
    for (const Entry& entry : entries) {
        QWidget* widget = nullptr;
        switch (entry.kind) {
        case Kind::Frame:
            setTitle(tr(entry.caption));
            widget = this;
            break;
        case Kind::Check:
            widget = new QCheckBox(tr(entry.caption), this);
            break;
        case Kind::Radio: {
            auto* radio = new QRadioButton(tr(entry.caption), this);
            // Pairs: the second button of a pair joins the group the first one opened.
            if (pendingPair == nullptr) {
                pendingPair = new QButtonGroup(this);
                pendingPair->addButton(radio);
            } else {
                pendingPair->addButton(radio);
                KeepTabOnTheChosen(pendingPair);
                pendingPair = nullptr;
            }
            widget = radio;
            break;
        }
        case Kind::Push: {
            auto* button = new QPushButton(entry.caption, this);
            // "..." needs no more room than its three points.
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(entry.caption) + 16);
            widget = button;
            break;
        }
        case Kind::Edit:
            widget = MakeEdit(entry, this);
            break;
        case Kind::UpDown: {
            auto* buddy = qobject_cast<QLineEdit*>(previous);
            auto* upDown = new TwUpDown(buddy, this);
            upDown->setFixedWidth(14);
            upDown->setFixedHeight(buddy->sizeHint().height());
            widget = upDown;
            break;
        }
        case Kind::List:
            widget = MakeList(entry, this);
            break;
        case Kind::Icon:
            widget = new FormIcons::IconLabel(entry.picture, this);
            widget->setFixedSize(16, 16);
            break;
        case Kind::Label:
            widget = new QLabel(tr(entry.caption), this);
            break;
        }
        if (entry.id != -1) {
            widget->setObjectName(QString("Control%1").arg(entry.id));
            controls[entry.id] = widget;
            const Place& place = entry.place;
            if (cellUse[{place.row, place.column}] > 1 || place.indent > 0) {
                QHBoxLayout* row = cellOf(place);
                if (entry.kind == Kind::UpDown) {
                    // Close against its buddy: a gap of zero before it.
                    row->insertSpacing(row->count(), -kColumnSpacing);
                }
                row->addWidget(widget);
            } else {
                const Qt::Alignment alignment =
                    entry.kind == Kind::Icon    ? Qt::AlignRight | Qt::AlignVCenter
                    : entry.kind == Kind::Label ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::Alignment();
                grid->addWidget(widget, place.row, place.column, place.rowSpan, place.columnSpan,
                                alignment);
            }
        }
        ordered.push_back(widget);
        previous = widget;
    }

    // The rows stay at the top of a taller group. The pictures stand close to what they
    // label; blocks side by side keep an empty column between them.
    grid->setRowStretch(grid->rowCount(), 1);
    if (std::any_of(entries.begin(), entries.end(),
                    [](const Entry& entry) { return entry.kind == Kind::Icon; })) {
        grid->setHorizontalSpacing(kIconSpacing);
    }
    if (grid->columnCount() > 2) {
        grid->setColumnMinimumWidth(2, kBlockGap);
    }
    DescribeRowControls();
}

// The rows' own texts name and describe their controls; an enum's label is its list's.
void FormGroup::DescribeRowControls() {
    for (size_t n = handMadeCount; n < entries.size(); ++n) {
        const Entry& entry = entries[n];
        const Row& row = *entry.schemaRow;
        const QString tip = row.tip != nullptr ? tr(row.tip) : QString();
        if (entry.kind == Kind::Label) {
            qobject_cast<QLabel*>(Control(entry.id))->setBuddy(Control(entry.id - 1));
            Control(entry.id)->setToolTip(tip);
            continue;
        }
        QString name = tr(row.caption);
        if (name.endsWith(':')) {
            name.chop(1);
        }
        Describe(Control(entry.id), name, tip);
    }
}

const FormGroup::Row* FormGroup::RowOf(const Entry& entry) {
    if (entry.schemaRow != nullptr) {
        return entry.schemaRow;
    }
    return entry.row != nullptr ? SettingsSchema::Find(entry.row) : nullptr;
}

QWidget* FormGroup::Control(int id) const {
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : found->second;
}

QAbstractButton* FormGroup::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

QLineEdit* FormGroup::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

QComboBox* FormGroup::List(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

TwUpDown* FormGroup::UpDown(int id) const {
    return qobject_cast<TwUpDown*>(Control(id));
}

std::vector<QWidget*> FormGroup::TabStops() const {
    std::vector<size_t> stops;
    for (size_t n = 0; n < entries.size(); ++n) {
        const Entry& entry = entries[n];
        // Both buttons of a pair are in the chain; the unchosen one is passed over.
        const bool radio = entry.kind == Kind::Radio;
        if (entry.id != -1 && (radio || (Control(entry.id)->focusPolicy() & Qt::TabFocus) != 0)) {
            stops.push_back(n);
        }
    }
    auto key = [&](size_t n) {
        const Place& place = entries[n].place;
        // The controls of rows alone come after all the group's own, in their order.
        const bool fromRow = n >= handMadeCount;
        const int band = tabBandRows > 0 && !fromRow ? place.row / tabBandRows : 0;
        const int half = place.column >= 3 && !fromRow ? 1 : 0;
        return std::tuple(fromRow, band, half, place.row, place.column, n);
    };
    std::sort(stops.begin(), stops.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<QWidget*> widgets;
    for (const size_t n : stops) {
        widgets.push_back(Control(entries[n].id));
    }
    return widgets;
}

bool FormGroup::IsPlain(const Entry& entry) const {
    const Row* row = RowOf(entry);
    if (row == nullptr) {
        return false;
    }
    const SettingsSchema::Type type = row->type;
    using T = SettingsSchema::Type;
    if (entry.kind == Kind::Check) {
        return type == T::Flag;
    }
    return entry.kind == Kind::List && (type == T::Enum || type == T::Flag || type == T::Int);
}

void FormGroup::ShowSettings() {
    const ProcessingSettings& settings = view.settings;
    for (const Entry& entry : entries) {
        if (!IsPlain(entry)) {
            continue;
        }
        const int number = RowOf(entry)->Number(settings);
        if (entry.kind == Kind::Check) {
            Button(entry.id)->setChecked(number != 0);
        } else {
            List(entry.id)->setCurrentIndex(number);
        }
    }
    ShowOwnSettings();
}

void FormGroup::ApplyEnableRules() {
    for (const Entry& entry : entries) {
        if (const Row* row = RowOf(entry)) {
            Control(entry.id)->setEnabled(row->enabled == nullptr || row->enabled(view.settings));
        }
    }
    ApplyOwnRules();
}

void FormGroup::ConnectPlainControls() {
    for (const Entry& entry : entries) {
        if (!IsPlain(entry)) {
            continue;
        }
        if (entry.kind == Kind::Check) {
            connect(Button(entry.id), &QAbstractButton::clicked, this,
                    [this, &entry](bool checked) { OnPlainEdited(entry, checked ? 1 : 0); });
        } else {
            connect(List(entry.id), qOverload<int>(&QComboBox::activated), this,
                    [this, &entry](int index) { OnPlainEdited(entry, index); });
        }
    }
}

void FormGroup::OnPlainEdited(const Entry& entry, int number) {
    const Row& row = *RowOf(entry);
    row.SetNumber(&view.settings, number);
    ApplyEnableRules();
    OnPlainChanged(row);
    NotifyStageChanged();
}

void FormGroup::NotifyStageChanged() {
    if (step) {
        view.NotifyStageChanged(*step);
    }
}

void FormGroup::Reject(const std::string& message) {
    emit view.inputRejected(message);
}

// The tooltip is the description too: what a sighted user reads on hovering, a screen
// reader says after the name.
void FormGroup::Describe(QWidget* widget, const QString& name, const QString& tip) {
    widget->setAccessibleName(name);
    widget->setToolTip(tip);
    widget->setAccessibleDescription(tip);
}

void FormGroup::NamePictures() {
    for (const Entry& entry : entries) {
        if (entry.kind != Kind::Icon) {
            continue;
        }
        for (const Entry& other : entries) {
            if (other.id == -1 || other.place.row != entry.place.row ||
                other.place.column != entry.place.column + 1) {
                continue;
            }
            QWidget* labelled = Control(other.id);
            const QString name = labelled->accessibleName();
            QWidget* picture = Control(entry.id);
            picture->setAccessibleName(tr("%1, picture").arg(name));
            picture->setAccessibleDescription(tr("The picture beside %1.").arg(name));
            picture->setToolTip(labelled->toolTip());
            // Beside a list, the picture is its label (a list is read by its value).
            if (qobject_cast<QComboBox*>(labelled) != nullptr) {
                qobject_cast<QLabel*>(picture)->setBuddy(labelled);
            }
            break;
        }
    }
}
