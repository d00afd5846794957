/*
 * Holds the commands as constant tables: each command's menu text, status-bar prompt and tooltip,
 * the menu's popups, the toolbar's order and the Ctrl accelerators. QT_TRANSLATE_NOOP only marks
 * the English texts for the catalogue under "CommandTable", and Text translates them when
 * converted to QString. Find looks a command up by id. Menu, ToolBar and Accelerators return
 * references to function-local statics, which are built on the first call and live until exit, so
 * callers may keep those references.
 */
#include "CommandTable.h"

#include "ui/CommandIds.h"

#include <QtGlobal>

namespace CommandTable {

namespace {

using namespace CommandIds;

// An empty prompt or tooltip is written as "", which Text's operator[] reports as '\0' at index 0.
// Ids should appear once, because Find stops at the first match.
const Command kCommands[] = {
    {kAddFiles, QT_TRANSLATE_NOOP("CommandTable", "&Add files ..."),
     QT_TRANSLATE_NOOP("CommandTable", "Add image files to list."),
     QT_TRANSLATE_NOOP("CommandTable", "Add files")},
    {kDelete, QT_TRANSLATE_NOOP("CommandTable", "&Delete all files"),
     QT_TRANSLATE_NOOP("CommandTable", "Delete all image files from list."),
     QT_TRANSLATE_NOOP("CommandTable", "Delete all files")},
    {kExit, QT_TRANSLATE_NOOP("CommandTable", "E&xit"),
     QT_TRANSLATE_NOOP("CommandTable", "Quit the application."),
     QT_TRANSLATE_NOOP("CommandTable", "Exit")},
    {kResize, QT_TRANSLATE_NOOP("CommandTable", "&Resize all files"),
     QT_TRANSLATE_NOOP("CommandTable", "Start to resize all files."),
     QT_TRANSLATE_NOOP("CommandTable", "Resize all files")},
    {kViewOriginal, QT_TRANSLATE_NOOP("CommandTable", "View o&riginal"),
     QT_TRANSLATE_NOOP("CommandTable", "View the original image."),
     QT_TRANSLATE_NOOP("CommandTable", "View original")},
    {kPreviewProcessed, QT_TRANSLATE_NOOP("CommandTable", "Preview &processed"),
     QT_TRANSLATE_NOOP("CommandTable", "Preview the processed image."),
     QT_TRANSLATE_NOOP("CommandTable", "Preview processed")},
    {kZoomIn, QT_TRANSLATE_NOOP("CommandTable", "Zoom &in"),
     QT_TRANSLATE_NOOP("CommandTable", "Zoom in the photo."),
     QT_TRANSLATE_NOOP("CommandTable", "Zoom in")},
    {kZoomOut, QT_TRANSLATE_NOOP("CommandTable", "Zoom &out"),
     QT_TRANSLATE_NOOP("CommandTable", "Zoom out the photo."),
     QT_TRANSLATE_NOOP("CommandTable", "Zoom out")},
    {kActualSize, QT_TRANSLATE_NOOP("CommandTable", "&Actual size"),
     QT_TRANSLATE_NOOP("CommandTable", "Unzoom the photo,actual size."),
     QT_TRANSLATE_NOOP("CommandTable", "Actual size")},
    {kFitView, QT_TRANSLATE_NOOP("CommandTable", "&Fit view"),
     QT_TRANSLATE_NOOP("CommandTable", "Zoom the photo to fit view."),
     QT_TRANSLATE_NOOP("CommandTable", "Fit view")},
    {kSmoothZoomedOut, QT_TRANSLATE_NOOP("CommandTable", "&Smooth zoomed-out view"),
     QT_TRANSLATE_NOOP(
         "CommandTable",
         "Average the pixels of a zoomed-out photo, so fine detail is shown as it is."),
     ""},
    {kFitNewPhotos, QT_TRANSLATE_NOOP("CommandTable", "Fit new photos"),
     QT_TRANSLATE_NOOP("CommandTable", "Show each photo opened fitted to the view."), ""},
    {kToggleToolBar, QT_TRANSLATE_NOOP("CommandTable", "&ToolBar"), "", ""},
    {kToggleFileListBar, QT_TRANSLATE_NOOP("CommandTable", "&FileListBar"), "", ""},
    {kToggleConfigBar, QT_TRANSLATE_NOOP("CommandTable", "&ConfigBar"), "", ""},
    {kAbout, QT_TRANSLATE_NOOP("CommandTable", "&About ..."), "", ""},
    {kOnline, QT_TRANSLATE_NOOP("CommandTable", "&Online ..."), "", ""},
};

} // namespace

// A linear scan of the seventeen entries; the returned pointer points into the static array, and
// nullptr means the id is not listed.
const Command* Find(int id) {
    for (const Command& command : kCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

const std::vector<Popup>& Menu() {
    // A 0 entry marks a separator, so File shows Add files, Delete all files, a line, then Exit;
    // titles stay untranslated Text until a menu is made of them.
    static const std::vector<Popup> menu = {
        {QT_TRANSLATE_NOOP("CommandTable", "&File"), {kAddFiles, kDelete, 0, kExit}},
        {QT_TRANSLATE_NOOP("CommandTable", "&Resize"), {kResize}},
        {QT_TRANSLATE_NOOP("CommandTable", "&View"),
         {kViewOriginal, kPreviewProcessed, 0, kZoomIn, kZoomOut, kActualSize, kFitView,
          kFitNewPhotos, kSmoothZoomedOut, 0, kToggleToolBar, kToggleFileListBar,
          kToggleConfigBar}},
        {QT_TRANSLATE_NOOP("CommandTable", "&Help"), {kAbout, kOnline}},
    };
    return menu;
}

const std::vector<int>& ToolBar() {
    // Sixteen slots with five 0 separators, giving eleven buttons in six groups.
    static const std::vector<int> buttons = {
        kAddFiles,     kDelete,           0,           kResize,  0,
        kZoomIn,       kZoomOut,          kActualSize, kFitView, 0,
        kViewOriginal, kPreviewProcessed, 0,           kAbout,   0,
        kExit};
    return buttons;
}

const std::vector<Accelerator>& Accelerators() {
    // Two keys may lead to one command: Return and the keypad's Enter both resize, and Equal and
    // Plus both give actual size. Each key appears only once, so a lookup by key finds at most one
    // command.
    static const std::vector<Accelerator> table = {
        {Qt::Key_B, kPreviewProcessed},  {Qt::Key_A, kViewOriginal},
        {Qt::Key_O, kAddFiles},          {Qt::Key_D, kDelete},
        {Qt::Key_Return, kResize},       {Qt::Key_Enter, kResize},
        {Qt::Key_Up, kZoomIn},           {Qt::Key_Down, kZoomOut},
        {Qt::Key_Equal, kActualSize},    {Qt::Key_Plus, kActualSize},
        {Qt::Key_F, kFitView},           {Qt::Key_T, kToggleToolBar},
        {Qt::Key_L, kToggleFileListBar}, {Qt::Key_C, kToggleConfigBar},
    };
    return table;
}

} // namespace CommandTable
