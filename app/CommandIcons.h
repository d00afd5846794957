#pragma once

#include <QIcon>
#include <QString>

// The pictures of the toolbar buttons and of the application: the desktop theme's icon of
// the same freedesktop name where the theme has one, else the program's own SVG picture.
namespace CommandIcons {

// The picture of a toolbar command (CommandIds); a null icon for unknown ones.
QIcon ForCommand(int id);

// The freedesktop name (empty when there is none) and the own picture of a command.
struct Source {
    const char* themeName;
    const char* resource;
};
Source SourceOf(int id);

// The application's icon.
QIcon Application();

} // namespace CommandIcons
