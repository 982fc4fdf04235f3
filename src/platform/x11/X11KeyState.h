#pragma once

#include "platform/KeyState.h"

#include <array>
#include <memory>
#include <vector>

namespace kanalino {

// Whole-desktop key state: one XQueryKeymap per Refresh. Windows virtual-key codes are
// translated through a fixed keysym table to the keycodes of the current keyboard mapping;
// that translation is rebuilt whenever the server reports a mapping or layout change
// (core MappingNotify or XKB map/new-keyboard events on our own connection).
// Key presses anywhere arrive as XInput 2 raw events on the root window, whichever window has
// the focus; they are reported as they come (with a Qt event loop running) and each counts
// at the next Refresh even when the key is up again by then. Without XInput 2.1 the keys must
// be polled.
class X11KeyState final : public KeyState {
public:
    // Null when Qt does not run on X11 or the display cannot be opened.
    static std::unique_ptr<X11KeyState> open();
    ~X11KeyState() override;

    void refresh() override;
    bool isDown(int virtualKey) const override;
    bool reportsPresses() const override;
    QString pollingReason() const override;

    // How often the keycode translation has been built (start-up counts once).
    int mappingBuilds() const { return mappingBuilds_; }

private:
    struct Impl;
    explicit X11KeyState(std::unique_ptr<Impl> impl);
    void rebuildMapping();
    // Handles the events Xlib has queued (reading the connection first when asked): mapping
    // changes, and presses, which are reported when asked.
    void handleEvents(bool readFirst, bool report);

    std::unique_ptr<Impl> impl_;
    std::array<char, 32> keys_{};
    // Keycodes that went down since the last Refresh.
    std::array<char, 32> pressed_{};
    // Keycodes per virtual-key code (0-255).
    std::array<std::vector<unsigned char>, 256> keycodes_{};
    int mappingBuilds_ = 0;
};

} // namespace kanalino
