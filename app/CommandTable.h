#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <vector>

// The commands of menu 128, the toolbar and the accelerator table, with their texts.
namespace CommandTable {

// A text of the table: written in English (and marked for the catalogue under "CommandTable"
// where the table is written), it becomes a QString in the user's language where an action or
// a menu is made of it.
class Text {
public:
    constexpr Text(const char* source)
        : source(source) {} // NOLINT: the table is written in literals
    operator QString() const { return QCoreApplication::translate("CommandTable", source); }
    const char* Source() const { return source; }
    // The source's characters, so that "no text" can be told apart ([0] == '\0').
    char operator[](std::size_t i) const { return source[i]; }

private:
    const char* source;
};

struct Command {
    int id;
    Text menuText;
    Text prompt;  // status bar text, empty when there is none
    Text tooltip; // toolbar button tooltip, empty when there is none
};

const Command* Find(int id);

// Menu 128: popups with their entries; 0 stands for a separator.
struct Popup {
    Text title;
    std::vector<int> entries;
};
const std::vector<Popup>& Menu();

// Toolbar 128, in order; 0 stands for a separator.
const std::vector<int>& ToolBar();

// Accelerator table 128: Ctrl together with a key.
struct Accelerator {
    int key; // Qt::Key
    int id;
};
const std::vector<Accelerator>& Accelerators();

} // namespace CommandTable
