#pragma once

#include "platform/WindowSystem.h"

namespace kanalino {

// Top-level windows through user32. A window id is the HWND; a window that has gone between
// two calls is treated as absent, as the calls themselves do.
class WinWindowSystem final : public WindowSystem {
public:
    // The Z order as GetWindow walks it, GW_HWNDFIRST then GW_HWNDNEXT, topmost windows first.
    bool listTopLevelWindows(std::vector<WindowId>& windows, QString* errorDescription) override;
    // GetWindowTextW.
    QString title(WindowId window) override;
    // FindWindowW, whose comparison ignores letter case; only an exact title is taken.
    WindowId findByExactTitle(const QString& title) override;
    // SetWindowPos with HWND_TOPMOST, neither moved nor resized.
    void makeTopmost(WindowId window) override;
    // Restores a minimised window, then makes it the foreground window, also when another
    // program holds the foreground.
    bool activate(WindowId window) override;
};

} // namespace kanalino
