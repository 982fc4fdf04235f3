#pragma once

#include "app/RemoteWindow.h"
#include "platform/KeyState.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

namespace kanalino {
class FakeErrorReporter;
class FakeKeyState;
class FakeProgramStarter;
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

// The main window over fake platform services, in a program folder of its own, loaded and
// pointed at 127.0.0.1. `settings` (if any) is the settings file's content before loading;
// `keyState` replaces the fake keyboard (for a real X11 one).
struct WindowRig {
    WindowRig(quint16 telnetPort, quint16 httpPort, const QByteArray& settings = {},
              std::unique_ptr<KeyState> keyState = nullptr);
    ~WindowRig();

    // Runs the login's first step and waits until the connection is established.
    bool connect();

    QTemporaryDir folder;
    FakeKeyState* keys = nullptr; // null when a real key state was given
    FakeWindowSystem* windows = nullptr;
    FakeProgramStarter* starts = nullptr;
    FakeErrorReporter* reports = nullptr;
    int ended = 0; // times the power symbol ended the program
    std::unique_ptr<RemoteWindow> window;
};

} // namespace kanalino::test
