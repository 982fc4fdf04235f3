#pragma once

#include "box/KeyboardModeFlags.h"
#include "panel/KeyButtons.h"
#include "platform/KeyState.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

namespace kanalino {

// Keys pressed anywhere on the desktop drive the box: polled every 75 ms, acting only while
// KeyboardModeActive is set (armed by the code key for one key command, latched by Scroll Lock).
class KeyboardMode : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> LetEventsRun;      // QCoreApplication::processEvents by default
        std::function<void()> RestartConnection; // the Q key
        std::function<void()> MarkKeyboardMode;  // LastKeySent := "Keyboardmode", restart T_Prell
        std::function<QString()> LastKeySent;
        std::function<void(const QString&)> Announce;
    };

    static constexpr int kEntries = 54;
    static constexpr int kIntervalMs = 75;

    // keyState may be null (no X11): keyboard mode then stays off.
    KeyboardMode(KeyState* keyState, KeyboardModeFlags& flags, const KeyButtons& buttons,
                 Hooks hooks, QObject* parent = nullptr);

    void SetCodeKey(qint32 virtualKey) { codeKey_ = virtualKey; }
    void Start();

    // One poll of all entries (what each Timer2 tick did for its entry). Key commands act on
    // every poll their key is down; macros, tools and reconnecting only on the first.
    void Timer2_Timer();
    // One entry's tick, its key already known to be down.
    void PerformEntry(int index);

    QTimer& Timer2() { return timer_; }

private:
    void LetEventsRun();
    void SwitchLatchedMode();

    KeyState* keyState_;
    KeyboardModeFlags& flags_;
    const KeyButtons& buttons_;
    Hooks hooks_;
    qint32 codeKey_ = 27;
    QTimer timer_;
    // Whether each entry's key was down at the previous poll, so that a press is told from a
    // key held down.
    std::array<bool, kEntries> wasDown_{};
};

} // namespace kanalino
