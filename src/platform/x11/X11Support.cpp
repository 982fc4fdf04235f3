// Qt before Xlib: Xlib's macros (Bool, Status, None) break Qt headers.
#include <QGuiApplication>

#include "platform/x11/X11Support.h"

namespace kanalino::x11 {

namespace {

// Shared by all traps, as Xlib's error handler is one per process and gets no user data.
int errorCount = 0;

int countError(Display*, XErrorEvent*) {
    ++errorCount;
    return 0;
}

} // namespace

void DisplayCloser::operator()(Display* display) const {
    XCloseDisplay(display);
}

DisplayPtr openOwnDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* native =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* qtDisplay = native ? native->display() : nullptr;
    // Opens the server by the name Qt used; a null name makes Xlib read DISPLAY.
    return DisplayPtr(XOpenDisplay(qtDisplay ? DisplayString(qtDisplay) : nullptr));
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
    // Errors of earlier requests must reach the old handler before the count is taken and the
    // handler replaced.
    XSync(display_, False);
    errorsBefore_ = errorCount;
    previous_ = XSetErrorHandler(countError);
}

ErrorTrap::~ErrorTrap() {
    // Late errors must arrive while they are still counted.
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool ErrorTrap::failed() {
    XSync(display_, False);
    return errorCount != errorsBefore_;
}

// maxLength is in 32-bit units, so the default 1 << 16 reads up to 256 KiB.
Property::Property(Display* display, Window window, Atom property, Atom type, long maxLength) {
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // An empty property still yields data, so callers check count() too.
    if (XGetWindowProperty(display, window, property, 0, maxLength, False, type, &type_, &format_,
                           &count_, &remaining, &data) == Success &&
        type_ != None) {
        data_ = data;
    } else if (data != nullptr) {
        XFree(data);
    }
}

Property::~Property() {
    if (data_ != nullptr) {
        XFree(data_);
    }
}

} // namespace kanalino::x11
