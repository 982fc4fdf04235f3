#pragma once

#include "panel/ActionRouter.h"
#include "panel/KeyboardModeState.h"
#include "platform/KeyState.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

namespace kanalino {

// Keys pressed anywhere on the desktop drive the box: polled every 75 ms, acting only while
// keyboard mode is active (armed by the code key for one key command, latched by Scroll Lock).
// Where the key state reports presses, the 75 ms tick runs only from a press until a poll finds
// every polled key up, so an idle keyboard costs nothing; otherwise it runs all the time.
class KeyboardMode : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 75;

    // keyState may be null (no global key state), or one whose keys cannot be read (it says
    // why): keyboard mode then stays off. It is first asked at start().
    KeyboardMode(KeyState* keyState, const ActionRouter& actions, QObject* parent = nullptr);
    ~KeyboardMode() override;

    // The virtual-key code that arms keyboard mode for one key command.
    void setCodeKey(qint32 virtualKey) { codeKey_ = virtualKey; }
    // How long after Scroll Lock was last seen down it cannot switch again (a key command
    // ends that time early): the repeat guard's time.
    void setSwitchGuardMs(int ms) { switchGuard_.setInterval(ms); }
    void start();
    // Started with keys it can read: ticking, or waiting for a press.
    bool watching() const { return watching_; }
    // A key command went to the box: one armed for one key ends with it.
    void keyCommandSent();
    // The switch guard's tick: Scroll Lock may switch again.
    void endSwitchGuard();
    bool switchGuarded() const { return switchGuard_.isActive(); }
    // Switches keyboard mode on or off for good, as Scroll Lock does (announced the same way).
    void setLatched(bool latched);

    // One poll of every entry. Key commands act on every poll their key is down; macros,
    // tools and reconnecting only on the first.
    void poll();

    const KeyboardModeState& state() const { return state_; }
    // Handles the events waiting in the queue where a poll yields to them; processEvents by
    // default.
    std::function<void()> yieldToEvents;

    // One key polled, and what it does.
    struct Entry;

    // A keyboard key and the panel action it performs while keyboard mode is active (the code
    // key and Scroll Lock, which switch the mode itself, are not among them).
    struct Binding {
        int virtualKey;
        PanelAction action;
    };
    static std::vector<Binding> bindings();

signals:
    // Keyboard mode was switched on or off for good (Scroll Lock, or the menu).
    void latchedChanged(bool latched);
    // The television is to be told of that switch: "Keyboard Mode = DBOX" or "Keyboard Mode =
    // normal".
    void announcementDue(const QString& text);
    // Scroll Lock was down at a poll, whether or not it switched: no key command is the last
    // one sent any more, so any key may pass the repeat guard next.
    void scrollLockSeen();

private:
    friend class TestAccess;

    // A key went down somewhere: the tick starts, unless it runs already.
    void keyPressed();
    void perform(const Entry& entry);
    void yield();
    void switchLatchedMode();

    KeyState* keyState_;
    const ActionRouter& actions_;
    KeyboardModeState state_;
    qint32 codeKey_ = 27;
    QTimer timer_;
    QTimer switchGuard_;
    // Each entry's key, from its action's row (the code key's is codeKey_), and whether it was
    // down at the previous poll, so that a press is told from a key held down.
    std::array<int, 64> keys_{};
    std::array<bool, 64> wasDown_{};
    bool watching_ = false;
    bool polling_ = false;
    // Presses reported so far: one reported while a poll yields keeps the tick going after it.
    unsigned presses_ = 0;
};

} // namespace kanalino
