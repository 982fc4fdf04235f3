/*
 * Plays a desktop from a plain vector whose front is the topmost window. Lookups walk it from the
 * front, while requests to raise or activate a window are logged and leave the order as it is.
 * Tests steer failures through the public fields.
 */
#include "platform/fake/FakeWindowSystem.h"

#include <algorithm>

namespace kanalino {

void FakeWindowSystem::add(WindowId id, const QString& title) {
    windows.push_back(FakeWindow{id, title, false});
}

void FakeWindowSystem::remove(WindowId id) {
    std::erase_if(windows, [id](const FakeWindow& w) { return w.id == id; });
}

// The pointer leads into the vector, so adding or removing a window can invalidate it.
const FakeWindow* FakeWindowSystem::find(WindowId id) const {
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [id](const FakeWindow& w) { return w.id == id; });
    return it == windows.end() ? nullptr : &*it;
}

bool FakeWindowSystem::listTopLevelWindows(std::vector<WindowId>& ids, QString* errorDescription) {
    ids.clear();
    if (!listingError.isEmpty()) {
        if (errorDescription != nullptr) {
            *errorDescription = listingError;
        }
        return false;
    }
    for (const FakeWindow& w : windows) {
        ids.push_back(w.id);
    }
    return true;
}

QString FakeWindowSystem::title(WindowId window) {
    // The hook runs before the lookup: if it removes this very window, the title comes back empty,
    // like that of a window closed during a walk.
    if (beforeTitle) {
        beforeTitle(window);
    }
    const FakeWindow* w = find(window);
    return w != nullptr ? w->title : QString();
}

WindowId FakeWindowSystem::findByExactTitle(const QString& title) {
    for (const FakeWindow& w : windows) {
        if (w.title == title) {
            return w.id;
        }
    }
    return 0;
}

void FakeWindowSystem::makeTopmost(WindowId window) {
    // Logged even when no window has this id.
    topmostRequests.push_back(window);
    for (FakeWindow& w : windows) {
        if (w.id == window) {
            w.topmost = true;
        }
    }
}

bool FakeWindowSystem::activate(WindowId window) {
    activations.push_back(window);
    return !activationFails && find(window) != nullptr;
}

} // namespace kanalino
