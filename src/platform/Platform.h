#pragma once

#include "platform/KeyState.h"
#include "platform/ProgramStarter.h"
#include "platform/WindowSystem.h"

#include <memory>

namespace kanalino {

// The real platform services. Without an X11 display, or when Qt itself does not run on X11
// (natively on Wayland), the window system and key state are inert stand-ins: no windows,
// every key up, and the key state says why. Never returns nullptr.
std::unique_ptr<WindowSystem> createWindowSystem();
std::unique_ptr<ProgramStarter> createProgramStarter();
std::unique_ptr<KeyState> createKeyState();

} // namespace kanalino
