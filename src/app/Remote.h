#pragma once

#include "app/BoxSwitcher.h"
#include "app/ChannelChooser.h"
#include "app/CommandRunner.h"
#include "app/FirstStart.h"
#include "app/MediaPlayerService.h"
#include "app/StreamOpener.h"
#include "box/BoxLink.h"
#include "core/BoxIdentity.h"
#include "discovery/BoxScan.h"
#include "keyring/PasswordStore.h"
#include "panel/ActionRouter.h"
#include "panel/KeyboardMode.h"
#include "platform/ErrorReporter.h"
#include "platform/KeyState.h"
#include "platform/ProgramStarter.h"
#include "platform/ServiceBrowser.h"
#include "platform/WindowSystem.h"
#include "settings/Settings.h"
#include "tools/ToolLauncher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace kanalino {

class FinderDialog;
class CertificateDialog;
class LoginDialog;
class PictureWindow;
class RemoteWindow;
class SetupDialog;

struct RemoteOptions {
    QString settingsFile;    // the settings file's full path
    QString temporaryFolder; // holds the popup's temporary file while it is sent
    BoxPorts ports;
    // What "Find boxes on the network…" asks; empty: the machine's own networks.
    std::function<ScanPlan()> scanPlan = nullptr;
    // Where "Watch on this PC" writes its playlist; empty: the user's runtime folder.
    QString runtimeFolder = {};
};

// The platform services the program works with. None is ever null: where the session lacks
// one (no X11 display, a native Wayland session), the platform gives an inert stand-in that
// says why (createKeyState and the others never return null), so no part checks for null.
struct PlatformServices {
    std::unique_ptr<KeyState> keyState;
    std::unique_ptr<WindowSystem> windowSystem;
    std::unique_ptr<ProgramStarter> programStarter;
    std::unique_ptr<ErrorReporter> errorReporter;
    std::unique_ptr<ServiceBrowser> serviceBrowser;
    // The system's keyring for the passwords of the boxes (one that never answers where the
    // session has none: the settings file keeps them then).
    std::unique_ptr<PasswordStore> keyring;
};

// The remote control put together: it owns the settings, the box link, the tool launcher, the
// panel's actions and keyboard mode, and wires them to one another and to the window, which
// shows them and hands on what the user does. The wiring is all it does; each part keeps its
// own behaviour.
class Remote : public QObject {
    Q_OBJECT
public:
    // Reads the settings file and gives each part its values. `window` must outlive this object.
    Remote(RemoteOptions options, PlatformServices services, RemoteWindow& window,
           QObject* parent = nullptr);
    ~Remote() override;

    // What runs from the start: the login (without a box address, "Set up your box" instead,
    // the login once it has one), keyboard polling, the hiding into the notification area
    // three seconds later and the log's clearing.
    void start();
    // A second start asked for the window.
    void bringForward();
    // A command of a later start's (or this one's), carried out; `replied` is told once.
    void runCommand(const RemoteCommand& command, const CommandRunner::Replied& replied) {
        commands_.run(command, replied);
    }

    // Ends the program at once, writing nothing (the power symbol).
    std::function<void()> endProgramNow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TestAccess;

    // The dialog that asks for a box's login; made the first time it is needed.
    LoginDialog& loginDialog();
    // The dialog that asks whether to trust a box's certificate; likewise.
    CertificateDialog& certificateDialog();
    // "Find boxes on the network…"; made the first time it is needed.
    FinderDialog& finderDialog();
    // "TV picture…"; likewise.
    PictureWindow& pictureWindow();
    // "Set up your box", for a start without a box address; likewise.
    SetupDialog& setupDialog();
    void showStreamOffer();
    void updateWatched();
    ActionTargets panelTargets();
    // The system closed the window: the settings go back to the file.
    void writeSettingsBack();

    RemoteOptions options_;
    PlatformServices services_;
    RemoteWindow& window_;
    Settings settings_;
    BoxLink boxLink_;
    BoxSwitcher switcher_;
    FirstStart firstStart_;
    ToolLauncher tools_;
    ActionRouter actions_;
    KeyboardMode keyboardMode_;
    BoxScan scan_;
    ChannelChooser channels_;
    StreamOpener stream_;
    CommandRunner commands_;
    MediaPlayerService mediaPlayer_;
    QPointer<LoginDialog> login_;             // owned by the window
    QPointer<CertificateDialog> certificate_; // owned by the window
    QPointer<FinderDialog> finder_;           // owned by the window
    QPointer<PictureWindow> picture_;         // owned by the window
    QPointer<SetupDialog> setup_;             // owned by the window
};

} // namespace kanalino
