#pragma once

namespace kanalino {

// Program-wide keyboard-mode state, shared by the key command sender and keyboard mode.
struct KeyboardModeFlags {
    bool KeyboardModeActive = false;
    bool KeyboardModeLatched = false;
};

} // namespace kanalino
