#pragma once

#include "platform/KeyState.h"

#include <array>
#include <memory>
#include <vector>

namespace kanalino {

// Whole-desktop key state: one XQueryKeymap per Refresh. Windows virtual-key codes are
// translated through a fixed keysym table to the keycodes of the current keyboard mapping;
// that translation is rebuilt whenever the server reports a mapping or layout change
// (core MappingNotify or XKB map/new-keyboard events on our own connection, read in Refresh).
class X11KeyState final : public KeyState {
public:
    // Null when Qt does not run on X11 or the display cannot be opened.
    static std::unique_ptr<X11KeyState> open();
    ~X11KeyState() override;

    void refresh() override;
    bool isDown(int virtualKey) const override;

    // How often the keycode translation has been built (start-up counts once).
    int mappingBuilds() const { return mappingBuilds_; }

private:
    struct Impl;
    explicit X11KeyState(std::unique_ptr<Impl> impl);
    void rebuildMapping();

    std::unique_ptr<Impl> impl_;
    std::array<char, 32> keys_{};
    // Keycodes per virtual-key code (0-255).
    std::array<std::vector<unsigned char>, 256> keycodes_{};
    int mappingBuilds_ = 0;
};

} // namespace kanalino
