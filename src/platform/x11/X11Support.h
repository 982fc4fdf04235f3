#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace kanalino::x11 {

struct DisplayCloser {
    void operator()(Display* display) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection of our own to the X server that Qt uses, or null when Qt does not run on X11.
// Our own connection keeps Xlib in charge of its event queue, so errors and mapping changes
// reach us rather than Qt.
DisplayPtr openOwnDisplay();

// While alive, X errors are counted instead of ending the program (Xlib's default handler
// exits, and any window may vanish between two requests).
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far; true when an error came back.
    bool failed();

private:
    Display* display_;
    XErrorHandler previous_;
    int errorsBefore_;
};

// The data of one XGetWindowProperty, freed with XFree.
class Property {
public:
    Property(Display* display, Window window, Atom property, Atom type = AnyPropertyType,
             long maxLength = 1 << 16);
    ~Property();
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    bool ok() const { return data_ != nullptr; }
    Atom type() const { return type_; }
    int format() const { return format_; }
    unsigned long count() const { return count_; }
    const unsigned char* data() const { return data_; }
    // Element i of a 32-bit property (Xlib hands those over as longs).
    unsigned long longAt(unsigned long i) const {
        return reinterpret_cast<const unsigned long*>(data_)[i];
    }

private:
    unsigned char* data_ = nullptr;
    Atom type_ = None;
    int format_ = 0;
    unsigned long count_ = 0;
};

} // namespace kanalino::x11
