#pragma once

#include "app/Remote.h"
#include "app/RemoteWindow.h"
#include "keyring/PasswordStore.h"
#include "platform/KeyState.h"
#include "platform/ServiceBrowser.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

namespace kanalino {
class FakeErrorReporter;
class FakeKeyState;
class FakeProgramStarter;
class FakeServiceBrowser;
class FakeWindowSystem;
} // namespace kanalino

namespace kanalino::test {

// The window title this build shows: the program's name and its version.
inline QString expectedWindowTitle() {
    return QStringLiteral("Kanalino. %1.%2 %3")
        .arg(KANALINO_VERSION_MAJOR)
        .arg(KANALINO_VERSION_MINOR)
        .arg(KANALINO_VERSION_PATCH);
}

// The main window and the remote put together over fake platform services, in a folder of its
// own (for the settings file, the popup's temporary file and the playlist of "Watch on this
// PC"), pointed at 127.0.0.1 unless the settings say otherwise. `settings` (if any) is the settings
// file's content before it is read; `keyState` replaces the fake keyboard (for a real X11 one),
// `serviceBrowser` the fake multicast DNS browser, `keyring` the keyring in memory that does not
// answer (a session without one: the settings file keeps the passwords). Nothing is started.
struct WindowRig {
    WindowRig(quint16 telnetPort, quint16 httpPort, const QByteArray& settings = {},
              std::unique_ptr<KeyState> keyState = nullptr,
              std::unique_ptr<ServiceBrowser> serviceBrowser = nullptr,
              std::unique_ptr<PasswordStore> keyring = nullptr);
    // The same with every port given (a box's stream port too).
    WindowRig(BoxPorts ports, const QByteArray& settings);
    // A first start: no settings file, and nothing in the address box.
    struct NoAddress {};
    WindowRig(BoxPorts ports, NoAddress);
    ~WindowRig();

    // Runs the login's first step and waits until the connection is established.
    bool connect();

    QTemporaryDir folder;
    FakeKeyState* keys = nullptr; // null when a real key state was given
    FakeWindowSystem* windows = nullptr;
    FakeProgramStarter* starts = nullptr;
    FakeErrorReporter* reports = nullptr;
    FakeServiceBrowser* browser = nullptr; // null when a real browser was given
    PasswordStore* keyring = nullptr;
    int ended = 0;     // times the power symbol ended the program
    ScanPlan scanPlan; // what "Find boxes on the network…" asks: nothing unless set
    std::unique_ptr<RemoteWindow> window;
    std::unique_ptr<Remote> remote;

private:
    void build(BoxPorts ports, const QByteArray& settings, std::unique_ptr<KeyState> keyState,
               std::unique_ptr<ServiceBrowser> serviceBrowser,
               std::unique_ptr<PasswordStore> keyring, bool loopbackAddress = true);
};

} // namespace kanalino::test
