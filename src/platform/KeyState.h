#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace kanalino {

// The state of the whole keyboard, whichever program has the focus. Keys are named by
// Windows virtual-key codes (0x41 'A', 0x1B Escape, 0x91 Scroll Lock, ...), the codes the
// settings file stores.
class KeyState {
public:
    virtual ~KeyState() = default;
    // Reads the state of every key at once; IsDown answers from that snapshot. Where single
    // keys are read cheaply (Windows) it reads only what was pressed since the last refresh,
    // and IsDown reads the key itself.
    virtual void refresh() = 0;
    // True when the key was down at the last Refresh, or when asked. Where presses are
    // reported, also when it went down since the refresh before and is up again: a press
    // between two refreshes counts once. Unknown codes count as up.
    virtual bool isDown(int virtualKey) const = 0;
    // Empty when keys typed into any program can be read; otherwise why they cannot, in a few
    // plain words (every key then stays up).
    virtual QString unavailableReason() const { return {}; }

    // Whether a key going down anywhere is reported as it happens (the press handler is
    // called), so that nothing needs to look at the keys while none is down. Otherwise the
    // keys must be polled all the time, and pollingReason() says why in a few plain words.
    virtual bool reportsPresses() const { return false; }
    virtual QString pollingReason() const { return {}; }

    // Called on the GUI thread from its event loop, after one or more keys went down.
    void setPressHandler(std::function<void()> handler) { pressHandler_ = std::move(handler); }

protected:
    void reportPress() const {
        if (pressHandler_)
            pressHandler_();
    }

private:
    std::function<void()> pressHandler_;
};

} // namespace kanalino
