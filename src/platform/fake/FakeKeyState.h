#pragma once

#include "platform/KeyState.h"

#include <set>

namespace kanalino {

// Keys held down by the test; Refresh counts the polls.
class FakeKeyState final : public KeyState {
public:
    void Press(int virtualKey) { down_.insert(virtualKey); }
    void Release(int virtualKey) { down_.erase(virtualKey); }
    void ReleaseAll() { down_.clear(); }
    int refreshes() const { return refreshes_; }

    void Refresh() override { ++refreshes_; }
    bool IsDown(int virtualKey) const override { return down_.count(virtualKey) != 0; }

private:
    std::set<int> down_;
    int refreshes_ = 0;
};

} // namespace kanalino
