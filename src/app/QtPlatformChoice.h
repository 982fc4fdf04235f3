#pragma once

#include <QByteArray>
#include <vector>

namespace kanalino {

// The command line the application object is made with: the program's own arguments, plus a
// choice of Qt's window-system platform where the user made none.
//
// Kanalino prefers X11 where an X server is there (a plain X11 desktop, or XWayland in a
// Wayland session): the DVD tools are Wine programs, which are X11 windows that only an X11
// client can find and bring forward; keyboard mode reads the X server's keyboard; the window
// opens at its place. Natively on Wayland those three are unavailable, so a Wayland start is
// taken only when asked for (QT_QPA_PLATFORM=wayland) or when no X server is there.
class QtPlatformChoice {
public:
    QtPlatformChoice(int argc, char** argv);

    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

private:
    std::vector<QByteArray> arguments_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};

} // namespace kanalino
