#pragma once

#include "platform/KeyState.h"

#include <set>

namespace kanalino {

// Keys held down by the test; Refresh counts the polls.
class FakeKeyState final : public KeyState {
public:
    void press(int virtualKey) { down_.insert(virtualKey); }
    void release(int virtualKey) { down_.erase(virtualKey); }
    void releaseAll() { down_.clear(); }
    int refreshes() const { return refreshes_; }

    void refresh() override { ++refreshes_; }
    bool isDown(int virtualKey) const override { return down_.count(virtualKey) != 0; }

private:
    std::set<int> down_;
    int refreshes_ = 0;
};

} // namespace kanalino
