#pragma once

#include <QString>

class QWidget;

// Tells the desktop something happened while the user was elsewhere: a notification through
// the freedesktop notification service on the session bus, or else the system tray's
// balloon. Without either nothing is shown and nothing is reported: a missed notification
// is no failure of the work it tells about.
//
// Threading: user-interface thread.
namespace DesktopNotification {

// True when one of the two ways was there to take it.
bool Show(const QString& title, const QString& body, QWidget* window);

} // namespace DesktopNotification
