#include "platform/x11/X11KeyState.h"

// Qt before Xlib, whose macros (None, Bool, Status) clash with Qt's names.
#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/VirtualKeys.h"
#include "platform/x11/X11Support.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <algorithm>
#include <unordered_map>

namespace kanalino {

namespace {

// A virtual-key code and the keysyms whose keys Windows reports under it.
struct VirtualKey {
    int code;
    KeySym keysyms[3];
};

// Runs of consecutive codes with consecutive keysyms.
struct VirtualKeyRun {
    int firstCode;
    int lastCode;
    KeySym firstKeysym;
    KeySym firstAlternative; // NoSymbol when none
};

// A code's keysym is the first one plus the code's distance from firstCode: 0x74 is 4 past 0x70,
// so it takes XK_F1 + 4, which is XK_F5.
constexpr VirtualKeyRun kVirtualKeyRuns[] = {
    {0x30, 0x39, XK_0, NoSymbol},    // digits of the main block
    {0x41, 0x5A, XK_a, XK_A},        // letters, either case
    {0x60, 0x69, XK_KP_0, NoSymbol}, // numpad digits
    {0x70, 0x87, XK_F1, NoSymbol},   // F1-F24
};

constexpr VirtualKey kVirtualKeys[] = {
    {0x08, {XK_BackSpace}},
    {0x09, {XK_Tab, XK_ISO_Left_Tab}},
    {0x0C, {XK_Clear, XK_KP_Begin}},
    {0x0D, {XK_Return, XK_KP_Enter}},
    {0x10, {XK_Shift_L, XK_Shift_R}},
    {0x11, {XK_Control_L, XK_Control_R}},
    {0x12, {XK_Alt_L, XK_Alt_R, XK_ISO_Level3_Shift}},
    {0x13, {XK_Pause}},
    {0x14, {XK_Caps_Lock}},
    {vk::Escape, {XK_Escape}},
    {0x20, {XK_space}},
    {0x21, {XK_Prior}},
    {0x22, {XK_Next}},
    {vk::End, {XK_End}},
    {vk::Home, {XK_Home}},
    {vk::Left, {XK_Left}},
    {vk::Up, {XK_Up}},
    {vk::Right, {XK_Right}},
    {vk::Down, {XK_Down}},
    {0x2C, {XK_Print}},
    {0x2D, {XK_Insert}},
    {0x2E, {XK_Delete}},
    {0x2F, {XK_Help}},
    {0x5B, {XK_Super_L}},
    {0x5C, {XK_Super_R}},
    {0x5D, {XK_Menu}},
    {0x6A, {XK_KP_Multiply}},
    {0x6B, {XK_KP_Add}},
    {0x6C, {XK_KP_Separator}},
    {0x6D, {XK_KP_Subtract}},
    {0x6E, {XK_KP_Decimal}},
    {0x6F, {XK_KP_Divide}},
    {0x90, {XK_Num_Lock}},
    {vk::ScrollLock, {XK_Scroll_Lock}},
    {0xA0, {XK_Shift_L}},
    {0xA1, {XK_Shift_R}},
    {0xA2, {XK_Control_L}},
    {0xA3, {XK_Control_R}},
    {0xA4, {XK_Alt_L}},
    {0xA5, {XK_Alt_R, XK_ISO_Level3_Shift}},
    {0xBA, {XK_semicolon}},
    {0xBB, {XK_equal}},
    {0xBC, {XK_comma}},
    {0xBD, {XK_minus}},
    {0xBE, {XK_period}},
    {0xBF, {XK_slash}},
    {0xC0, {XK_grave}},
    {0xDB, {XK_bracketleft}},
    {0xDC, {XK_backslash}},
    {0xDD, {XK_bracketright}},
    {0xDE, {XK_apostrophe}},
};

// keysym -> the virtual-key codes it stands for.
std::unordered_multimap<KeySym, int> buildKeysymTable() {
    // A multimap, since a map would keep just one of the codes that share a keysym.
    std::unordered_multimap<KeySym, int> table;
    for (const VirtualKeyRun& run : kVirtualKeyRuns) {
        for (int code = run.firstCode; code <= run.lastCode; ++code) {
            const auto offset = static_cast<KeySym>(code - run.firstCode);
            table.emplace(run.firstKeysym + offset, code);
            if (run.firstAlternative != NoSymbol) {
                table.emplace(run.firstAlternative + offset, code);
            }
        }
    }
    for (const VirtualKey& key : kVirtualKeys) {
        for (const KeySym keysym : key.keysyms) {
            if (keysym != NoSymbol) {
                table.emplace(keysym, key.code);
            }
        }
    }
    return table;
}

} // namespace

struct X11KeyState::Impl {
    x11::DisplayPtr display;
    int xkbEventBase = -1;
    int xinputOpcode = -1; // -1: no raw key events
    std::unique_ptr<QSocketNotifier> notifier;
    std::unordered_multimap<KeySym, int> keysyms = buildKeysymTable();
};

namespace {

// Raw key events reach the root window whoever has the focus or a grab from XInput 2.1 on.
int selectRawKeyPresses(Display* dpy) {
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    if (!XQueryExtension(dpy, "XInputExtension", &opcode, &eventBase, &errorBase))
        return -1;
    int major = 2;
    int minor = 1;
    if (XIQueryVersion(dpy, &major, &minor) != Success || major * 100 + minor < 201)
        return -1;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
    if (XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1) != Success)
        return -1;
    return opcode;
}

} // namespace

std::unique_ptr<X11KeyState> X11KeyState::open() {
    x11::DisplayPtr display = x11::openOwnDisplay();
    if (!display) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = std::move(display);
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(impl->display.get(), &opcode, &impl->xkbEventBase, &errorBase, &major,
                          &minor)) {
        const unsigned int events = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(impl->display.get(), XkbUseCoreKbd, events, events);
    } else {
        impl->xkbEventBase = -1;
    }
    impl->xinputOpcode = selectRawKeyPresses(impl->display.get());
    std::unique_ptr<X11KeyState> state(new X11KeyState(std::move(impl)));
    state->rebuildMapping();
    XSync(state->impl_->display.get(), False);
    if (state->impl_->xinputOpcode >= 0 && QCoreApplication::instance() != nullptr) {
        auto& notifier = state->impl_->notifier;
        notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(state->impl_->display.get()),
                                                     QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated,
                         [keys = state.get()] { keys->handleEvents(true, true); });
    }
    return state;
}

X11KeyState::X11KeyState(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11KeyState::~X11KeyState() = default;

void X11KeyState::rebuildMapping() {
    Display* dpy = impl_->display.get();
    for (auto& codes : keycodes_) {
        codes.clear();
    }
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(dpy, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(minKeycode),
                                      maxKeycode - minKeycode + 1, &perKeycode);
    if (map != nullptr) {
        for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
            // The map is one flat array with perKeycode keysyms for each keycode: with a minimum
            // of 8 and 7 per keycode, the row of keycode 10 starts at index 14.
            const KeySym* row = map + static_cast<long>(keycode - minKeycode) * perKeycode;
            // Every column counts, so a key is also found by a keysym it gives only with a
            // modifier or in another layout group.
            for (int column = 0; column < perKeycode; ++column) {
                if (row[column] == NoSymbol) {
                    continue;
                }
                const auto [first, last] = impl_->keysyms.equal_range(row[column]);
                for (auto it = first; it != last; ++it) {
                    auto& codes = keycodes_[static_cast<std::size_t>(it->second)];
                    const auto code = static_cast<unsigned char>(keycode);
                    // One key can reach the same code through several columns, as XK_a and XK_A
                    // both lead to 0x41; its keycode is stored once.
                    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
                        codes.push_back(code);
                    }
                }
            }
        }
        XFree(map);
    }
    ++mappingBuilds_;
}

void X11KeyState::refresh() {
    // The reply is read together with any events sent before it, so the events need no read
    // of their own: one round trip per poll, and a mapping change is seen at the next poll.
    XQueryKeymap(impl_->display.get(), keys_.data());
    handleEvents(false, false);
    for (std::size_t i = 0; i < keys_.size(); ++i)
        keys_[i] = static_cast<char>(keys_[i] | pressed_[i]);
    pressed_.fill(0);
}

void X11KeyState::handleEvents(bool readFirst, bool report) {
    Display* dpy = impl_->display.get();
    bool pressed = false;
    bool mappingChanged = false;
    // Rebuilding the mapping is a round trip, which may queue more events: handled too.
    for (int mode = readFirst ? QueuedAfterReading : QueuedAlready; XEventsQueued(dpy, mode) > 0;
         mode = QueuedAlready) {
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == GenericEvent && event.xcookie.extension == impl_->xinputOpcode) {
            if (XGetEventData(dpy, &event.xcookie)) {
                const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                if (event.xcookie.evtype == XI_RawKeyPress && raw->detail > 0 &&
                    raw->detail < 256) {
                    pressed_[std::size_t(raw->detail >> 3)] |= char(1 << (raw->detail & 7));
                    pressed = true;
                }
                XFreeEventData(dpy, &event.xcookie);
            }
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            mappingChanged = mappingChanged || event.xmapping.request != MappingPointer;
        } else if (impl_->xkbEventBase >= 0 && event.type == impl_->xkbEventBase) {
            mappingChanged = true;
        }
        if (mappingChanged && XEventsQueued(dpy, QueuedAlready) == 0) {
            rebuildMapping(); // the snapshot holds keycodes, which stay valid
            mappingChanged = false;
        }
    }
    if (pressed && report)
        reportPress();
}

bool X11KeyState::reportsPresses() const {
    return impl_->notifier != nullptr;
}

QString X11KeyState::pollingReason() const {
    if (impl_->notifier)
        return {};
    return impl_->xinputOpcode < 0
               ? QCoreApplication::translate("X11KeyState", "the X server has no XInput 2.1")
               : QCoreApplication::translate("X11KeyState", "no event loop to report key presses");
}

bool X11KeyState::isDown(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= static_cast<int>(keycodes_.size())) {
        return false;
    }
    for (const unsigned char keycode : keycodes_[static_cast<std::size_t>(virtualKey)]) {
        // The snapshot has one bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
        if ((keys_[keycode >> 3] & (1 << (keycode & 7))) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace kanalino
