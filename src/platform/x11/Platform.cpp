#include "platform/Platform.h"

#include "platform/x11/X11KeyState.h"
#include "platform/x11/X11ProgramStarter.h"
#include "platform/x11/X11WindowSystem.h"

#include <QGuiApplication>
#include <utility>

namespace kanalino {

namespace {

// Stand-ins for a session without X11: keyboard mode then simply never sees a key.
class NoKeyState final : public KeyState {
public:
    explicit NoKeyState(QString reason) : reason_(std::move(reason)) {}
    void Refresh() override {}
    bool IsDown(int) const override { return false; }
    QString UnavailableReason() const override { return reason_; }

private:
    QString reason_;
};

class NoWindowSystem final : public WindowSystem {
public:
    bool ListTopLevelWindows(std::vector<WindowId>& windows, QString*) override {
        windows.clear();
        return true;
    }
    QString Title(WindowId) override { return {}; }
    WindowId FindByExactTitle(const QString&) override { return 0; }
    void MakeTopmost(WindowId) override {}
    bool Activate(WindowId) override { return false; }
};

// The X11 services work on the windows of the X server Qt draws on. When Qt draws elsewhere
// (a native Wayland window, which an X server running beside it, XWayland, knows nothing of),
// they would see other programs' windows and keys but never Kanalino's own: no services then.
// Without an application object yet (tests of this layer alone) the X server decides.
bool QtDrawsOnX11() {
    const QString platform = QGuiApplication::platformName();
    return platform.isEmpty() || platform == QLatin1String("xcb");
}

// Short: the log view shows a few words a line.
QString NotOnX11Reason() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("Wayland hides keys typed into other windows");
    return QStringLiteral("%1 hides keys typed into other windows").arg(platform);
}

} // namespace

std::unique_ptr<WindowSystem> CreateWindowSystem() {
    if (QtDrawsOnX11()) {
        if (auto x11 = X11WindowSystem::Open())
            return x11;
    }
    return std::make_unique<NoWindowSystem>();
}

std::unique_ptr<ProgramStarter> CreateProgramStarter() {
    return std::make_unique<X11ProgramStarter>();
}

std::unique_ptr<KeyState> CreateKeyState() {
    if (!QtDrawsOnX11())
        return std::make_unique<NoKeyState>(NotOnX11Reason());
    if (auto x11 = X11KeyState::Open())
        return x11;
    return std::make_unique<NoKeyState>(QStringLiteral("no X11 display to read keys from"));
}

} // namespace kanalino
