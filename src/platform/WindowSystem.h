#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace kanalino {

// Server-side id of a top-level window; 0 is no window.
using WindowId = quint64;

// The top-level windows of the desktop: other programs' windows as well as our own.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The top-level client windows in Z order, topmost first. False, with a description,
    // when the windows cannot be listed at all.
    virtual bool listTopLevelWindows(std::vector<WindowId>& windows, QString* errorDescription) = 0;
    // The window's title; empty for an untitled window or one that no longer exists.
    virtual QString title(WindowId window) = 0;
    // The topmost window whose title is exactly `title`, or 0.
    virtual WindowId findByExactTitle(const QString& title) = 0;
    // Keeps the window above all windows that are not topmost. 0 or a vanished window: nothing.
    virtual void makeTopmost(WindowId window) = 0;
    // Brings the window to the foreground with the input focus; false when that is impossible
    // (no such window any more).
    virtual bool activate(WindowId window) = 0;
};

} // namespace kanalino
