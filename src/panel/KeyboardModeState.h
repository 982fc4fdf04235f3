#pragma once

namespace kanalino {

// Whether keys pressed anywhere drive the box: armed for one key command by the code key
// (active), or switched on for good by Scroll Lock (latched, and active with it).
struct KeyboardModeState {
    bool active = false;
    bool latched = false;
};

} // namespace kanalino
