#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

// The program's icons: the desktop theme's icon of the freedesktop name where the theme has
// one, else the program's own SVG picture from its resources.
//
// The own pictures draw their outlines in one ink colour, kInk. On a dark palette the ink is
// drawn in the palette's text colour instead, so that the outlines stay legible; the other
// colours of a picture are chosen to read on light and dark backgrounds alike. The pictures
// are rendered for the size and device pixel ratio they are shown at, never scaled.
//
// Threading: user-interface thread (icons and pixmaps are made there).
namespace ThemedIcon {

inline constexpr const char* kInk = "#233044";

// The theme's icon `themeName` (none when empty) or else the SVG resource `resource`.
QIcon Make(const QString& themeName, const QString& resource);

// The SVG resource alone, drawn for the application's palette at the time it is painted.
QIcon FromSvg(const QString& resource);

// One picture of the SVG resource at `size` device-independent pixels and `ratio`, for
// `palette`. A null pixmap when the resource is not a valid SVG picture.
QPixmap Render(const QString& resource, QSize size, qreal ratio, const QPalette& palette);

// Whether a palette counts as dark: its window colour is darker than middle grey.
bool IsDark(const QPalette& palette);

} // namespace ThemedIcon
