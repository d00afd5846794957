#pragma once

#include "FormIcons.h"
#include "TwConfigView.h"
#include "settings/SettingsSchema.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QLineEdit;
class TwUpDown;

// One group of the form (Flip, Rotate, Cut, Resize, Export): a framed grid that makes its
// controls from a list of entries, knows them by their lasting ids and keeps them in step
// with the settings.
//
// An entry may name the settings row it shows. Such a control is enabled by that row's rule
// (SettingsSchema::Row::enabled), so no group writes enable rules of its own for it. A
// plain control (a check box for a flag, a list for an enum, a flag or a small number) also
// shows and stores its row's value by itself and then asks for the preview from the group's
// step. A row of the group that carries its own caption (SettingsSchema::Row::caption) and
// has no entry here is shown all the same: the group appends a plain control for it below
// its own controls, so a new plain setting needs no line in the form. The special controls
// (the unit pairs and value edits, the angle, the export mode and folder, the name pattern,
// the Quality field, the result line) are each group's own: it wires them, shows them and
// adds their rules in ApplyOwnRules.
//
// The form is one translation context: every group's texts are TwConfigView's.
//
// Threading: user-interface thread.
class FormGroup : public QGroupBox {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    using Row = SettingsSchema::Row;

    enum class Kind { Frame, Check, Radio, Push, Edit, UpDown, List, Icon, Label };

    // A cell of the group's grid. An operation's value block takes four rows of two columns,
    // as everywhere in the form: switch, first choice, second choice, value, each with its
    // picture in the column before it. Two blocks side by side leave an empty column between
    // them. Controls that share a cell stand side by side in it (an edit with its up-down,
    // the folder edit with "...").
    struct Place {
        int row;
        int column;
        int rowSpan = 1;
        int columnSpan = 1;
        int indent = 0; // pixels before the control, under the choice it belongs to
    };

    struct Entry {
        int id; // -1 for the frame
        Kind kind;
        const char* caption; // the English source text; shown through tr()
        Place place;
        const char* row = nullptr; // the settings row the control shows or is enabled by
        FormIcons::Picture picture = FormIcons::Picture::CircleX;
        QStringList items{}; // a list's items, English source texts, in the order of values
        int characters = 0;  // an edit's or a list's least width, in characters; 0: usual
        // The row itself, for a control made from a row alone (then `row` is its key).
        const Row* schemaRow = nullptr;
    };

    // The controls made from rows alone take ids from here on, two for each row by its
    // place in the rows (the control, and an enum's label one above it), up to 1399. The
    // ids are the form's own: nothing remembers them.
    static constexpr int kFirstRowControlId = 1200;
    static constexpr int kLastRowControlId = 1399;

    // The frame's entry comes first; `step` is the stage a change of the group's settings
    // asks the preview from (none for the Export group).
    FormGroup(TwConfigView& view, SettingsSchema::Group group,
              std::optional<TwConfigView::Step> step, QWidget* parent);

    SettingsSchema::Group Group() const { return group; }
    // The control of an id of this group, or null.
    QWidget* Control(int id) const;
    QAbstractButton* Button(int id) const;
    QLineEdit* Edit(int id) const;
    QComboBox* List(int id) const;
    TwUpDown* UpDown(int id) const;
    // What the group is made of, in creation order: the frame first.
    const std::vector<Entry>& Entries() const { return entries; }
    // The frame and every control in creation order.
    const std::vector<QWidget*>& ControlsInOrder() const { return ordered; }
    // The controls Tab stops at, in the order it visits them: the group's blocks as they are
    // read (left half before right half, and in the Cut group the upper margins before the
    // lower ones), each block row by row. Both buttons of a pair are listed; Tab passes over
    // the unchosen one.
    std::vector<QWidget*> TabStops() const;

    // Shows the settings in the controls: the plain ones here, the special ones by the group.
    void ShowSettings();
    // Enables every control by its row's rule, then the group's own rules.
    void ApplyEnableRules();

    // What the group's parts share: the settings, the change notice, the rejection.
    ProcessingSettings& Settings() { return view.settings; }
    void NotifyStageChanged();
    // Rejected input: the old value is back in its control already; the message follows.
    void Reject(const std::string& message);
    // Names a control for assistive tools; the tooltip is its description too.
    static void Describe(QWidget* widget, const QString& name, const QString& tip);

protected:
    // Makes the controls of `entries` (the frame first) and, below them, those of the rows of
    // this group that carry a caption and have no entry, and lays them out in the grid. The
    // rows are the settings' own unless given.
    void Build(const std::vector<Entry>& entries);
    void Build(const std::vector<Entry>& entries, const std::vector<Row>& rows);
    // Connects the plain controls; call once the group's controls are described.
    void ConnectPlainControls();
    // A picture is named after the control beside it (the next one in its row).
    void NamePictures();

    virtual void ShowOwnSettings() {}
    virtual void ApplyOwnRules() {}
    // After a plain control stored its value and the enable rules ran, before the notice.
    virtual void OnPlainChanged(const Row&) {}
    // Bands of this many rows are visited one after the other by Tab; 0: one band.
    int tabBandRows = 0;

    TwConfigView& view;
    QGridLayout* grid = nullptr;

private:
    // The entries of the rows shown by themselves, placed below `handMade`.
    std::vector<Entry> RowEntries(const std::vector<Entry>& handMade,
                                  const std::vector<Row>& rows) const;
    void DescribeRowControls();
    static const Row* RowOf(const Entry& entry);
    bool IsPlain(const Entry& entry) const;
    void OnPlainEdited(const Entry& entry, int number);

    SettingsSchema::Group group;
    std::optional<TwConfigView::Step> step;
    std::vector<Entry> entries;
    size_t handMadeCount = 0; // the group's own entries, before those of rows alone
    std::map<int, QWidget*> controls;
    std::vector<QWidget*> ordered;
};
