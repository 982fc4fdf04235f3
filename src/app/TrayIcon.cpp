#include "app/TrayIcon.h"

#include "text/ApplicationTitle.h"

#include <QWidget>

namespace kanalino {

TrayIcon::TrayIcon(QWidget* window, const QIcon& icon, Availability trayAvailable, QObject* parent)
    : QObject(parent), window_(window), icon_(icon), trayAvailable_(std::move(trayAvailable)) {
    wakeAction_ = menu_.addAction(QStringLiteral("Wake the box"));
    connect(wakeAction_, &QAction::triggered, this, &TrayIcon::wakeRequested);
}

QSystemTrayIcon& TrayIcon::tray() {
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>(icon_);
        tray_->setToolTip(toolTip());
        tray_->setContextMenu(&menu_);
        // Queued: the restore must not run inside the tray widget's own mouse handler, which
        // the restore hides.
        connect(tray_.get(), &QSystemTrayIcon::activated, this, &TrayIcon::onActivated,
                Qt::QueuedConnection);
    }
    return *tray_;
}

QString TrayIcon::toolTip() const {
    return statusText_.isEmpty() ? kApplicationTitle : kApplicationTitle + u'\n' + statusText_;
}

void TrayIcon::setStatusText(const QString& text) {
    statusText_ = text;
    if (tray_)
        tray_->setToolTip(toolTip());
}

void TrayIcon::setIconShown(bool show) {
    if (show)
        tray().setVisible(true);
    else if (tray_)
        tray_->setVisible(false);
}

void TrayIcon::minimiseToTray() {
    if (!trayAvailable_()) {
        // Hiding now would leave nothing to bring the window back with.
        setIconShown(false);
        if (!window_->isVisible())
            window_->show();
        return;
    }
    setIconShown(true);
    window_->hide();
}

void TrayIcon::restoreFromTray() {
    window_->setWindowState(window_->windowState() &
                            ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    setIconShown(false);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    // A notification that arrives while one is being handled is dropped, not queued.
    if (handlingActivation_)
        return;
    handlingActivation_ = true;
    if (reason == QSystemTrayIcon::Trigger)
        restoreFromTray();
    handlingActivation_ = false;
}

} // namespace kanalino
