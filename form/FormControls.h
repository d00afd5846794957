#pragma once

#include "FormIcons.h"

#include <QStringList>
#include <vector>

// The form's controls as data: every control's id, kind, caption and picture, and where it
// sits. The ids are the form's lasting names: tests, the remembered form and presets know
// the controls by them, so an id never changes meaning.
//
// Each group is a grid. An operation's value block takes four rows of two columns, as
// everywhere in the form: switch, first choice, second choice, value, each with its picture
// in the column before it. Two blocks side by side leave an empty column between them.
// Controls that share a cell stand side by side in it (an edit with its up-down, the folder
// edit with "...").
namespace FormControls {

enum class Kind { Check, Radio, Push, Group, Edit, UpDown, Combo, Icon, Label, Choice };

// The groups, left to right; the keyboard visits them in this order.
enum class Group { Flip, Rotate, Cut, Resize, Export };
inline constexpr int kGroupCount = 5;

struct Place {
    Group group;
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
    int indent = 0; // pixels before the control, under the choice it belongs to
};

struct Control {
    int id; // -1 for the group boxes
    Kind kind;
    const char* caption; // the English source text; shown through tr()
    Place place;
    FormIcons::Picture picture = FormIcons::Picture::CircleX; // icons only
};

// Every control in creation order (the group boxes included).
const std::vector<Control>& Table();

// The items of a fixed list (Kind::Choice) and of the two combo boxes, as English source
// texts in the order of their settings' values.
QStringList ChoiceItems(int id);

// The Export group's grid: columns 0 and 1 hold the saving place (label, field), 3 and 4
// the saving format. Rows from kExportFreeRow on are free in both halves, for further
// saving choices.
inline constexpr int kExportFreeRow = 7;
// The indent of a control under the choice it belongs to.
inline constexpr int kIndent = 20;

} // namespace FormControls
