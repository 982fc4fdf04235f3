#pragma once

#include "app/Settings.h"
#include "box/KeyboardModeFlags.h"
#include "panel/KeyButtons.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace kanalino {

class ConnectionLog;
class ErrorReporter;
class KeyMacros;
class KeySender;
class KeyState;
class KeyboardMode;
class PopupSender;
class ProgramStarter;
class TelnetConnection;
class ToolLauncher;
class TrayIcon;
class WindowDragger;
class WindowSystem;

struct WindowOptions {
    QString programFolder; // holds Kanalino.ini and download.tmp
    quint16 telnetPort = 23;
    quint16 httpPort = 80;
};

// The platform services the window works with; any may be null where the session lacks them.
struct PlatformServices {
    std::unique_ptr<KeyState> keyState;
    std::unique_ptr<WindowSystem> windowSystem;
    std::unique_ptr<ProgramStarter> programStarter;
    std::unique_ptr<ErrorReporter> errorReporter;
};

// frmmain: the borderless, remote-shaped main window. It composes the components that do the
// work and routes clicks on the painted keys to them.
class RemoteWindow : public QWidget {
    Q_OBJECT
public:
    RemoteWindow(WindowOptions options, PlatformServices services, QWidget* parent = nullptr);
    ~RemoteWindow() override;

    // The load step: title, settings, size, shape.
    void FormLoad();
    // Starts the timers that run from the window's creation.
    void StartTimers();
    // A second start asked for this window.
    void BringForward();

    // Ends the program at once, writing nothing (the power symbol).
    std::function<void()> EndProgramNow;

    Settings& settings() { return settings_; }
    QLineEdit* Text3() const { return text3_; }
    QPlainTextEdit* Text2() const { return text2_; }
    QLineEdit* txtSendMessage() const { return txtSendMessage_; }
    const KeyButtons& buttons() const { return *buttons_; }
    KeyboardModeFlags& flags() { return flags_; }
    TelnetConnection& telnet() { return *telnet_; }
    KeySender& keySender() { return *keySender_; }
    KeyMacros& macros() { return *macros_; }
    KeyboardMode& keyboardMode() { return *keyboardMode_; }
    ConnectionLog& log() { return *log_; }
    TrayIcon& tray() { return *tray_; }
    QTimer& T_Minimieren() { return tMinimieren_; }
    QString settingsFile() const;

    void PopupSend();
    void Announce(const QString& text);
    void MinimiseToTray();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    PanelOperations MakePanelOperations();
    void FormQueryUnload();
    void FormUnload();

    WindowOptions options_;
    PlatformServices services_;
    Settings settings_;
    KeyboardModeFlags flags_;
    QImage picture_;

    QLineEdit* text3_ = nullptr;
    QPlainTextEdit* text2_ = nullptr;
    QLineEdit* txtSendMessage_ = nullptr;

    std::unique_ptr<ConnectionLog> log_;
    std::unique_ptr<TelnetConnection> telnet_;
    std::unique_ptr<KeySender> keySender_;
    std::unique_ptr<KeyMacros> macros_;
    std::unique_ptr<PopupSender> popup_;
    std::unique_ptr<ToolLauncher> tools_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<WindowDragger> dragger_;
    std::unique_ptr<KeyButtons> buttons_;
    std::unique_ptr<KeyboardMode> keyboardMode_;
    QTimer tMinimieren_;

    const HotZone* pressedZone_ = nullptr;
};

} // namespace kanalino
