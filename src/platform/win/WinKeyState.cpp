#include "platform/win/WinKeyState.h"

#include "platform/win/WinSupport.h"

namespace kanalino {

bool WinKeyState::isDown(int virtualKey) const {
    if (virtualKey <= 0 || virtualKey > 0xFF) {
        return false;
    }
    // Bit 15: down now. Bit 0 (pressed since the last call) is shared with every other
    // program that asks, so it means nothing to us.
    return (static_cast<unsigned short>(GetAsyncKeyState(virtualKey)) & 0x8000u) != 0;
}

} // namespace kanalino
