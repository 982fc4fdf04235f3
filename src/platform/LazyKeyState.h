#pragma once

#include "platform/KeyState.h"

#include <functional>
#include <memory>

namespace kanalino {

// A key state made at its first use: the X11 one opens a display connection of its own and
// asks for the keyboard's map and XInput 2, which the first frame does not need; keyboard
// mode asks once it starts. Presses the real one reports are reported as this one's.
class LazyKeyState final : public KeyState {
public:
    using Factory = std::function<std::unique_ptr<KeyState>()>;
    explicit LazyKeyState(Factory make) : make_(std::move(make)) {}

    void refresh() override { real().refresh(); }
    bool isDown(int virtualKey) const override { return real().isDown(virtualKey); }
    QString unavailableReason() const override { return real().unavailableReason(); }
    bool reportsPresses() const override { return real().reportsPresses(); }
    QString pollingReason() const override { return real().pollingReason(); }

private:
    KeyState& real() const {
        if (!real_) {
            real_ = make_();
            real_->setPressHandler([this] { reportPress(); });
        }
        return *real_;
    }

    Factory make_;
    mutable std::unique_ptr<KeyState> real_;
};

} // namespace kanalino
