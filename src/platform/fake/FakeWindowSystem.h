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
    // Every window passed to MakeTopmost (0 included) and to Activate, in order.
    std::vector<WindowId> topmostRequests;
    std::vector<WindowId> activations;

    void Add(WindowId id, const QString& title);
    void Remove(WindowId id);
    const FakeWindow* Find(WindowId id) const;

    bool ListTopLevelWindows(std::vector<WindowId>& ids, QString* errorDescription) override;
    QString Title(WindowId window) override;
    WindowId FindByExactTitle(const QString& title) override;
    void MakeTopmost(WindowId window) override;
    bool Activate(WindowId window) override;
};

} // namespace kanalino
