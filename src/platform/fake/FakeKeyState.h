#pragma once

#include "platform/KeyState.h"

#include <set>
#include <vector>

namespace kanalino {

// Keys held down by the test; Refresh counts the polls. Polled by default (silently: no reason
// is given); with reportPresses(true) a press is reported at once, as the real key
// states report them, and a key pressed and released before the next refresh still counts
// once.
class FakeKeyState final : public KeyState {
public:
    void press(int virtualKey) { pressTogether({virtualKey}); }
    // Keys that go down at the same moment, reported at once.
    void pressTogether(const std::vector<int>& virtualKeys) {
        for (const int vk : virtualKeys) {
            down_.insert(vk);
            if (reportsPresses_)
                pressedSinceRefresh_.insert(vk);
        }
        if (reportsPresses_ && !virtualKeys.empty())
            reportPress();
    }
    void release(int virtualKey) { down_.erase(virtualKey); }
    void releaseAll() { down_.clear(); }
    int refreshes() const { return refreshes_; }
    void reportPresses(bool on) { reportsPresses_ = on; }

    void refresh() override {
        ++refreshes_;
        pressedAtRefresh_ = std::move(pressedSinceRefresh_);
        pressedSinceRefresh_.clear();
    }
    bool isDown(int virtualKey) const override {
        return down_.count(virtualKey) != 0 || pressedAtRefresh_.count(virtualKey) != 0;
    }
    bool reportsPresses() const override { return reportsPresses_; }

private:
    std::set<int> down_;
    std::set<int> pressedSinceRefresh_;
    std::set<int> pressedAtRefresh_;
    bool reportsPresses_ = false;
    int refreshes_ = 0;
};

} // namespace kanalino
