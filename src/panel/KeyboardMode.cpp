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
    {0x26, A::up},
    {0x28, A::down},
    {'A', A::recordMacro, EventsTestAct, OncePerPress},
    {'B', A::blue},
    {'C', A::cloneDvd, TestEventsAct, OncePerPress},
    {'D', A::dvdDecrypter, EventsTestAct, OncePerPress},
    {'G', A::green},
    {'H', A::home},
    {'M', A::mute},
    {'O', A::ok},
    {'P', A::powerDvd, TestEventsAct, OncePerPress},
    {'Q', A::restartLogin, TestActEvents, OncePerPress},
    {'R', A::red},
    {'S', A::scartMacro, EventsTestAct, OncePerPress},
    {'T', A::tmpgEnc, TestActEvents, OncePerPress},
    {'U', A::mpegBrowser, EventsTestAct, OncePerPress},
    {'V', A::setup, TestActEvents},
    {'W', A::power},
    {'X', A::help, EventsTestActEvents},
    {'Y', A::yellow},
    {'1', A::digit1},
    {'0', A::digit0},
    {'2', A::digit2},
    {'3', A::digit3},
    {'4', A::digit4},
    {'5', A::digit5},
    {'6', A::digit6},
    {'7', A::digit7},
    {'8', A::digit8},
    {'9', A::digit9},
    {kCodeKey, A::nothing, Arm},
    {0x27, A::right},
    {0x25, A::left},
    {0x24, A::volumeUp},   // Home
    {0x23, A::volumeDown}, // End
    {0x91, A::nothing, SwitchLatched},
};

} // namespace

KeyboardMode::KeyboardMode(KeyState* keyState, const PanelActions& actions, SwitchHooks hooks,
                           QObject* parent)
    : QObject(parent), keyState_(keyState), actions_(actions), hooks_(std::move(hooks)) {
    static_assert(std::size(kEntries) <= std::tuple_size_v<decltype(wasDown_)>);
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &KeyboardMode::poll);
}

std::vector<KeyboardMode::Binding> KeyboardMode::Bindings() {
    std::vector<Binding> bindings;
    for (const Entry& entry : kEntries) {
        if (entry.action != PanelAction::nothing)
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
    keyState_->Refresh();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& entry = kEntries[i];
        const int vk = entry.virtualKey == kCodeKey ? codeKey_ : entry.virtualKey;
        const bool down = keyState_->IsDown(vk);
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
