/*
 * Shows a notification by first calling the freedesktop Notify method on the session bus, when the
 * build has Qt D-Bus and the service is registered. Otherwise it shows a balloon from a
 * short-lived system tray icon. Show returns whether either way took the message.
 */
#include "DesktopNotification.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#ifdef QUILLMAR_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>
#endif

namespace DesktopNotification {

namespace {

#ifdef QUILLMAR_HAVE_QTDBUS
bool ShowOnBus(const QString& title, const QString& body) {
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(service).value()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                       service, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout.
    call << QApplication::applicationName() << 0u << QStringLiteral("quillmar") << title << body
         << QStringList() << QVariantMap() << -1;
    // Not waited for: a slow notification service must not hold the window up.
    return bus.send(call);
}
#endif

bool ShowInTray(const QString& title, const QString& body, QWidget* window) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    // Parented to the window, the icon also goes when the window is destroyed first.
    auto* tray = new QSystemTrayIcon(window != nullptr ? window->windowIcon() : QIcon(), window);
    tray->show();
    tray->showMessage(title, body, QSystemTrayIcon::Information, 10000);
    // The icon only carries the balloon; it leaves with it.
    QTimer::singleShot(12000, tray, &QObject::deleteLater);
    return true;
}

} // namespace

bool Show(const QString& title, const QString& body, QWidget* window) {
#ifdef QUILLMAR_HAVE_QTDBUS
    if (ShowOnBus(title, body)) {
        return true;
    }
#endif
    return ShowInTray(title, body, window);
}

} // namespace DesktopNotification
