#include "CommandTable.h"

#include "ui/CommandIds.h"

#include <Qt>

namespace CommandTable {

namespace {

using namespace CommandIds;

const Command kCommands[] = {
    {kAddFiles, "&Add files ...", "Add image files to list.", "Add files"},
    {kDelete, "&Delete all files", "Delete all image files from list.", "Delete all files"},
    {kExit, "E&xit", "Quit the application.", "Exit"},
    {kResize, "&Resize all files", "Start to resize all files.", "Resize all files"},
    {kViewOriginal, "View o&riginal", "View the original image.", "View original"},
    {kPreviewProcessed, "Preview &processed", "Preview the processed image.", "Preview processed"},
    {kZoomIn, "Zoom &in", "Zoom in the photo.", "Zoom in"},
    {kZoomOut, "Zoom &out", "Zoom out the photo.", "Zoom out"},
    {kActualSize, "&Actual size", "Unzoom the photo,actual size.", "Actual size"},
    {kFitView, "&Fit view", "Zoom the photo to fit view.", "Fit view"},
    {kSmoothZoomedOut, "&Smooth zoomed-out view",
     "Average the pixels of a zoomed-out photo, so fine detail is shown as it is.", ""},
    {kFitNewPhotos, "Fit new photos", "Show each photo opened fitted to the view.", ""},
    {kToggleToolBar, "&ToolBar", "", ""},
    {kToggleFileListBar, "&FileListBar", "", ""},
    {kToggleConfigBar, "&ConfigBar", "", ""},
    {kAbout, "&About ...", "", ""},
    {kOnline, "&Online ...", "", ""},
};

} // namespace

const Command* Find(int id) {
    for (const Command& command : kCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

const std::vector<Popup>& Menu() {
    static const std::vector<Popup> menu = {
        {"&File", {kAddFiles, kDelete, 0, kExit}},
        {"&Resize", {kResize}},
        {"&View",
         {kViewOriginal, kPreviewProcessed, 0, kZoomIn, kZoomOut, kActualSize, kFitView,
          kFitNewPhotos, kSmoothZoomedOut, 0, kToggleToolBar, kToggleFileListBar,
          kToggleConfigBar}},
        {"&Help", {kAbout, kOnline}},
    };
    return menu;
}

const std::vector<int>& ToolBar() {
    static const std::vector<int> buttons = {
        kAddFiles,     kDelete,           0,           kResize,  0,
        kZoomIn,       kZoomOut,          kActualSize, kFitView, 0,
        kViewOriginal, kPreviewProcessed, 0,           kAbout,   0,
        kExit};
    return buttons;
}

const std::vector<Accelerator>& Accelerators() {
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
