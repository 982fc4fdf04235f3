/*
 * Checks the command line that KeySender writes for a key and the guard time that holds back a
 * repeat of the same key. Each test builds its own RecordingWire, hands it to a sender through
 * wire.keys() and reads sent or attempts afterwards. The timeout is set on the sender and on the
 * wire separately, and where a test sets it, both get the same value. The guard scenarios end the
 * guard by hand with endGuardTime(), while the last two tests wait for the real timer. A key that
 * passes the guard also emits keySent, which clears the active flag of an unlatched KeyboardMode.
 */
#include "box/KeySender.h"
#include "panel/KeyboardMode.h"
#include "support/LoopbackPeer.h"

#include "support/RecordingWire.h"
#include "support/TestAccess.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kanalino;

namespace {

using Wire = test::RecordingWire;

// One key, the timeout in force and the exact bytes expected on the wire, line end included.
struct LineCase {
    const char* key;
    qint16 timeout;
    QByteArray line;
};

class KeyCommandLines : public ::testing::TestWithParam<LineCase> {};

// The number has a leading place that is blank for a positive value and takes the minus sign of a
// negative one. So 300 gives "0  300" and -5 gives "0 -5".
TEST_P(KeyCommandLines, LineHasTwoSpacesBeforeANonNegativeNumber) {
    Wire wire;
    KeySender sender(wire.keys());
    sender.setTimeout(GetParam().timeout);
    wire.timeout = GetParam().timeout;
    sender.sendKey(QString::fromLatin1(GetParam().key));
    // An ASSERT, since first() on an empty QList is not allowed: the test ends here when nothing
    // was sent.
    ASSERT_EQ(wire.sent.size(), 1);
    EXPECT_EQ(wire.sent.first(), GetParam().line);
}

// The last two rows are the limits of qint16. -32768 has no positive counterpart in 16 bits, so a
// line made by negating the number would show up here.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeyCommandLines,
    ::testing::Values(LineCase{"KEY_OK", 300, "rcsim KEY_OK 0  300\r\n"},
                      LineCase{"KEY_VOLUMEUP", 300, "rcsim KEY_VOLUMEUP 0  300\r\n"},
                      LineCase{"KEY_OK", -5, "rcsim KEY_OK 0 -5\r\n"},
                      LineCase{"KEY_0", 120, "rcsim KEY_0 0  120\r\n"},
                      LineCase{"KEY_HOME", 32767, "rcsim KEY_HOME 0  32767\r\n"},
                      LineCase{"KEY_BLUE", -32768, "rcsim KEY_BLUE 0 -32768\r\n"}));

// The word rcsim, a space, the key, 7 characters for " 0  300" and the line end: 5 + 1 + 12 + 7 +
// 2 = 27 for KEY_VOLUMEUP, 5 + 1 + 6 + 7 + 2 = 21 for KEY_OK.
TEST(KeySender, VolumeUpLineIs27BytesAndOkLineIs21) {
    Wire wire;
    KeySender sender(wire.keys());
    sender.setTimeout(300);
    wire.timeout = 300;
    sender.sendKey(QStringLiteral("KEY_VOLUMEUP"));
    sender.sendKey(QStringLiteral("KEY_OK"));
    ASSERT_EQ(wire.sent.size(), 2);
    EXPECT_EQ(wire.sent[0].size(), 27);
    EXPECT_EQ(wire.sent[1].size(), 21);
}

// The line of each key is built once and kept: a new TimeouT must not find the old lines.
TEST(KeySender, LinesFollowANewTimeouT) {
    Wire wire;
    KeySender sender(wire.keys());
    sender.setTimeout(300);
    wire.timeout = 300;
    sender.sendKey(QStringLiteral("KEY_OK"));
    // Without this the second KEY_OK would be held back as a repeat, and its kept line would not
    // be used twice.
    sender.endGuardTime();
    sender.sendKey(QStringLiteral("KEY_OK"));
    sender.setTimeout(-5);
    wire.timeout = -5;
    sender.endGuardTime();
    sender.sendKey(QStringLiteral("KEY_OK"));
    // KEY_0 to KEY_99 each differ from the key before, so the guard lets them through. After them
    // the line of KEY_OK must be right whether it was still kept or is built again.
    for (int i = 0; i < 100; ++i)
        sender.sendKey(QStringLiteral("KEY_%1").arg(i));
    // Passes without endGuardTime(), because the last key sent is now KEY_99.
    sender.sendKey(QStringLiteral("KEY_OK"));
    // 3 lines before the loop, 100 in it and 1 after it, which puts KEY_99 at index 3 + 99 = 102.
    ASSERT_EQ(wire.sent.size(), 104);
    EXPECT_EQ(wire.sent[0], QByteArray("rcsim KEY_OK 0  300\r\n"));
    EXPECT_EQ(wire.sent[1], QByteArray("rcsim KEY_OK 0  300\r\n"));
    EXPECT_EQ(wire.sent[2], QByteArray("rcsim KEY_OK 0 -5\r\n"));
    EXPECT_EQ(wire.sent[102], QByteArray("rcsim KEY_99 0 -5\r\n"));
    EXPECT_EQ(wire.sent[103], QByteArray("rcsim KEY_OK 0 -5\r\n"));
}

TEST(KeySender, GuardIntervalFollowsTimeouTUnlessNegative) {
    Wire wire;
    KeySender sender(wire.keys());
    EXPECT_EQ(sender.guardTimeMs(), 150);
    EXPECT_FALSE(TestAccess::guardTimer(sender).isActive());
    sender.setTimeout(-5);
    wire.timeout = -5;
    EXPECT_EQ(sender.guardTimeMs(), 150);
    sender.setTimeout(120);
    wire.timeout = 120;
    EXPECT_EQ(sender.guardTimeMs(), 120);
    sender.setTimeout(-5);
    wire.timeout = -5;
    // A negative timeout leaves the guard time as it was: 120 stays, it does not go back to the
    // first 150.
    EXPECT_EQ(sender.guardTimeMs(), 120);
}

// One step of a guard scenario: a key to send, or '~' to let the guard timer fire, or '-'/'+'
// to take the connection down/up.
struct GuardCase {
    const char* name;
    std::vector<const char*> steps;
    std::vector<const char*> attempted; // keys that reached the connection, in order
    const char* lastKeySent;
    // False only where the last step ended the guard.
    bool guardRunning;
};

class GuardScenarios : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardScenarios, OnlyKeysDifferentFromTheLastKeySentPass) {
    Wire wire;
    KeySender sender(wire.keys());
    sender.setTimeout(300);
    wire.timeout = 300;
    for (const char* step : GetParam().steps) {
        const QByteArray s(step);
        if (s == "~")
            sender.endGuardTime();
        else if (s == "-")
            wire.connected = false;
        else if (s == "+")
            wire.connected = true;
        else
            sender.sendKey(QString::fromLatin1(step));
    }
    QList<QByteArray> expected;
    for (const char* key : GetParam().attempted)
        expected << "rcsim " + QByteArray(key) + " 0  300\r\n";
    // attempts also holds lines tried while the connection was down, which the disconnected
    // scenario relies on.
    EXPECT_EQ(wire.attempts, expected);
    EXPECT_EQ(sender.lastKeySent(), QString::fromLatin1(GetParam().lastKeySent));
    EXPECT_EQ(TestAccess::guardTimer(sender).isActive(), GetParam().guardRunning);
}

// Only the last key sent is compared, so KEY_UP passes again after KEY_DOWN. A KEY_MUTE lost with
// the connection down is remembered all the same and holds back the next one.
INSTANTIATE_TEST_SUITE_P(
    Guard, GuardScenarios,
    ::testing::Values(
        GuardCase{"SameKeyWithinGuard", {"KEY_OK", "KEY_OK"}, {"KEY_OK"}, "KEY_OK", true},
        GuardCase{
            "SameKeyAfterGuard", {"KEY_OK", "~", "KEY_OK"}, {"KEY_OK", "KEY_OK"}, "KEY_OK", true},
        GuardCase{"GuardEndEmptiesMemory", {"KEY_OK", "~"}, {"KEY_OK"}, "", false},
        GuardCase{"AlternatingKeys",
                  {"KEY_UP", "KEY_DOWN", "KEY_UP"},
                  {"KEY_UP", "KEY_DOWN", "KEY_UP"},
                  "KEY_UP",
                  true},
        GuardCase{"KeyIsCaseSensitive", {"KEY_OK", "key_ok"}, {"KEY_OK", "key_ok"}, "key_ok", true},
        GuardCase{"DroppedWhileDisconnectedStillGuards",
                  {"-", "KEY_MUTE", "+", "KEY_MUTE"},
                  {"KEY_MUTE"},
                  "KEY_MUTE",
                  true},
        GuardCase{"PowerButtonsDoubleCallAfterItsOwnGuard",
                  {"KEY_POWER", "KEY_POWER", "KEY_POWER"},
                  {"KEY_POWER"},
                  "KEY_POWER",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlagCase {
    const char* name;
    bool latched;
    bool activeBefore;
    bool dropped; // the key equals the last key sent
    bool activeAfter;
};

class KeyboardModeClearing : public ::testing::TestWithParam<FlagCase> {};

TEST_P(KeyboardModeClearing, OnlyASentKeyEndsUnlatchedKeyboardMode) {
    Wire wire;
    KeySender sender(wire.keys());
    ActionRouter actions{{}};
    KeyboardMode mode(nullptr, actions);
    // Sender and mode live in one thread, so the slot runs inside sendKey() and the flags can be
    // read right after it.
    QObject::connect(&sender, &KeySender::keySent, &mode, &KeyboardMode::keyCommandSent);
    KeyboardModeState& flags = TestAccess::state(mode);
    // Makes the second KEY_OK a repeat within the guard time. It has to come before the flags are
    // set, as a key that is sent would clear them.
    if (GetParam().dropped)
        sender.sendKey(QStringLiteral("KEY_OK"));
    flags.latched = GetParam().latched;
    flags.active = GetParam().activeBefore;
    wire.connected = false; // the flag is cleared even when the line is lost
    sender.sendKey(QStringLiteral("KEY_OK"));
    EXPECT_EQ(flags.active, GetParam().activeAfter);
    EXPECT_EQ(flags.latched, GetParam().latched);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, KeyboardModeClearing,
    ::testing::Values(FlagCase{"UnlatchedSentClears", false, true, false, false},
                      FlagCase{"LatchedSentKeeps", true, true, false, true},
                      FlagCase{"LatchedInactiveStaysInactive", true, false, false, false},
                      FlagCase{"UnlatchedDroppedKeeps", false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeySender, RealTimerEndsTheGuard) {
    Wire wire;
    KeySender sender(wire.keys());
    sender.setTimeout(5);
    wire.timeout = 5;
    sender.sendKey(QStringLiteral("KEY_OK"));
    // A Qt timer fires only while events are handled, hence waitUntil() and no plain sleep.
    ASSERT_TRUE(kanalino::test::waitUntil([&] { return sender.lastKeySent().isEmpty(); }));
    EXPECT_FALSE(TestAccess::guardTimer(sender).isActive());
    sender.sendKey(QStringLiteral("KEY_OK"));
    EXPECT_EQ(wire.sent.size(), 2);
}

// Every key sent starts the guard time anew: it ends its whole length after the last one, never
// earlier (a bound from below only, which a busy machine cannot break).
TEST(KeySender, TheGuardTimeRunsFromTheLastKeySent) {
    Wire wire;
    KeySender sender(wire.keys());
    sender.setTimeout(300);
    wire.timeout = 300;
    sender.sendKey(QStringLiteral("KEY_OK"));
    // The condition is never true, so this just lets 60 of the 300 ms pass.
    kanalino::test::waitUntil([] { return false; }, 60);
    QElapsedTimer sinceLast;
    // Started before the key goes out, so the time measured cannot be shorter than the guard
    // itself.
    sinceLast.start();
    sender.sendKey(QStringLiteral("KEY_UP"));
    ASSERT_TRUE(kanalino::test::waitUntil([&] { return sender.lastKeySent().isEmpty(); }));
    // Counted from KEY_OK, the guard would end about 300 - 60 = 240 ms after KEY_UP and fail here.
    // The 15 ms below 300 are the 5% accuracy Qt gives for coarse timers.
    EXPECT_GE(sinceLast.elapsed(), 285);
    EXPECT_FALSE(TestAccess::guardTimer(sender).isActive());
    EXPECT_EQ(sender.guardTimeMs(), 300);
}

} // namespace
