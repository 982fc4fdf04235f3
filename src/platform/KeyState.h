#pragma once

#include <QString>

namespace kanalino {

// The state of the whole keyboard, whichever program has the focus. Keys are named by
// Windows virtual-key codes (0x41 'A', 0x1B Escape, 0x91 Scroll Lock, ...), the codes the
// settings file stores.
class KeyState {
public:
    virtual ~KeyState() = default;
    // Reads the state of every key at once; IsDown answers from that snapshot. Where single
    // keys are read cheaply (Windows) it does nothing and IsDown reads the key itself.
    virtual void refresh() = 0;
    // True when the key was down at the last Refresh, or when asked. Unknown codes count as up.
    virtual bool isDown(int virtualKey) const = 0;
    // Empty when keys typed into any program can be read; otherwise why they cannot, in a few
    // plain words (every key then stays up).
    virtual QString unavailableReason() const { return {}; }
};

} // namespace kanalino
