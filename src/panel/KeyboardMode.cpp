#include "panel/KeyboardMode.h"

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

// Key commands repeat while their key is held (the repeat guard paces them); every other
// action (macros, tools, reconnecting) runs once per press.
enum class Repeat { WhileHeld, OncePerPress };

constexpr int kCodeKey = 0; // stands for the configured code key

using enum PanelAction;
using enum ToolId;
using enum Yield;
using enum Repeat;
using enum Role;

} // namespace

struct KeyboardMode::Entry {
    int virtualKey;
    PanelAction action = Nothing;
    Yield yield = First;
    Repeat repeat = WhileHeld;
    Role role = Action;
};

namespace {

// Polled in this order, which decides what two keys down in the same poll do.
constexpr KeyboardMode::Entry kEntries[] = {
    {0x26, Up},
    {0x28, Down},
    {'A', RecordMacro, First, OncePerPress},
    {'B', Blue},
    {'C', toolAction(CloneDvd), AfterCheck, OncePerPress},
    {'D', toolAction(DvdDecrypter), First, OncePerPress},
    {'G', Green},
    {'H', Home},
    {'M', Mute},
    {'O', Ok},
    {'P', toolAction(PowerDvd), AfterCheck, OncePerPress},
    {'Q', RestartLogin, Last, OncePerPress},
    {'R', Red},
    {'S', ScartMacro, First, OncePerPress},
    {'T', toolAction(TmpgEnc), Last, OncePerPress},
    {'U', toolAction(MpegBrowser), First, OncePerPress},
    {'V', Setup, Last},
    {'W', Power},
    {'X', Help, FirstAndLast},
    {'Y', Yellow},
    {'1', Digit1},
    {'0', Digit0},
    {'2', Digit2},
    {'3', Digit3},
    {'4', Digit4},
    {'5', Digit5},
    {'6', Digit6},
    {'7', Digit7},
    {'8', Digit8},
    {'9', Digit9},
    {.virtualKey = kCodeKey, .role = Arm},
    {0x27, Right},
    {0x25, Left},
    {0x24, VolumeUp},                            // Home
    {0x23, VolumeDown},                          // End
    {.virtualKey = 0x91, .role = SwitchLatched}, // Scroll Lock
};

} // namespace

KeyboardMode::KeyboardMode(KeyState* keyState, const PanelActions& actions, QObject* parent)
    : QObject(parent), keyState_(keyState), actions_(actions) {
    static_assert(std::size(kEntries) <= std::tuple_size_v<decltype(wasDown_)>);
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &KeyboardMode::poll);
    switchGuard_.setSingleShot(true);
    connect(&switchGuard_, &QTimer::timeout, this, &KeyboardMode::endSwitchGuard);
}

std::vector<KeyboardMode::Binding> KeyboardMode::bindings() {
    std::vector<Binding> bindings;
    for (const Entry& entry : kEntries) {
        if (entry.role == Action && entry.action != Nothing)
            bindings.push_back({entry.virtualKey, entry.action});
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
        const int vk = entry.virtualKey == kCodeKey ? codeKey_ : entry.virtualKey;
        const bool down = keyState_->isDown(vk);
        const bool heldSinceLastPoll = wasDown_[i];
        wasDown_[i] = down;
        anyDown = anyDown || down;
        if (down && !(entry.repeat == OncePerPress && heldSinceLastPoll))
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
