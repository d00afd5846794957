#pragma once

#include <QIcon>

// The pictures of the toolbar buttons and of the application, drawn in code so that they
// are sharp at any device pixel ratio and need no image plugin.
namespace CommandIcons {

// The 32 x 32 picture of a toolbar command (CommandIds); a null icon for unknown ones.
QIcon ForCommand(int id);

// The application's icon at 16, 32 and 48 pixels.
QIcon Application();

} // namespace CommandIcons
