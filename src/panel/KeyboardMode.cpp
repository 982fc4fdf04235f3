#include "panel/KeyboardMode.h"

#include <QCoreApplication>

namespace kanalino {

namespace {

// When an entry lets pending window events run, relative to testing the flag and acting.
enum class Order {
    EventsTestAct,       // most entries
    TestEventsAct,       // C, P
    TestActEvents,       // T, V, Q: events run whether or not keyboard mode was active
    EventsTestActEvents, // X
    Arm,                 // the code key
    SwitchLatched,       // Scroll Lock
};

// Key commands repeat while their key is held (the repeat guard paces them); every other
// action (macros, tools, reconnecting) runs once per press.
enum class Repeat { WhileHeld, OncePerPress };

constexpr int kCodeKey = 0; // stands for the configured code key

using A = PanelAction;
using enum Order;
using enum Repeat;

} // namespace

struct KeyboardMode::Entry {
    int virtualKey;
    PanelAction action;
    Order order = EventsTestAct;
    Repeat repeat = WhileHeld;
};

namespace {

// Polled in this order, which decides what two keys down in the same poll do.
constexpr KeyboardMode::Entry kEntries[] = {
    {0x26, A::Up},
    {0x28, A::Down},
    {'A', A::RecordMacro, EventsTestAct, OncePerPress},
    {'B', A::Blue},
    {'C', A::CloneDvd, TestEventsAct, OncePerPress},
    {'D', A::DvdDecrypter, EventsTestAct, OncePerPress},
    {'G', A::Green},
    {'H', A::Home},
    {'M', A::Mute},
    {'O', A::Ok},
    {'P', A::PowerDvd, TestEventsAct, OncePerPress},
    {'Q', A::RestartLogin, TestActEvents, OncePerPress},
    {'R', A::Red},
    {'S', A::ScartMacro, EventsTestAct, OncePerPress},
    {'T', A::TmpgEnc, TestActEvents, OncePerPress},
    {'U', A::MpegBrowser, EventsTestAct, OncePerPress},
    {'V', A::Setup, TestActEvents},
    {'W', A::Power},
    {'X', A::Help, EventsTestActEvents},
    {'Y', A::Yellow},
    {'1', A::Digit1},
    {'0', A::Digit0},
    {'2', A::Digit2},
    {'3', A::Digit3},
    {'4', A::Digit4},
    {'5', A::Digit5},
    {'6', A::Digit6},
    {'7', A::Digit7},
    {'8', A::Digit8},
    {'9', A::Digit9},
    {kCodeKey, A::Nothing, Arm},
    {0x27, A::Right},
    {0x25, A::Left},
    {0x24, A::VolumeUp},   // Home
    {0x23, A::VolumeDown}, // End
    {0x91, A::Nothing, SwitchLatched},
};

} // namespace

KeyboardMode::KeyboardMode(KeyState* keyState, const PanelActions& actions, SwitchHooks hooks,
                           QObject* parent)
    : QObject(parent), keyState_(keyState), actions_(actions), hooks_(std::move(hooks)) {
    static_assert(std::size(kEntries) <= std::tuple_size_v<decltype(wasDown_)>);
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &KeyboardMode::poll);
}

std::vector<KeyboardMode::Binding> KeyboardMode::bindings() {
    std::vector<Binding> bindings;
    for (const Entry& entry : kEntries) {
        if (entry.action != PanelAction::Nothing)
            bindings.push_back({entry.virtualKey, entry.action});
    }
    return bindings;
}

void KeyboardMode::start() {
    if (keyState_)
        timer_.start();
}

void KeyboardMode::keyCommandSent() {
    if (!state_.latched)
        state_.active = false;
}

void KeyboardMode::poll() {
    if (!keyState_)
        return;
    keyState_->refresh();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& entry = kEntries[i];
        const int vk = entry.virtualKey == kCodeKey ? codeKey_ : entry.virtualKey;
        const bool down = keyState_->isDown(vk);
        const bool heldSinceLastPoll = wasDown_[i];
        wasDown_[i] = down;
        if (down && !(entry.repeat == OncePerPress && heldSinceLastPoll))
            perform(entry);
    }
}

void KeyboardMode::perform(const Entry& entry) {
    auto act = [&] { actions_.perform(entry.action); };
    switch (entry.order) {
    case EventsTestAct:
        runEvents();
        if (state_.active)
            act();
        return;
    case TestEventsAct:
        if (!state_.active)
            return;
        runEvents();
        act();
        return;
    case TestActEvents:
        if (state_.active)
            act();
        runEvents();
        return;
    case EventsTestActEvents:
        runEvents();
        if (state_.active)
            act();
        runEvents();
        return;
    case Arm:
        runEvents();
        state_.active = true;
        return;
    case SwitchLatched:
        runEvents();
        switchLatchedMode();
        return;
    }
}

void KeyboardMode::switchLatchedMode() {
    if (!hooks_.switchMarked || !hooks_.switchMarked()) {
        // The state changes before the announcement, which lets events run while it blocks.
        state_.latched = !state_.latched;
        state_.active = state_.latched;
        if (hooks_.announce)
            hooks_.announce(state_.latched ? QStringLiteral("Keyboard Mode = DBOX")
                                           : QStringLiteral("Keyboard Mode = normal"));
    }
    if (hooks_.markSwitch)
        hooks_.markSwitch();
}

void KeyboardMode::runEvents() {
    if (letEventsRun)
        letEventsRun();
    else
        QCoreApplication::processEvents();
}

} // namespace kanalino
