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
    static std::unique_ptr<X11WindowSystem> open();
    ~X11WindowSystem() override;

    bool listTopLevelWindows(std::vector<WindowId>& windows, QString* errorDescription) override;
    QString title(WindowId window) override;
    WindowId findByExactTitle(const QString& title) override;
    void makeTopmost(WindowId window) override;
    bool activate(WindowId window) override;

    // True while an EWMH window manager is running.
    bool hasWindowManager();

private:
    struct Impl;
    explicit X11WindowSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace kanalino
