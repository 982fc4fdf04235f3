#include "panel/KeyboardMode.h"

#include <QCoreApplication>
#include <array>
#include <optional>

namespace kanalino {

namespace {

// When an entry lets pending window events run, relative to testing the flag and acting.
enum class Order {
    None,                // no action
    EventsTestAct,       // most entries
    TestEventsAct,       // C, P
    TestActEvents,       // T, V, Q: events run whether or not the flag was set
    EventsTestActEvents, // X
    CodeKey,             // arms
    ScrollLock,          // switches the latched mode
};

enum class Special { None, Restart };

// Key commands repeat while their key is held (the repeat guard paces them); every other
// action (macros, tools, reconnecting) runs once per press.
enum class Repeat { WhileHeld, OncePerPress };

struct Entry {
    int virtualKey; // 0: the configured code key
    Order order;
    std::optional<ButtonId> button;
    Special special = Special::None;
    Repeat repeat = Repeat::WhileHeld;
};

using B = ButtonId;
using enum Order;

constexpr int kCodeKeySlot = 0;

// Indices are the entry numbers; entries without an action keep a key of 0 and are not polled.
constexpr std::array<Entry, KeyboardMode::kEntries> MakeTable() {
    std::array<Entry, KeyboardMode::kEntries> t{};
    auto key = [&](int index, int vk, Order order, std::optional<ButtonId> button,
                   Special special = Special::None) {
        t[index] = Entry{vk, order, button, special};
    };
    auto action = [&](int index, int vk, Order order, std::optional<ButtonId> button,
                      Special special = Special::None) {
        t[index] = Entry{vk, order, button, special, Repeat::OncePerPress};
    };
    key(0, 0x26, EventsTestAct, B::BUT_DBOX_UP);
    key(1, 0x28, EventsTestAct, B::BUT_DBOX_Down);
    key(49, 0x27, EventsTestAct, B::BUT_DBOX_Right);
    key(50, 0x25, EventsTestAct, B::BUT_DBOX_Left);
    key(51, 0x24, EventsTestAct, B::BUT_DBOX_VolUP);
    key(52, 0x23, EventsTestAct, B::BUT_DBOX_VolDOWN);
    key(35, 0x30, EventsTestAct, B::BUT_DBOX_0);
    key(34, 0x31, EventsTestAct, B::BUT_DBOX_1);
    constexpr std::array<ButtonId, 8> twoToNine{B::BUT_DBOX_2, B::BUT_DBOX_3, B::BUT_DBOX_4,
                                                B::BUT_DBOX_5, B::BUT_DBOX_6, B::BUT_DBOX_7,
                                                B::BUT_DBOX_8, B::BUT_DBOX_9};
    for (int i = 0; i < 8; ++i)
        key(36 + i, 0x32 + i, EventsTestAct, twoToNine[i]);
    action(2, 'A', EventsTestAct, B::BUT_RECORD);
    key(3, 'B', EventsTestAct, B::BUT_DBOX_Blue);
    action(4, 'C', TestEventsAct, B::BUT_clonedvd);
    action(5, 'D', EventsTestAct, B::BUT_DVDdecrypter);
    key(8, 'G', EventsTestAct, B::BUT_DBOX_GREEN);
    key(9, 'H', EventsTestAct, B::BUT_DBOX_Home);
    key(14, 'M', EventsTestAct, B::BUT_DBOX_Mute);
    key(16, 'O', EventsTestAct, B::BUT_DBOX_Ok);
    action(17, 'P', TestEventsAct, B::BUT_Powerdvd);
    action(18, 'Q', TestActEvents, std::nullopt, Special::Restart);
    key(19, 'R', EventsTestAct, B::BUT_DBOX_RED);
    action(20, 'S', EventsTestAct, B::BUT_Scart);
    action(21, 'T', TestActEvents, B::BUT_tmpgnc);
    action(22, 'U', EventsTestAct, B::BUT_MpgBrowser);
    key(23, 'V', TestActEvents, B::BUT_DBOX_Setup);
    key(24, 'W', EventsTestAct, B::BUT_DBOX_Power);
    key(25, 'X', EventsTestActEvents, B::BUT_DBOX_Help);
    key(26, 'Y', EventsTestAct, B::BUT_DBOX_Yellow);
    key(47, kCodeKeySlot, CodeKey, std::nullopt);
    key(53, 0x91, ScrollLock, std::nullopt);
    return t;
}

constexpr auto kTable = MakeTable();

} // namespace

KeyboardMode::KeyboardMode(KeyState* keyState, KeyboardModeFlags& flags, const KeyButtons& buttons,
                           Hooks hooks, QObject* parent)
    : QObject(parent), keyState_(keyState), flags_(flags), buttons_(buttons),
      hooks_(std::move(hooks)) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &KeyboardMode::Timer2_Timer);
}

void KeyboardMode::Start() {
    if (keyState_)
        timer_.start();
}

void KeyboardMode::Timer2_Timer() {
    if (!keyState_)
        return;
    keyState_->Refresh();
    for (int i = 0; i < kEntries; ++i) {
        const Entry& entry = kTable[i];
        if (entry.order == None)
            continue;
        const int vk = entry.order == CodeKey ? codeKey_ : entry.virtualKey;
        const bool down = keyState_->IsDown(vk);
        const bool heldSinceLastPoll = wasDown_[i];
        wasDown_[i] = down;
        if (down && !(entry.repeat == Repeat::OncePerPress && heldSinceLastPoll))
            PerformEntry(i);
    }
}

void KeyboardMode::PerformEntry(int index) {
    const Entry& entry = kTable[index];
    auto act = [&] {
        if (entry.special == Special::Restart) {
            if (hooks_.RestartConnection)
                hooks_.RestartConnection();
        } else if (entry.button) {
            buttons_.Click(*entry.button);
        }
    };
    switch (entry.order) {
    case None:
        return;
    case EventsTestAct:
        LetEventsRun();
        if (flags_.KeyboardModeActive)
            act();
        return;
    case TestEventsAct:
        if (!flags_.KeyboardModeActive)
            return;
        LetEventsRun();
        act();
        return;
    case TestActEvents:
        if (flags_.KeyboardModeActive)
            act();
        LetEventsRun();
        return;
    case EventsTestActEvents:
        LetEventsRun();
        if (flags_.KeyboardModeActive)
            act();
        LetEventsRun();
        return;
    case CodeKey:
        LetEventsRun();
        flags_.KeyboardModeActive = true;
        return;
    case ScrollLock:
        LetEventsRun();
        SwitchLatchedMode();
        return;
    }
}

void KeyboardMode::SwitchLatchedMode() {
    const QString marker = QStringLiteral("Keyboardmode");
    if (!hooks_.LastKeySent || hooks_.LastKeySent() != marker) {
        // The flags change before the announcement, which lets events run while it blocks.
        QString announcement;
        if (!flags_.KeyboardModeLatched) {
            flags_.KeyboardModeActive = true;
            flags_.KeyboardModeLatched = true;
            announcement = QStringLiteral("Keyboard Mode = DBOX");
        } else {
            flags_.KeyboardModeActive = false;
            flags_.KeyboardModeLatched = false;
            announcement = QStringLiteral("Keyboard Mode = normal");
        }
        if (hooks_.Announce)
            hooks_.Announce(announcement);
    }
    if (hooks_.MarkKeyboardMode)
        hooks_.MarkKeyboardMode();
}

void KeyboardMode::LetEventsRun() {
    if (hooks_.LetEventsRun)
        hooks_.LetEventsRun();
    else
        QCoreApplication::processEvents();
}

} // namespace kanalino
