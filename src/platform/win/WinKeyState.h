#pragma once

#include "platform/KeyState.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kanalino {

// Whole-desktop key state by GetAsyncKeyState. The settings' virtual-key codes are the
// system's own here, so no translation is needed, and each key is read when it is asked
// for: that is one cheap call per polled key instead of a copy of all 256.
// Key presses anywhere are reported by a low-level keyboard hook. It runs on a thread of its
// own that does nothing else, so the GUI thread may block (a popup send waits for its
// transfer) without the system timing the hook out, which would stall every keystroke on the
// desktop and then remove the hook for good. A press counts at the next Refresh even when the
// key is up again by then.
class WinKeyState final : public KeyState {
public:
    WinKeyState();
    ~WinKeyState() override;

    void refresh() override;
    bool isDown(int virtualKey) const override;
    bool reportsPresses() const override;
    QString pollingReason() const override;

    struct Hook;

private:
    std::unique_ptr<Hook> hook_;
    // Keys that went down between the last two refreshes, a bit each.
    std::array<std::uint32_t, 8> pressed_{};
};

} // namespace kanalino
