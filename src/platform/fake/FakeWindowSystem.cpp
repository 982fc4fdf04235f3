#include "platform/fake/FakeWindowSystem.h"

#include <algorithm>

namespace kanalino {

void FakeWindowSystem::Add(WindowId id, const QString& title) {
    windows.push_back(FakeWindow{id, title, false});
}

void FakeWindowSystem::Remove(WindowId id) {
    std::erase_if(windows, [id](const FakeWindow& w) { return w.id == id; });
}

const FakeWindow* FakeWindowSystem::Find(WindowId id) const {
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [id](const FakeWindow& w) { return w.id == id; });
    return it == windows.end() ? nullptr : &*it;
}

bool FakeWindowSystem::ListTopLevelWindows(std::vector<WindowId>& ids, QString* errorDescription) {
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

QString FakeWindowSystem::Title(WindowId window) {
    if (beforeTitle) {
        beforeTitle(window);
    }
    const FakeWindow* w = Find(window);
    return w != nullptr ? w->title : QString();
}

WindowId FakeWindowSystem::FindByExactTitle(const QString& title) {
    for (const FakeWindow& w : windows) {
        if (w.title == title) {
            return w.id;
        }
    }
    return 0;
}

void FakeWindowSystem::MakeTopmost(WindowId window) {
    topmostRequests.push_back(window);
    for (FakeWindow& w : windows) {
        if (w.id == window) {
            w.topmost = true;
        }
    }
}

bool FakeWindowSystem::Activate(WindowId window) {
    activations.push_back(window);
    return !activationFails && Find(window) != nullptr;
}

} // namespace kanalino
