#include "panel/KeyboardMode.h"

#include "platform/VirtualKeys.h"

#include <QCoreApplication>

namespace kanalino {

namespace {

// When an entry yields to the events waiting in the queue (clicks, network data, other timers),
// relative to checking that keyboard mode is active and acting. It matters only when those
// events change whether keyboard mode is active.
enum class Yield {
    First,        // most entries: yield, check, act
    AfterCheck,   // C, P: check, yield, act
    Last,         // T, V, Q: check, act, yield (whether or not keyboard mode was active)
    FirstAndLast, // X: yield, check, act, yield
};

// What a polled key is for: a panel action, or switching keyboard mode itself (which it does
// whether or not keyboard mode is active, after yielding first).
enum class Role {
    Action,
    Arm,           // the code key: active for one key command
    SwitchLatched, // Scroll Lock
};

using enum PanelAction;
using enum ToolId;
using enum Yield;
using enum Role;

} // namespace

// One polled key: an action, whose row names its keyboard key, or a switch of the mode.
struct KeyboardMode::Entry {
    PanelAction action = Nothing;
    Yield yield = First;
    Role role = Action;
};

namespace {

// Polled in this order, which decides what two keys down in the same poll do.
constexpr KeyboardMode::Entry kEntries[] = {
    {Up},
    {Down},
    {RecordMacro},
    {Blue},
    {toolAction(CloneDvd), AfterCheck},
    {toolAction(DvdDecrypter)},
    {Green},
    {Home},
    {ShowChannels},
    {Mute},
    {Ok},
    {toolAction(PowerDvd), AfterCheck},
    {ContactAgain, Last},
    {Red},
    {ScartMacro},
    {toolAction(TmpgEnc), Last},
    {toolAction(MpegBrowser)},
    {Setup, Last},
    {Power},
    {Help, FirstAndLast},
    {Yellow},
    {Digit1},
    {Digit0},
    {Digit2},
    {Digit3},
    {Digit4},
    {Digit5},
    {Digit6},
    {Digit7},
    {Digit8},
    {Digit9},
    {.role = Arm},
    {Right},
    {Left},
    {VolumeUp},
    {VolumeDown},
    {.role = SwitchLatched},
};

// The key an entry polls; the code key's is the configured one, 0 here.
int keyOf(const KeyboardMode::Entry& entry) {
    switch (entry.role) {
    case Arm:
        return 0;
    case SwitchLatched:
        return vk::ScrollLock;
    case Action:
        break;
    }
    return keyboardKeyOf(entry.action);
}

// Key commands act on every poll their key is held (the repeat guard paces them), and so do the
// code key and Scroll Lock (whose guard holds a held key to one switch); every other action
// (macros, tools, reconnecting) runs once per press.
bool repeatsWhileHeld(const KeyboardMode::Entry& entry) {
    return entry.role != Action || remoteKeyOf(entry.action);
}

} // namespace

KeyboardMode::KeyboardMode(KeyState* keyState, const ActionRouter& actions, QObject* parent)
    : QObject(parent), keyState_(keyState), actions_(actions) {
    static_assert(std::size(kEntries) <= std::tuple_size_v<decltype(wasDown_)>);
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        keys_[i] = keyOf(kEntries[i]);
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &KeyboardMode::poll);
    switchGuard_.setSingleShot(true);
    connect(&switchGuard_, &QTimer::timeout, this, &KeyboardMode::endSwitchGuard);
}

std::vector<KeyboardMode::Binding> KeyboardMode::bindings() {
    std::vector<Binding> bindings;
    for (const Entry& entry : kEntries) {
        if (entry.role == Action && entry.action != Nothing)
            bindings.push_back({keyOf(entry), entry.action});
    }
    return bindings;
}

void KeyboardMode::start() {
    if (!keyState_ || watching_)
        return;
    // Keys that cannot be read are not polled at all.
    if (!keyState_->unavailableReason().isEmpty()) {
        keyState_ = nullptr;
        return;
    }
    watching_ = true;
    if (!keyState_->reportsPresses()) {
        timer_.start();
        return;
    }
    keyState_->setPressHandler([this] { keyPressed(); });
    poll(); // keys held since before the start
}

KeyboardMode::~KeyboardMode() {
    if (watching_)
        keyState_->setPressHandler({});
}

void KeyboardMode::keyPressed() {
    ++presses_;
    if (timer_.isActive())
        return; // the next tick sees it
    timer_.start();
    poll();
}

void KeyboardMode::keyCommandSent() {
    if (!state_.latched)
        state_.active = false;
    // Scroll Lock may switch again at once: the key command ends the guard of the last switch.
    switchGuard_.stop();
}

void KeyboardMode::endSwitchGuard() {
    switchGuard_.stop();
}

void KeyboardMode::poll() {
    if (!keyState_)
        return;
    // A tick that comes while a poll started by a press yields waits for the next one, as a
    // tick never runs inside its own poll.
    if (polling_)
        return;
    polling_ = true;
    const unsigned pressesBefore = presses_;
    bool anyDown = false;
    keyState_->refresh();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& entry = kEntries[i];
        const bool down = keyState_->isDown(entry.role == Arm ? codeKey_ : keys_[i]);
        const bool heldSinceLastPoll = wasDown_[i];
        wasDown_[i] = down;
        anyDown = anyDown || down;
        if (down && !(heldSinceLastPoll && !repeatsWhileHeld(entry)))
            perform(entry);
    }
    polling_ = false;
    if (!watching_ || !keyState_->reportsPresses())
        return;
    // Every key up, and none pressed meanwhile: nothing to look at until the next press. The
    // poll that finds them up has run, so a key pressed again counts as a new press.
    if (anyDown || presses_ != pressesBefore) {
        if (!timer_.isActive())
            timer_.start();
    } else {
        timer_.stop();
    }
}

void KeyboardMode::perform(const Entry& entry) {
    switch (entry.role) {
    case Arm:
        yield();
        state_.active = true;
        return;
    case SwitchLatched:
        yield();
        switchLatchedMode();
        return;
    case Action:
        break;
    }
    auto act = [&] { actions_.perform(entry.action); };
    switch (entry.yield) {
    case First:
        yield();
        if (state_.active)
            act();
        return;
    case AfterCheck:
        if (!state_.active)
            return;
        yield();
        act();
        return;
    case Last:
        if (state_.active)
            act();
        yield();
        return;
    case FirstAndLast:
        yield();
        if (state_.active)
            act();
        yield();
        return;
    }
}

void KeyboardMode::setLatched(bool latched) {
    if (latched == state_.latched)
        return;
    // The state changes before the announcement, which lets events run while it blocks.
    state_.latched = latched;
    state_.active = latched;
    emit latchedChanged(latched);
    emit announcementDue(latched ? QStringLiteral("Keyboard Mode = DBOX")
                                 : QStringLiteral("Keyboard Mode = normal"));
}

void KeyboardMode::switchLatchedMode() {
    if (!switchGuard_.isActive())
        setLatched(!state_.latched);
    // Every poll that finds Scroll Lock down starts the guard anew, so a held key switches once.
    switchGuard_.start();
    emit scrollLockSeen();
}

void KeyboardMode::yield() {
    if (yieldToEvents)
        yieldToEvents();
    else
        QCoreApplication::processEvents();
}

} // namespace kanalino
