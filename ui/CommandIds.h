#pragma once

// Command numbers, shared by the menus, the toolbar, the accelerators and the command
// handlers. The same number can mean "all files" from the frame and "selected files" from
// the file list's context menu.
namespace CommandIds {

constexpr int kResize = 32775;            // "&Resize all files" / "&Resize selected files"
constexpr int kAddFiles = 32781;          // "&Add files ..."
constexpr int kDelete = 32782;            // "&Delete all files" / "&Delete selected Files"
constexpr int kToggleConfigBar = 32797;   // "&ConfigBar"
constexpr int kToggleFileListBar = 32798; // "&FileListBar"
constexpr int kToggleToolBar = 32799;     // "&ToolBar"
constexpr int kZoomIn = 32829;
constexpr int kZoomOut = 32830;
constexpr int kActualSize = 32831;
constexpr int kFitView = 32832;
constexpr int kViewOriginal = 32837;
constexpr int kPreviewProcessed = 32838;
constexpr int kSmoothZoomedOut = 32839; // "&Smooth zoomed-out view"
constexpr int kFitNewPhotos = 32840;    // "Fit new photos"
constexpr int kOnline = 32852;
constexpr int kAbout = 57664;
constexpr int kExit = 57665;

} // namespace CommandIds
