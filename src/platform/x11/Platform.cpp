#include "platform/Platform.h"

#include "platform/x11/X11KeyState.h"
#include "platform/x11/X11ProgramStarter.h"
#include "platform/x11/X11WindowSystem.h"

namespace kanalino {

namespace {

// Stand-ins for a session without X11: keyboard mode then simply never sees a key.
class NoKeyState final : public KeyState {
public:
    void Refresh() override {}
    bool IsDown(int) const override { return false; }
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

} // namespace

std::unique_ptr<WindowSystem> CreateWindowSystem() {
    if (auto x11 = X11WindowSystem::Open()) {
        return x11;
    }
    return std::make_unique<NoWindowSystem>();
}

std::unique_ptr<ProgramStarter> CreateProgramStarter() {
    return std::make_unique<X11ProgramStarter>();
}

std::unique_ptr<KeyState> CreateKeyState() {
    if (auto x11 = X11KeyState::Open()) {
        return x11;
    }
    return std::make_unique<NoKeyState>();
}

} // namespace kanalino
