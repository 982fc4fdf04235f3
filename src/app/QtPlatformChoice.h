#pragma once

namespace kanalino {

// Chooses Qt's window-system platform where the user made no choice, for the application
// object made while it lives; the programs Kanalino starts later never see that choice.
//
// Kanalino prefers X11 where an X server is there (a plain X11 desktop, or XWayland in a
// Wayland session): the DVD tools are Wine programs, which are X11 windows that only an X11
// client can find and bring forward; keyboard mode reads the X server's keyboard; the window
// opens at its place. Natively on Wayland those three are unavailable, so a Wayland start is
// taken only when asked for (QT_QPA_PLATFORM=wayland) or when no X server is there.
class QtPlatformChoice {
public:
    QtPlatformChoice();
    // Once the application object is made: the environment is the user's again.
    void forget();

private:
    bool chosen_ = false;
};

} // namespace kanalino
