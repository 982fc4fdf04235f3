#pragma once

#include "platform/KeyState.h"

namespace kanalino {

// Whole-desktop key state by GetAsyncKeyState. The settings' virtual-key codes are the
// system's own here, so no translation is needed, and each key is read when it is asked
// for: that is one cheap call per polled key instead of a copy of all 256.
class WinKeyState final : public KeyState {
public:
    void refresh() override {}
    bool isDown(int virtualKey) const override;
};

} // namespace kanalino
