// An hour of use in a few seconds: the main window with its real telnet and popup paths to the
// box simulator, fake keys for keyboard mode, every handler called directly as fast as it
// returns. The resident set is read after a warm-up, after one simulated hour and after two,
// so that growth per hour can be told apart from what start-up leaves behind.
#include "BenchSupport.h"

#include "box/BoxLink.h"

#include "app/ConnectionLog.h"
#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "panel/ActionRouter.h"
#include "panel/HotZones.h"
#include "panel/KeyboardMode.h"
#include "platform/fake/FakeKeyState.h"
#include "support/TestAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>

using namespace kanalino;
using namespace kanalino::bench;

namespace {

// 48000 polls of 75 ms make 3600 s. It is also a whole multiple of the 400, 600, 800 and 2400 tick
// periods used below, so the two measured hours carry the same number of macros, messages and
// keyboard rounds.
constexpr int kTicksPerHour = 48000; // keyboard-mode polls, one per 75 ms
constexpr int kEscape = 0x1B;
constexpr int kScrollLock = 0x91;

// keyPress() picks from this list with a literal 13, the number of entries, so a key added or
// removed here means changing that number too.
const char* const kKeys[] = {"KEY_0",        "KEY_1",          "KEY_2",     "KEY_OK",  "KEY_UP",
                             "KEY_DOWN",     "KEY_LEFT",       "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                             "KEY_VOLUMEUP", "KEY_VOLUMEDOWN", "KEY_MUTE"};

// What was driven, counted at the call and not at the box, so main() prints it beside the box's
// own count.
struct Counts {
    long polls = 0, keys = 0, clicks = 0, macros = 0, popups = 0, clearings = 0;
};

// Drives the window from a single running tick number. It holds references into the rig, which
// must therefore outlive it.
class Use {
public:
    explicit Use(WindowRig& rig) : rig_(rig), window_(*rig.window), remote_(*rig.remote) {
        for (const KeyZone& zone : keyCommandZones(300))
            zones_.push_back(zone.at);
    }

    // tick_ runs on from one call to the next, so a later call continues the pattern: after the
    // warm-up of 8000 ticks the first measured hour begins at keyboard phase 800, not 0.
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i, ++tick_)
            tick();
    }
    const Counts& counts() const { return counts_; }

private:
    void tick() {
        // The fake keys change before the poll, so a press and its release in different ticks are
        // each seen by at least one poll.
        keyboard(tick_ % 2400);
        TestAccess::keyboardMode(remote_).poll();
        ++counts_.polls;
        // Four ticks of 75 ms are 300 ms. This stands before keyPress(), so a key due in the same
        // tick, such as tick 20, finds the guard already ended.
        if (tick_ % 4 == 0) {
            // The 300 ms guard times have run out.
            TestAccess::keySender(TestAccess::boxLink(remote_)).endGuardTime();
            TestAccess::keyboardMode(remote_).endSwitchGuard();
        }
        if (tick_ % 10 == 0)
            keyPress();
        // 120 times an hour, right after the key command of the same tick.
        if (tick_ % 400 == 0)
            macro(
                TestAccess::timer(
                    TestAccess::record(TestAccess::macros(TestAccess::boxLink(remote_)))),
                [this] { TestAccess::macros(TestAccess::boxLink(remote_)).startRecordMacro(); },
                [this] {
                    TestAccess::record(TestAccess::macros(TestAccess::boxLink(remote_)))
                        .performStep();
                });
        // Ticks 400, 1200 and so on are multiples of 400 too, so this macro starts directly after
        // the one above has been stepped through.
        if (tick_ % 800 == 400)
            macro(
                TestAccess::timer(
                    TestAccess::scart(TestAccess::macros(TestAccess::boxLink(remote_)))),
                [this] { TestAccess::macros(TestAccess::boxLink(remote_)).startScartMacro(); },
                [this] {
                    TestAccess::scart(TestAccess::macros(TestAccess::boxLink(remote_)))
                        .performStep();
                });
        // Ticks 300, 900, 1500 never coincide with a macro's tick. The tick number makes each text
        // different.
        if (tick_ % 600 == 300) {
            window_.messageBox()->setText(QStringLiteral("Hallo Box %1").arg(tick_));
            window_.submitMessage();
            ++counts_.popups;
        }
        // 67 shares no factor with the other periods, so the log is cleared at changing points of
        // the pattern, about every 5 s.
        if (tick_ % 67 == 0) {
            window_.log().clear();
            ++counts_.clearings;
        }
        // The box's echoes arrive and are shown, as between ticks of the real event loop.
        QCoreApplication::processEvents();
    }

    // Every three minutes: Esc then O (armed for one key), later Scroll Lock, 1 and 2 held
    // together for a second, Scroll Lock again (each switch announced on the television).
    void keyboard(int phase) {
        FakeKeyState& keys = *rig_.keys;
        switch (phase) {
        case 100:
            keys.press(kEscape);
            break;
        case 101:
            keys.release(kEscape);
            keys.press('O');
            break;
        case 103:
            keys.release('O');
            break;
        // The two Scroll Lock presses are 20 ticks apart, or 1.5 s, well past the switch guard,
        // which tick() ends every fourth tick.
        case 1200:
            keys.press(kScrollLock);
            counts_.popups++;
            break;
        case 1201:
            keys.release(kScrollLock);
            keys.press('1');
            keys.press('2');
            break;
        case 1215:
            keys.release('1');
            keys.release('2');
            break;
        case 1220:
            keys.press(kScrollLock);
            counts_.popups++;
            break;
        case 1221:
            keys.release(kScrollLock);
            break;
        default:
            break;
        }
    }

    void keyPress() {
        // Multiples of 20 send a key, the tens between them click. From one key to the next the
        // index moves by 20 modulo 13, which is 7, so all 13 keys come round before one repeats.
        if ((tick_ / 10) % 2 == 0) {
            TestAccess::keySender(TestAccess::boxLink(remote_))
                .sendKey(QString::fromLatin1(kKeys[tick_ % 13]));
            ++counts_.keys;
            return;
        }
        // Clicks fall on ticks 10, 30, 50, which give 0, 1, 2: the zones are taken in order. The
        // list must not be empty, or the modulo divides by zero.
        const QPointF at = zones_[std::size_t(tick_ / 20) % zones_.size()];
        QMouseEvent press(QEvent::MouseButtonPress, at, window_.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window_, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, window_.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window_, &release);
        ++counts_.clicks;
    }

    // Steps the macro by hand instead of waiting for its timer, whose active state tells whether
    // steps remain. The limit of 12 keeps a timer that never stops from hanging the run.
    template <typename Start, typename Step> void macro(QTimer& timer, Start start, Step step) {
        start();
        for (int i = 0; i < 12 && timer.isActive(); ++i)
            step();
        ++counts_.macros;
    }

    WindowRig& rig_;
    RemoteWindow& window_;
    Remote& remote_;
    std::vector<QPointF> zones_;
    Counts counts_;
    long tick_ = 0;
};

bool login(WindowRig& rig) {
    if (!rig.connect())
        return false;
    TelnetConnection& telnet = TestAccess::telnet(TestAccess::boxLink(*rig.remote));
    telnet.performLoginStep(); // "root"
    telnet.performLoginStep(); // the password, then "kanalino bereit."
    // 300 ms of event handling let the traffic of the login be dealt with before the use begins.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which chooses its platform plugin when constructed. A value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BoxSim box;
    if (!box.ready()) {
        std::fprintf(stderr, "the box simulator did not start\n");
        return 1;
    }
    WindowRig rig(box.telnetPort(), box.httpPort());
    rig.window->show();
    if (!login(rig)) {
        std::fprintf(stderr, "the login to the box simulator failed\n");
        return 1;
    }
    Use use(rig);
    use.run(kTicksPerHour / 6); // ten minutes: caches and pools reach their working size
    const long start = vmRssKb();
    QElapsedTimer clock;
    clock.start();
    use.run(kTicksPerHour);
    const double hourSeconds = double(clock.elapsed()) / 1000.0;
    const long afterHour = vmRssKb();
    use.run(kTicksPerHour);
    const long afterTwoHours = vmRssKb();
    QCoreApplication::processEvents();

    // These totals include the warm-up: 8000 + 2 x 48000 = 104000 polls.
    const Counts& c = use.counts();
    std::fprintf(stderr,
                 "simulated: %ld polls, %ld key commands, %ld hot-zone clicks, %ld macros, "
                 "%ld popups, %ld log clearings; the box recorded %d key lines, %d popups\n",
                 c.polls, c.keys, c.clicks, c.macros, c.popups, c.clearings,
                 box.countLines("telnet line rcsim KEY_"), box.countLines("popup "));
    record("soak_rss_start_kb", double(start));
    record("soak_rss_1h_kb", double(afterHour));
    record("soak_rss_2h_kb", double(afterTwoHours));
    record("soak_hour_seconds", hourSeconds);
    // Counted since the box started, so warm-up and both hours together, unlike the seconds above,
    // which time the first hour alone.
    record("soak_box_lines", box.countLines("telnet line rcsim KEY_"));
    return 0;
}
