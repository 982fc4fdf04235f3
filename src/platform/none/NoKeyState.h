#pragma once

#include "platform/KeyState.h"

#include <utility>

namespace kanalino {

// The key state where keys typed into other programs cannot be read (natively on Wayland, no
// X11 display): every key stays up, so keyboard mode never sees one, and the reason is given.
class NoKeyState final : public KeyState {
public:
    explicit NoKeyState(QString reason) : reason_(std::move(reason)) {}
    void refresh() override {}
    bool isDown(int) const override { return false; }
    QString unavailableReason() const override { return reason_; }

private:
    QString reason_;
};

} // namespace kanalino
