/*
 * Supplies the Windows services behind the factory functions; each call makes a new object that
 * the caller owns, with no fallback to inert ones.
 */
#include "platform/Platform.h"

#include "platform/win/WinKeyState.h"
#include "platform/win/WinProgramStarter.h"
#include "platform/win/WinWindowSystem.h"

namespace kanalino {

std::unique_ptr<WindowSystem> createWindowSystem() {
    return std::make_unique<WinWindowSystem>();
}

std::unique_ptr<ProgramStarter> createProgramStarter() {
    return std::make_unique<WinProgramStarter>();
}

std::unique_ptr<KeyState> createKeyState() {
    return std::make_unique<WinKeyState>();
}

} // namespace kanalino
