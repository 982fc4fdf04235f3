#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QWidget;

namespace kanalino {

// The notification-area icon that stands in for the hidden main window. A left click on the
// icon brings the window back; its menu has one item, "Wake the box".
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using Availability = std::function<bool()>;

    // `window` must outlive this object. `trayAvailable` tells whether a notification area
    // is there right now; it is asked on every minimiseToTray.
    TrayIcon(QWidget* window, const QIcon& icon,
             Availability trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable,
             QObject* parent = nullptr);

    // Shows (true) or removes (false) the one icon, tool tip "Kanalino". Showing an icon that
    // is shown, or removing one that is not, changes nothing.
    void setIconShown(bool show);
    // Icon shown, window hidden; the window state is left as it is. Without a notification
    // area the window stays where the user can reach it: nothing is hidden.
    void minimiseToTray();
    // The box's status in words, on the tooltip's second line.
    void setStatusText(const QString& text);
    // Window state normal, icon removed, window shown, raised and activated.
    void restoreFromTray();

    // The menu's "Wake the box".
    QAction& wakeAction() { return *wakeAction_; }

    bool iconShown() const { return tray_ && tray_->isVisible(); }
    const QSystemTrayIcon& icon() { return tray(); }

    // The icon's notification, public so that tests can deliver nested ones.
    void onActivated(QSystemTrayIcon::ActivationReason reason);

signals:
    // "Wake the box" chosen from the icon's menu.
    void wakeRequested();

private:
    QString toolTip() const;
    // Made on the first add: creating it looks for a session bus, which start-up need not wait for.
    QSystemTrayIcon& tray();

    QWidget* window_;
    QIcon icon_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    Availability trayAvailable_;
    bool handlingActivation_ = false;
    QString statusText_;
    QMenu menu_;
    QAction* wakeAction_ = nullptr; // owned by menu_
};

} // namespace kanalino
