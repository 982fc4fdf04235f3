#pragma once

#include "platform/WindowSystem.h"

#include <functional>

namespace kanalino {

struct FakeWindow {
    WindowId id = 0;
    QString title;
    bool topmost = false;
};

// A desktop of windows held by the test, topmost first; records what was done to them.
class FakeWindowSystem final : public WindowSystem {
public:
    std::vector<FakeWindow> windows;
    // Non-empty: listing the windows fails with this description.
    QString listingError;
    // Runs before a title is read, so a test can change the desktop in the middle of a walk.
    std::function<void(WindowId)> beforeTitle;
    // Activation is refused for every window (as for one that closed a moment ago).
    bool activationFails = false;
    // Every window passed to makeTopmost (0 included) and to Activate, in order.
    std::vector<WindowId> topmostRequests;
    std::vector<WindowId> activations;

    void add(WindowId id, const QString& title);
    void remove(WindowId id);
    const FakeWindow* find(WindowId id) const;

    bool listTopLevelWindows(std::vector<WindowId>& ids, QString* errorDescription) override;
    QString title(WindowId window) override;
    WindowId findByExactTitle(const QString& title) override;
    void makeTopmost(WindowId window) override;
    bool activate(WindowId window) override;
};

} // namespace kanalino
