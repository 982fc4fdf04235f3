#include "platform/Platform.h"
#include "platform/LazyKeyState.h"
#include "platform/LazyWindowSystem.h"
#include "platform/linux/LinuxProgramStarter.h"
#include "platform/none/NoKeyState.h"
#include "platform/none/NoWindowSystem.h"
#include "platform/x11/X11KeyState.h"
#include "platform/x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kanalino {

namespace {

// The X11 services work on the windows of the X server Qt draws on. When Qt draws elsewhere
// (a native Wayland window, which an X server running beside it, XWayland, knows nothing of),
// they would see other programs' windows and keys but never Kanalino's own: no services then.
// Without an application object yet (tests of this layer alone) the X server decides.
bool qtDrawsOnX11() {
    const QString platform = QGuiApplication::platformName();
    return platform.isEmpty() || platform == QLatin1String("xcb");
}

// Short: the log view shows a few words a line.
QString notOnX11Reason() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return QCoreApplication::translate("Platform",
                                           "Wayland hides keys typed into other windows");
    return QCoreApplication::translate("Platform", "%1 hides keys typed into other windows")
        .arg(platform);
}

} // namespace

std::unique_ptr<WindowSystem> createWindowSystem() {
    return std::make_unique<LazyWindowSystem>([]() -> std::unique_ptr<WindowSystem> {
        if (qtDrawsOnX11()) {
            if (auto x11 = X11WindowSystem::open())
                return x11;
        }
        return std::make_unique<NoWindowSystem>();
    });
}

std::unique_ptr<ProgramStarter> createProgramStarter() {
    return std::make_unique<LinuxProgramStarter>();
}

std::unique_ptr<KeyState> createKeyState() {
    return std::make_unique<LazyKeyState>([]() -> std::unique_ptr<KeyState> {
        if (!qtDrawsOnX11())
            return std::make_unique<NoKeyState>(notOnX11Reason());
        if (auto x11 = X11KeyState::open())
            return x11;
        return std::make_unique<NoKeyState>(
            QCoreApplication::translate("Platform", "no X11 display to read keys from"));
    });
}

} // namespace kanalino
