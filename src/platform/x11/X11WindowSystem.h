#pragma once

#include "platform/WindowSystem.h"

#include <memory>

namespace kanalino {

// Top-level windows through the window manager's EWMH hints (_NET_CLIENT_LIST_STACKING,
// _NET_WM_STATE_ABOVE, _NET_ACTIVE_WINDOW); without a window manager, the children of the
// root window with plain raise and focus. A window that vanishes between two requests is
// treated as absent, never as a fatal X error.
class X11WindowSystem final : public WindowSystem {
public:
    // Null when Qt does not run on X11 or the display cannot be opened.
    static std::unique_ptr<X11WindowSystem> Open();
    ~X11WindowSystem() override;

    bool ListTopLevelWindows(std::vector<WindowId>& windows, QString* errorDescription) override;
    QString Title(WindowId window) override;
    WindowId FindByExactTitle(const QString& title) override;
    void MakeTopmost(WindowId window) override;
    bool Activate(WindowId window) override;

    // True while an EWMH window manager is running.
    bool HasWindowManager();

private:
    struct Impl;
    explicit X11WindowSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace kanalino
