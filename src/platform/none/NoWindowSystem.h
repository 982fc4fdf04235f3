#pragma once

#include "platform/WindowSystem.h"

namespace kanalino {

// The window system where other programs' windows cannot be seen (natively on Wayland, no X11
// display): no windows, so a tool is started again instead of brought forward.
class NoWindowSystem final : public WindowSystem {
public:
    bool listTopLevelWindows(std::vector<WindowId>& windows, QString*) override {
        windows.clear();
        return true;
    }
    QString title(WindowId) override { return {}; }
    WindowId findByExactTitle(const QString&) override { return 0; }
    void makeTopmost(WindowId) override {}
    bool activate(WindowId) override { return false; }
};

} // namespace kanalino
