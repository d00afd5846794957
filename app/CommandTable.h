#pragma once

#include <QString>
#include <vector>

// The commands of menu 128, the toolbar and the accelerator table, with their texts.
namespace CommandTable {

struct Command {
    int id;
    const char* menuText;
    const char* prompt;  // status bar text, empty when there is none
    const char* tooltip; // toolbar button tooltip, empty when there is none
};

const Command* Find(int id);

// Menu 128: popups with their entries; 0 stands for a separator.
struct Popup {
    const char* title;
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
