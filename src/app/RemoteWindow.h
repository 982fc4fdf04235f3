#pragma once

#include "app/WindowPicture.h"
#include "settings/Settings.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace kanalino {

class BoxLink;
class ConnectionLog;
class ErrorReporter;
class KeyState;
class KeyboardMode;
class PanelActions;
class ProgramStarter;
class ToolLauncher;
class TrayIcon;
class WindowDragger;
class WindowSystem;
struct HotZone;

struct WindowOptions {
    QString programFolder; // holds download.tmp, and Kanalino.ini unless settingsFile is set
    quint16 telnetPort = 23;
    quint16 httpPort = 80;
    QString settingsFile; // the settings file's full path; empty: Kanalino.ini in programFolder
};

// The platform services the window works with; any may be null where the session lacks them.
struct PlatformServices {
    std::unique_ptr<KeyState> keyState;
    std::unique_ptr<WindowSystem> windowSystem;
    std::unique_ptr<ProgramStarter> programStarter;
    std::unique_ptr<ErrorReporter> errorReporter;
};

// The borderless, remote-shaped main window. It composes the parts that do the work: the box
// link, the panel's actions and keyboard mode, the tool launcher, the tray icon and dragging.
class RemoteWindow : public QWidget {
    Q_OBJECT
public:
    RemoteWindow(WindowOptions options, PlatformServices services, QWidget* parent = nullptr);
    ~RemoteWindow() override;

    // Title, settings, size and shape.
    void load();
    // Starts what runs from the window's creation: login, keyboard polling, hiding, log clearing.
    void startTimers();
    // A second start asked for this window.
    void bringForward();

    // Ends the program at once, writing nothing (the power symbol).
    std::function<void()> endProgramNow;

    QLineEdit* addressBox() const { return addressBox_; }
    QPlainTextEdit* logView() const { return logView_; }
    QLineEdit* messageBox() const { return messageBox_; }
    const PanelActions& actions() const { return *actions_; }
    BoxLink& boxLink() { return *boxLink_; }
    KeyboardMode& keyboardMode() { return *keyboardMode_; }
    ConnectionLog& log() { return *log_; }
    TrayIcon& tray() { return *tray_; }
    QString settingsFile() const;

    // Shows the message box's text on the television.
    void sendMessage();
    void minimiseToTray();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTextBoxes();

    WindowOptions options_;
    PlatformServices services_;
    Settings settings_;
    WindowPicture picture_{this};

    QLineEdit* addressBox_ = nullptr;
    QPlainTextEdit* logView_ = nullptr;
    QLineEdit* messageBox_ = nullptr;

    std::unique_ptr<ConnectionLog> log_;
    std::unique_ptr<BoxLink> boxLink_;
    std::unique_ptr<ToolLauncher> tools_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<WindowDragger> dragger_;
    std::unique_ptr<PanelActions> actions_;
    std::unique_ptr<KeyboardMode> keyboardMode_;
    QTimer minimiseTimer_;

    const HotZone* pressedZone_ = nullptr;
};

} // namespace kanalino
