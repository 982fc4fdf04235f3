#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "platform/x11/X11WindowSystem.h"

#include "platform/x11/X11Support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kanalino {

using x11::DisplayPtr;
using x11::ErrorTrap;
using x11::Property;

namespace {

// _NET_ACTIVE_WINDOW source indication: a pager acts on a direct user request, which is what
// a key press on the remote is, so the window manager does not treat it as focus stealing.
constexpr long kSourcePager = 2;
// The action field of a _NET_WM_STATE message: 1 adds the state, 0 would remove it and 2 toggle
// it.
constexpr long kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;
// Frames of a reparenting window manager lie between the root and the client window.
constexpr int kFrameDepth = 2;

} // namespace

struct X11WindowSystem::Impl {
    DisplayPtr display;
    Window root = 0;
    Atom supportingWmCheck = 0;
    Atom clientListStacking = 0;
    Atom clientList = 0;
    Atom netWmName = 0;
    Atom utf8String = 0;
    Atom netWmState = 0;
    Atom netWmStateAbove = 0;
    Atom netActiveWindow = 0;
    Atom wmState = 0;

    // False creates an atom that does not exist yet, so later requests get a valid one. Atoms hold
    // as long as the server runs, so one lookup per connection is enough.
    explicit Impl(DisplayPtr d) : display(std::move(d)) {
        Display* dpy = display.get();
        root = DefaultRootWindow(dpy);
        supportingWmCheck = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        clientListStacking = XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False);
        clientList = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
        netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
        utf8String = XInternAtom(dpy, "UTF8_STRING", False);
        netWmState = XInternAtom(dpy, "_NET_WM_STATE", False);
        netWmStateAbove = XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False);
        netActiveWindow = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
        wmState = XInternAtom(dpy, "WM_STATE", False);
    }

    Display* dpy() const { return display.get(); }

    // The check window must name itself, or the hint is left over from a window manager
    // that has gone.
    bool windowManagerRunning() {
        Property check(dpy(), root, supportingWmCheck, XA_WINDOW);
        if (!check.ok() || check.format() != 32 || check.count() < 1) {
            return false;
        }
        const Window wm = check.longAt(0);
        // If the check window has gone, this read fails with an error that the caller's trap
        // absorbs, and the answer is false.
        Property self(dpy(), wm, supportingWmCheck, XA_WINDOW);
        return self.ok() && self.format() == 32 && self.count() >= 1 && self.longAt(0) == wm;
    }

    // Appends to windows in reverse list order, and leaves it alone when it returns false.
    bool readClientList(Atom list, std::vector<WindowId>& windows) {
        Property clients(dpy(), root, list, XA_WINDOW, 1 << 20);
        if (!clients.ok() || clients.format() != 32) {
            return false;
        }
        // Listed bottom to top.
        for (unsigned long i = clients.count(); i > 0; --i) {
            windows.push_back(clients.longAt(i - 1));
        }
        return true;
    }

    // The client window inside a frame: the one carrying WM_STATE.
    Window clientOf(Window window, int depth) {
        Property state(dpy(), window, wmState);
        if (state.ok()) {
            return window;
        }
        // With a depth of 2 the window, its children and its grandchildren are examined, and
        // nothing deeper.
        if (depth == 0) {
            return 0;
        }
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(dpy(), window, &rootReturn, &parent, &children, &count) == 0) {
            return 0;
        }
        Window client = 0;
        for (unsigned int i = count; i > 0 && client == 0; --i) {
            client = clientOf(children[i - 1], depth - 1);
        }
        if (children != nullptr) {
            XFree(children);
        }
        return client;
    }

    bool readRootChildren(std::vector<WindowId>& windows) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(dpy(), root, &rootReturn, &parent, &children, &count) == 0) {
            return false;
        }
        // Stacked bottom to top.
        for (unsigned int i = count; i > 0; --i) {
            const Window client = clientOf(children[i - 1], kFrameDepth);
            // A window without a client inside, such as a menu that the window manager does not
            // handle, is listed under its own id.
            windows.push_back(client != 0 ? client : children[i - 1]);
        }
        if (children != nullptr) {
            XFree(children);
        }
        return true;
    }

    // Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME, whose type says how to decode it;
    // empty when neither gives text.
    QString readTitle(Window window) {
        {
            Property name(dpy(), window, netWmName, utf8String);
            if (name.ok() && name.format() == 8 && name.count() > 0) {
                return QString::fromUtf8(reinterpret_cast<const char*>(name.data()),
                                         static_cast<qsizetype>(name.count()));
            }
        }
        Property name(dpy(), window, XA_WM_NAME);
        if (!name.ok() || name.format() != 8 || name.count() == 0) {
            return {};
        }
        const auto* text = reinterpret_cast<const char*>(name.data());
        const auto length = static_cast<qsizetype>(name.count());
        if (name.type() == XA_STRING) {
            return QString::fromLatin1(text, length);
        }
        if (name.type() == utf8String) {
            return QString::fromUtf8(text, length);
        }
        // Another type, such as COMPOUND_TEXT, is left to Xlib to convert, and the first string of
        // the result is the title.
        XTextProperty property{const_cast<unsigned char*>(name.data()), name.type(), name.format(),
                               name.count()};
        char** list = nullptr;
        int count = 0;
        QString title;
        // A positive result counts characters that could not be converted, which still leaves a
        // usable title; only negative ones are failures.
        if (Xutf8TextPropertyToTextList(dpy(), &property, &list, &count) >= Success && count > 0 &&
            list != nullptr) {
            title = QString::fromUtf8(list[0]);
        }
        if (list != nullptr) {
            XFreeStringList(list);
        }
        return title;
    }

    // Goes to the root window with the masks that a window manager selects there; window only
    // names the window meant. The fifth data field stays zero. XSendEvent merely queues the
    // message in Xlib, and the XSync in the caller's trap makes sure that it is sent.
    void sendRootMessage(Window window, Atom type, long l0, long l1, long l2, long l3) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        XSendEvent(dpy(), root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    bool exists(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(dpy(), window, &attributes) != 0;
    }
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::open() {
    DisplayPtr display = x11::openOwnDisplay();
    if (!display) {
        return nullptr;
    }
    return std::unique_ptr<X11WindowSystem>(
        new X11WindowSystem(std::make_unique<Impl>(std::move(display))));
}

X11WindowSystem::X11WindowSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11WindowSystem::~X11WindowSystem() = default;

bool X11WindowSystem::hasWindowManager() {
    ErrorTrap trap(impl_->dpy());
    return impl_->windowManagerRunning();
}

bool X11WindowSystem::listTopLevelWindows(std::vector<WindowId>& windows,
                                          QString* errorDescription) {
    windows.clear();
    ErrorTrap trap(impl_->dpy());
    if (impl_->windowManagerRunning() &&
        (impl_->readClientList(impl_->clientListStacking, windows) ||
         impl_->readClientList(impl_->clientList, windows))) {
        return true;
    }
    windows.clear();
    if (impl_->readRootChildren(windows)) {
        return true;
    }
    if (errorDescription != nullptr) {
        *errorDescription = QCoreApplication::translate(
            "X11WindowSystem", "The windows of the X display cannot be read");
    }
    return false;
}

QString X11WindowSystem::title(WindowId window) {
    if (window == 0) {
        return {};
    }
    ErrorTrap trap(impl_->dpy());
    QString title = impl_->readTitle(window);
    // failed() waits for the server, so a window that vanished during the read gives an empty
    // title.
    return trap.failed() ? QString() : title;
}

WindowId X11WindowSystem::findByExactTitle(const QString& wanted) {
    std::vector<WindowId> windows;
    if (!listTopLevelWindows(windows, nullptr)) {
        return 0;
    }
    // The first match wins, which is the uppermost of several windows with the same title when the
    // list is in stacking order.
    for (const WindowId window : windows) {
        if (title(window) == wanted) {
            return window;
        }
    }
    return 0;
}

void X11WindowSystem::makeTopmost(WindowId window) {
    if (window == 0) {
        return;
    }
    ErrorTrap trap(impl_->dpy());
    if (impl_->windowManagerRunning()) {
        impl_->sendRootMessage(window, impl_->netWmState, kNetWmStateAdd,
                               static_cast<long>(impl_->netWmStateAbove), 0, kSourceApplication);
    } else {
        // Raises the window once; without a window manager nothing keeps it above the others
        // later.
        XRaiseWindow(impl_->dpy(), window);
    }
}

// True means that the window existed and no X error came back, not that it has the focus: a window
// manager may still decline.
bool X11WindowSystem::activate(WindowId window) {
    if (window == 0) {
        return false;
    }
    ErrorTrap trap(impl_->dpy());
    if (!impl_->exists(window)) {
        return false;
    }
    if (impl_->windowManagerRunning()) {
        impl_->sendRootMessage(window, impl_->netActiveWindow, kSourcePager, CurrentTime, 0, 0);
    } else {
        XRaiseWindow(impl_->dpy(), window);
        // A window that is not viewable makes this fail with BadMatch, which the trap turns into a
        // false result.
        XSetInputFocus(impl_->dpy(), window, RevertToParent, CurrentTime);
    }
    return !trap.failed();
}

} // namespace kanalino
