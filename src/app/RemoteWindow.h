#pragma once

#include "app/WindowPicture.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace kanalino {

class ConnectionLog;
class RemoteMenu;
class StatusLight;
class TrayIcon;
class WindowDragger;
struct HotZone;

// The borderless, remote-shaped main window: it paints the remote, takes the mouse and holds
// the three text boxes of the remote's display, and hands on what the user does there as
// signals (Remote wires them). Hiding in the notification area and dragging are its own.
class RemoteWindow : public QWidget {
    Q_OBJECT
public:
    explicit RemoteWindow(QWidget* parent = nullptr);
    ~RemoteWindow() override;

    // A second start asked for this window: out of the notification area, shown and raised.
    void bringForward();
    void minimiseToTray();
    // Once, three seconds from now: into the notification area, as after every start.
    void hideAfterStart();

    // A painted key pressed, by the mouse or through assistive technology.
    void clickZone(const HotZone& zone);
    // Hands the message box's text on to be shown on the television.
    void submitMessage();
    // The box's address, as the box link holds it.
    void showAddress(const QString& address);
    // After an announcement of the program's own, the message box asks for the user's.
    void promptForMessage();
    // The box's status: the light's colour (0xRRGGBB) and the words for its tooltip, its
    // accessible description and the tray icon's tooltip.
    void showStatus(quint32 rgb, const QString& description);

    QLineEdit* addressBox() const { return addressBox_; }
    QPlainTextEdit* logView() const { return logView_; }
    QLineEdit* messageBox() const { return messageBox_; }
    ConnectionLog& log() { return *log_; }
    StatusLight& statusLight() { return *statusLight_; }
    TrayIcon& tray() { return *tray_; }
    // The menu of a right click on the remote, also the tray icon's.
    RemoteMenu& menu() { return *menu_; }

signals:
    void zoneClicked(const HotZone& zone);
    void messageSubmitted(const QString& message);
    // The address box's text changed, typed or otherwise.
    void addressBoxChanged(const QString& address);
    // The system closed the window (the window manager, the end of the session, a signal to
    // end): the notification-area icon is gone, and the program ends once this returns.
    void closedBySystem();
    // "Wake the box" chosen from the menu.
    void wakeRequested();
    // Enter pressed in the address box: its address is to be the current box.
    void addressEntered(const QString& address);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TestAccess;

    void createTextBoxes();

    WindowPicture picture_{this};

    QLineEdit* addressBox_ = nullptr;
    QPlainTextEdit* logView_ = nullptr;
    QLineEdit* messageBox_ = nullptr;
    bool selectOnRelease_ = false; // the message box got the focus, no click or key since
    StatusLight* statusLight_ = nullptr;

    std::unique_ptr<ConnectionLog> log_;
    std::unique_ptr<RemoteMenu> menu_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<WindowDragger> dragger_;
    QTimer hideTimer_;

    const HotZone* pressedZone_ = nullptr;
    QPoint rightPress_;         // where the right button went down, on the screen
    QPoint windowAtRightPress_; // and where the window was then
};

} // namespace kanalino
