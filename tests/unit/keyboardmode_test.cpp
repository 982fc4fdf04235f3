#include "box/KeySender.h"
#include "box/kinds/telnet/KeyLine.h"
#include "panel/KeyboardMode.h"
#include "platform/fake/FakeKeyState.h"
#include "support/TestAccess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kanalino;

namespace {

constexpr int kEsc = 0x1B, kScroll = 0x91, kHome = 0x24, kEnd = 0x23;

// Keyboard mode over a fake keyboard, a real key sender and a recording panel, wired as the
// program wires them. Time is simulated: each poll advances 75 ms and ends the repeat guard's
// time and the Scroll Lock switch's guard when they have run out.
class KeyboardModeTest : public ::testing::Test {
protected:
    KeyboardModeTest() {
        sender.setTimeout(300);
        auto record = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        const char* toolNames[] = {"clonedvd", "dvddecrypter", "tmpgenc", "powerdvd", "mpgbrowser"};
        ActionTargets targets;
        targets.sendKey = [this](const QString& key) {
            const auto before = lines.size();
            sender.sendKey(key);
            if (lines.size() != before)
                guardStart = now;
        };
        targets.startRecordMacro = record("record");
        targets.startScartMacro = record("scart");
        targets.launchTool = [this, toolNames](ToolId tool) {
            calls.push_back(toolNames[static_cast<int>(tool)]);
        };
        targets.contactAgain = record("restart");
        actions = std::make_unique<ActionRouter>(std::move(targets));
        mode = std::make_unique<KeyboardMode>(&keys, *actions);
        mode->setSwitchGuardMs(sender.guardTimeMs());
        QObject::connect(mode.get(), &KeyboardMode::announcementDue,
                         [this](const QString& text) { announcements.push_back(text); });
        QObject::connect(mode.get(), &KeyboardMode::scrollLockSeen, [this] {
            sender.endGuardTime();
            switchStart = now;
        });
        mode->yieldToEvents = [this] {
            ++yields;
            if (duringYield)
                duringYield();
        };
        QObject::connect(&sender, &KeySender::keySent, mode.get(), &KeyboardMode::keyCommandSent);
    }

    void poll(int times = 1) {
        for (int i = 0; i < times; ++i) {
            endGuardsDue();
            mode->poll();
            now += 75;
        }
    }
    void endGuardsDue() {
        if (TestAccess::guardTimer(sender).isActive() && now - guardStart >= 300)
            sender.endGuardTime();
        if (mode->switchGuarded() && now - switchStart >= 300)
            mode->endSwitchGuard();
    }
    // One 75 ms step of simulated time as the event loop runs it: the guards that ran out end,
    // the keys change, and the tick polls if its timer runs. A press the key state reports
    // while the tick is stopped polls at once and starts it: that poll is this step's tick.
    // Returns whether a poll ran.
    bool step(const std::vector<int>& presses = {}, const std::vector<int>& releases = {}) {
        endGuardsDue();
        const int before = keys.refreshes();
        for (const int vk : releases)
            keys.release(vk);
        keys.pressTogether(presses);
        if (keys.refreshes() == before && TestAccess::pollTimer(*mode).isActive())
            mode->poll();
        now += 75;
        return keys.refreshes() != before;
    }
    // Steps of simulated time; how many of them ran a poll.
    int steps(int count) {
        int polls = 0;
        for (int i = 0; i < count; ++i)
            polls += step() ? 1 : 0;
        return polls;
    }
    // A short press: down for exactly one poll.
    void tap(int vk) {
        keys.press(vk);
        poll();
        keys.release(vk);
        poll();
    }
    std::vector<std::string> sent() const {
        std::vector<std::string> keysSent;
        for (const QByteArray& line : lines)
            keysSent.push_back(line.split(' ').value(1).toStdString());
        return keysSent;
    }
    void latch() {
        tap(kScroll);
        poll(5); // past the guard time
    }

    FakeKeyState keys;
    std::vector<QByteArray> lines;
    // The lines the old box would be typed, with the TimeouT of 300 set above.
    KeySender sender{[this](const QString& keyName, const KeySent&) {
        lines.push_back(keyCommandLine(keyName, 300));
    }};
    std::unique_ptr<ActionRouter> actions;
    std::unique_ptr<KeyboardMode> mode;
    std::vector<std::string> calls;
    std::vector<QString> announcements;
    std::function<void()> duringYield;
    int yields = 0;
    long now = 0;
    long guardStart = 0;
    long switchStart = 0;
};

TEST_F(KeyboardModeTest, OffOnlyCodeKeyAndScrollLockAct) {
    // The casts give the braced list a single element type; char and int mixed would not compile
    // here.
    for (int vk : {int('O'), int('C'), int('A'), int('Q'), kHome, 0x35})
        tap(vk);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(mode->state().active);
}

TEST_F(KeyboardModeTest, CodeKeyArmsForOneKeyCommand) {
    tap(kEsc);
    EXPECT_TRUE(mode->state().active);
    tap('O');
    // Outlasts the repeat guard. Without this wait the second O could be dropped as a repeat, and
    // the test would not show that the first one had used up the armed state.
    poll(5);
    tap('O');
    EXPECT_EQ(sent(), std::vector<std::string>{"KEY_OK"});
    EXPECT_EQ(lines.front(), QByteArray("rcsim KEY_OK 0  300\r\n"));
    EXPECT_FALSE(mode->state().active);
}

TEST_F(KeyboardModeTest, ToolMacroAndRestartKeysLeaveItArmed) {
    tap(kEsc);
    for (int vk : {'C', 'D', 'P', 'T', 'U', 'A', 'S', 'Q'})
        tap(vk);
    EXPECT_EQ(calls, (std::vector<std::string>{"clonedvd", "dvddecrypter", "powerdvd", "tmpgenc",
                                               "mpgbrowser", "record", "scart", "restart"}));
    EXPECT_TRUE(mode->state().active);
    tap('O');
    EXPECT_EQ(sent(), std::vector<std::string>{"KEY_OK"});
}

TEST_F(KeyboardModeTest, ArmedStateHasNoTimeLimit) {
    tap(kEsc);
    // 3600 * 1000 / 75 makes 48000 polls, with no real waiting.
    poll(3600 * 1000 / 75); // an hour with no key down
    tap('5');
    EXPECT_EQ(sent(), std::vector<std::string>{"KEY_5"});
}

TEST_F(KeyboardModeTest, CodeKeyComesFromTheSettings) {
    mode->setCodeKey(0x70); // F1
    tap(kEsc);
    EXPECT_FALSE(mode->state().active);
    tap(0x70);
    EXPECT_TRUE(mode->state().active);
}

TEST_F(KeyboardModeTest, LatchedHeldKeyRepeatsOncePerGuardTime) {
    latch();
    EXPECT_EQ(announcements, std::vector<QString>{"Keyboard Mode = DBOX"});
    keys.press('O');
    poll(14); // 1050 ms: sent at 0, 300, 600 and 900 ms
    keys.release('O');
    EXPECT_EQ(sent(), std::vector<std::string>(4, "KEY_OK"));
    EXPECT_TRUE(mode->state().active);
}

TEST_F(KeyboardModeTest, LatchedTwoHeldKeysAlternateOnEveryPoll) {
    latch();
    keys.press('1');
    keys.press('2');
    // The repeat guard compares with the last key sent and nothing older. With two keys held, each
    // one differs from the one before it, so both pass on each poll: three polls give six lines.
    poll(3);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"KEY_1", "KEY_2", "KEY_1", "KEY_2", "KEY_1", "KEY_2"}));
}

TEST_F(KeyboardModeTest, LatchedActionKeysActOncePerPressHoweverLongHeld) {
    latch();
    const std::vector<std::pair<int, std::string>> actions{
        {'A', "record"},   {'S', "scart"},   {'C', "clonedvd"},   {'D', "dvddecrypter"},
        {'P', "powerdvd"}, {'T', "tmpgenc"}, {'U', "mpgbrowser"}, {'Q', "restart"}};
    for (const auto& [vk, call] : actions) {
        calls.clear();
        keys.press(vk);
        poll(4); // a normal quarter-second press spans several polls
        EXPECT_EQ(calls, std::vector<std::string>{call}) << char(vk) << " held";
        keys.release(vk);
        poll();
        keys.press(vk);
        poll(2);
        keys.release(vk);
        poll();
        EXPECT_EQ(calls, std::vector<std::string>(2, call)) << char(vk) << " pressed again";
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(KeyboardModeTest, ActionKeyHeldWhileArmingActsOnlyOnANewPress) {
    keys.press('C');
    // The poller sees C go down while the mode is off. Arming later must not turn that old press
    // into a new one.
    poll(2);
    tap(kEsc);
    poll(2);
    EXPECT_TRUE(calls.empty()) << "a key already down is no new press";
    keys.release('C');
    poll();
    tap('C');
    EXPECT_EQ(calls, std::vector<std::string>{"clonedvd"});
}

TEST_F(KeyboardModeTest, ScrollLockSwitchesOncePerPressAndAgainAfterTheGuard) {
    keys.press(kScroll);
    poll(10); // held: every poll starts the switch's guard anew, no second switch
    keys.release(kScroll);
    EXPECT_TRUE(mode->state().latched);
    EXPECT_TRUE(mode->switchGuarded());
    // The last held poll ran at 675 ms and this press is seen at 750 ms, only 75 ms later. Being
    // seen also restarts the guard, which then lasts until 1050 ms.
    tap(kScroll); // within the guard time after the release: no switch
    EXPECT_TRUE(mode->state().latched);
    poll(5);
    // Seen at 1275 ms, after that guard has ended, so this press unlatches.
    tap(kScroll);
    EXPECT_FALSE(mode->state().latched);
    EXPECT_FALSE(mode->state().active);
    EXPECT_EQ(announcements,
              (std::vector<QString>{"Keyboard Mode = DBOX", "Keyboard Mode = normal"}));
}

TEST_F(KeyboardModeTest, ScrollLockSwitchesAtOnceAfterAKeyCommand) {
    tap(kScroll);
    tap('O'); // a key command ends the switch's guard
    tap(kScroll);
    EXPECT_FALSE(mode->state().latched);
}

TEST_F(KeyboardModeTest, ScrollLockLetsAnyKeyPassTheRepeatGuard) {
    tap(kEsc);
    keys.press('O');
    poll(); // KEY_OK: the repeat guard runs for 300 ms
    keys.release('O');
    keys.press(kScroll);
    poll();
    keys.release(kScroll);
    EXPECT_TRUE(sender.lastKeySent().isEmpty());
    keys.press('O');
    // The guard started at 150 ms and would have run until 450 ms; this poll is at 300 ms. The
    // first KEY_OK had already used up the armed state, so it is the latch that lets this one
    // through.
    poll(); // 150 ms after the first KEY_OK
    keys.release('O');
    EXPECT_EQ(sent(), (std::vector<std::string>{"KEY_OK", "KEY_OK"}));
    EXPECT_TRUE(mode->state().latched);
}

TEST_F(KeyboardModeTest, UnlatchingClearsAnArmedFlagToo) {
    latch();
    tap(kEsc);
    tap(kScroll);
    EXPECT_FALSE(mode->state().active);
    EXPECT_FALSE(mode->state().latched);
}

TEST_F(KeyboardModeTest, TypedWordSendsOnlyMappedLetters) {
    latch();
    for (int vk : {'H', 'E', 'L', 'L', 'O'}) {
        tap(vk);
        // Ends the repeat guard between letters, so a letter that is missing from the result is
        // missing because it has no entry, not because it was dropped as a repeat.
        poll(5);
    }
    EXPECT_EQ(sent(), (std::vector<std::string>{"KEY_HOME", "KEY_OK"}));
}

TEST_F(KeyboardModeTest, EveryKeyCommandEntry) {
    const std::vector<std::pair<int, std::string>> table{
        {0x26, "KEY_UP"},        {0x28, "KEY_DOWN"},       {0x27, "KEY_RIGHT"}, {0x25, "KEY_LEFT"},
        {kHome, "KEY_VOLUMEUP"}, {kEnd, "KEY_VOLUMEDOWN"}, {'0', "KEY_0"},      {'1', "KEY_1"},
        {'9', "KEY_9"},          {'B', "KEY_BLUE"},        {'G', "KEY_GREEN"},  {'H', "KEY_HOME"},
        {'M', "KEY_MUTE"},       {'O', "KEY_OK"},          {'R', "KEY_RED"},    {'V', "KEY_SETUP"},
        {'W', "KEY_POWER"},      {'X', "KEY_HELP"},        {'Y', "KEY_YELLOW"}};
    latch();
    for (const auto& [vk, key] : table) {
        lines.clear();
        // No wait is needed between entries: neighbouring rows send different keys, and the repeat
        // guard lets a different key pass at once.
        tap(vk);
        EXPECT_EQ(sent(), std::vector<std::string>{key}) << "virtual key " << vk;
    }
}

// What the events handled where a tick yields do to the flag decides whether the entry acts.
struct YieldCase {
    int vk;
    bool activeBefore;
    bool expectAct;
    int expectYields;
};

class EntryYield : public KeyboardModeTest, public ::testing::WithParamInterface<YieldCase> {};

TEST_P(EntryYield, FlagIsCheckedWhereTheEntrySaysSo) {
    const YieldCase c = GetParam();
    TestAccess::state(*mode).active = c.activeBefore;
    TestAccess::state(*mode).latched = true; // keep key commands from clearing the flag themselves
    duringYield = [this, c] { TestAccess::state(*mode).active = !c.activeBefore; };
    keys.press(c.vk);
    mode->poll();
    const bool acted = !lines.empty() || !calls.empty();
    EXPECT_EQ(acted, c.expectAct);
    EXPECT_EQ(yields, c.expectYields);
}

INSTANTIATE_TEST_SUITE_P(Yields, EntryYield,
                         ::testing::Values(
                             // most entries: yield, check, act
                             YieldCase{'D', false, true, 1}, YieldCase{'D', true, false, 1},
                             YieldCase{'O', false, true, 1},
                             // C and P: check, yield, act
                             YieldCase{'C', false, false, 0}, YieldCase{'C', true, true, 1},
                             YieldCase{'P', false, false, 0}, YieldCase{'P', true, true, 1},
                             // T, V and Q: check, act, yield (a yield either way)
                             YieldCase{'T', false, false, 1}, YieldCase{'T', true, true, 1},
                             YieldCase{'V', false, false, 1}, YieldCase{'V', true, true, 1},
                             YieldCase{'Q', false, false, 1}, YieldCase{'Q', true, true, 1},
                             // X: yield, check, act, yield
                             YieldCase{'X', false, true, 2}, YieldCase{'X', true, false, 2}));

// Keyboard mode over a key state that reports presses, started as the program starts it.
class ReportedKeysTest : public KeyboardModeTest {
protected:
    ReportedKeysTest() {
        keys.reportPresses(true);
        mode->start();
    }
};

TEST_F(ReportedKeysTest, AnIdleKeyboardRunsNoTickForAMinute) {
    const int refreshesAtStart = keys.refreshes(); // one look at keys held before the start
    EXPECT_EQ(steps(60 * 1000 / 75), 0);
    EXPECT_EQ(keys.refreshes(), refreshesAtStart);
    EXPECT_FALSE(TestAccess::pollTimer(*mode).isActive());
    // Latched, and after a key was held and let go: idle again once a poll found it up.
    latch();
    step({'O'});
    steps(13);
    step({}, {'O'});
    EXPECT_EQ(sent(), std::vector<std::string>(4, "KEY_OK"));
    EXPECT_FALSE(TestAccess::pollTimer(*mode).isActive());
    const int refreshesWhenIdle = keys.refreshes();
    EXPECT_EQ(steps(60 * 1000 / 75), 0);
    EXPECT_EQ(keys.refreshes(), refreshesWhenIdle);
}

TEST_F(ReportedKeysTest, OnlyKeysOfKeyboardModeKeepTheTickRunning) {
    step({0x10}); // Shift: looked at once, then nothing
    EXPECT_FALSE(TestAccess::pollTimer(*mode).isActive());
    EXPECT_EQ(steps(10), 0);
    step({'O'});
    EXPECT_TRUE(TestAccess::pollTimer(*mode).isActive());
    EXPECT_EQ(steps(10), 10);
    step({}, {'O'});
    EXPECT_FALSE(TestAccess::pollTimer(*mode).isActive());
    EXPECT_TRUE(lines.empty()) << "keyboard mode is off";
}

// A press and release between two ticks counts once: better than a poll alone, which sees only
// the keys down at the moment it looks.
TEST_F(ReportedKeysTest, APressBetweenTwoTicksCounts) {
    latch();
    step({'1'}); // a held key keeps the tick running
    keys.press('G');
    keys.release('G');
    step();
    step({}, {'1'});
    // Between two ticks while none runs: the press itself polls.
    keys.press('R');
    keys.release('R');
    steps(2);
    EXPECT_EQ(sent(), (std::vector<std::string>{"KEY_1", "KEY_GREEN", "KEY_1", "KEY_RED"}));
    EXPECT_FALSE(TestAccess::pollTimer(*mode).isActive());

    FakeKeyState polled; // the same press, only polled: unseen
    ActionRouter quiet{{}};
    KeyboardMode pollOnly(&polled, quiet);
    polled.press(kEsc);
    polled.release(kEsc);
    pollOnly.poll();
    EXPECT_FALSE(pollOnly.state().active);
}

TEST_F(ReportedKeysTest, AKeyHeldAtTheStartIsSeen) {
    KeyboardMode late(&keys, *actions);
    keys.reportPresses(true);
    keys.press(kEsc); // before the start: nobody listens yet
    late.start();
    EXPECT_TRUE(late.state().active);
    EXPECT_TRUE(TestAccess::pollTimer(late).isActive());
}

// Key scripts, one step every 75 ms: keys pressed, then keys released.
struct ScriptStep {
    std::vector<int> presses;
    std::vector<int> releases;
};
struct ScriptCase {
    const char* name;
    std::vector<ScriptStep> script;
    std::vector<std::string> sent;
    std::vector<std::string> calls;
};

std::vector<ScriptStep> held(int vk, int steps) {
    std::vector<ScriptStep> script{{{vk}, {}}};
    script.resize(std::size_t(steps));
    script.push_back({{}, {vk}});
    return script;
}
std::vector<ScriptStep> operator+(std::vector<ScriptStep> a, const std::vector<ScriptStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<ScriptStep> at(std::vector<int> presses, std::vector<int> releases = {}) {
    return {{std::move(presses), std::move(releases)}};
}
std::vector<ScriptStep> pause(int steps) {
    return std::vector<ScriptStep>(std::size_t(steps));
}

class ScriptedKeys : public KeyboardModeTest {
public:
    explicit ScriptedKeys(bool reported) {
        keys.reportPresses(reported);
        mode->start();
    }
    void TestBody() override {}
    using KeyboardModeTest::announcements;
    using KeyboardModeTest::calls;
    using KeyboardModeTest::lines;
    using KeyboardModeTest::mode;
    using KeyboardModeTest::sent;
    void run(const std::vector<ScriptStep>& script) {
        for (const ScriptStep& s : script)
            step(s.presses, s.releases);
    }
};

class SameAsPolled : public ::testing::TestWithParam<ScriptCase> {};

// What keyboard mode sends and starts is the same whether it polls all the time or only while
// a key is down.
TEST_P(SameAsPolled, SendsAndStartsTheSame) {
    const ScriptCase& c = GetParam();
    ScriptedKeys polled(false);
    ScriptedKeys reported(true);
    polled.run(c.script);
    reported.run(c.script);
    EXPECT_EQ(polled.sent(), c.sent);
    EXPECT_EQ(polled.calls, c.calls);
    EXPECT_EQ(reported.lines, polled.lines);
    EXPECT_EQ(reported.calls, polled.calls);
    EXPECT_EQ(reported.announcements, polled.announcements);
    EXPECT_EQ(reported.mode->state().active, polled.mode->state().active);
    EXPECT_EQ(reported.mode->state().latched, polled.mode->state().latched);
    EXPECT_FALSE(TestAccess::pollTimer(*reported.mode).isActive());
}

const std::vector<ScriptStep> kLatch = held(kScroll, 1) + pause(5);

INSTANTIATE_TEST_SUITE_P(
    Scripts, SameAsPolled,
    ::testing::Values(
        ScriptCase{"armed", held(kEsc, 1) + held('O', 1) + pause(5) + held('O', 1), {"KEY_OK"}, {}},
        ScriptCase{
            "latched held", kLatch + held('O', 14), std::vector<std::string>(4, "KEY_OK"), {}},
        ScriptCase{"two held",
                   kLatch + at({'1', '2'}) + pause(2) + at({}, {'1', '2'}),
                   {"KEY_1", "KEY_2", "KEY_1", "KEY_2", "KEY_1", "KEY_2"},
                   {}},
        ScriptCase{"tool held", kLatch + held('P', 4) + held('C', 2), {}, {"powerdvd", "clonedvd"}},
        ScriptCase{"armed tool",
                   held(kEsc, 1) + held('C', 1) + held('O', 1) + held('O', 1),
                   {"KEY_OK"},
                   {"clonedvd"}},
        ScriptCase{"switch twice",
                   held(kScroll, 3) + held(kScroll, 1) + pause(5) + held(kScroll, 1) + held('O', 1),
                   {},
                   {}},
        ScriptCase{"word",
                   kLatch + held('H', 1) + held('E', 1) + held('L', 1) + pause(1) + held('L', 1) +
                       held('O', 2),
                   {"KEY_HOME", "KEY_OK"},
                   {}},
        ScriptCase{"code key held",
                   at({kEsc}) + held('1', 1) + held('2', 1) + at({}, {kEsc}) + held('3', 1),
                   {"KEY_1", "KEY_2", "KEY_3"},
                   {}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST(KeyboardModeWithoutKeyboard, StaysOffWithoutAnyError) {
    ActionRouter actions{{}};
    KeyboardMode mode(nullptr, actions);
    mode.start();
    EXPECT_FALSE(TestAccess::pollTimer(mode).isActive());
    mode.poll();
    EXPECT_FALSE(mode.state().active);
}

TEST(KeyboardModePolling, ReadsTheKeyboardOncePerPoll) {
    FakeKeyState keys;
    ActionRouter actions{{}};
    KeyboardMode mode(&keys, actions);
    mode.start();
    EXPECT_EQ(TestAccess::pollTimer(mode).interval(), 75);
    for (int i = 0; i < 10; ++i)
        mode.poll();
    EXPECT_EQ(keys.refreshes(), 10);
}

} // namespace
