/*
 * Checks the record and scart key series of KeyMacros tick by tick. A start call makes the timer
 * of a series active, and the tests then call performStep() themselves instead of waiting 300 ms
 * for each step. The last tick of a series writes no line, stops the timer and sets the step back
 * to 0. recordingOn() decides which of two record series runs and flips only when one has reached
 * its end. The lines go out through wire.macroKeys(), apart from KeySender and its repeat guard.
 */
#include "box/KeyMacros.h"
#include "box/KeySender.h"

#include "support/RecordingWire.h"
#include "support/TestAccess.h"

#include <gtest/gtest.h>

using namespace kanalino;

namespace {

using Wire = test::RecordingWire;

// The suffix is what follows the key: " 0 300" for a timeout of 300 and " 0-5" for -5, one space
// less than in the lines of KeySender.
QList<QByteArray> lines(std::initializer_list<const char*> keys, const char* suffix = " 0 300") {
    QList<QByteArray> lines;
    for (const char* key : keys)
        lines << "rcsim " + QByteArray(key) + suffix + "\r\n";
    return lines;
}

// Ticks the record macro until it stops (bounded), returning how many ticks that took.
int runRecord(KeyMacros& macros) {
    int ticks = 0;
    // The bound keeps a series that never stops from hanging the test; the longest one here takes
    // 8 ticks.
    while (TestAccess::timer(TestAccess::record(macros)).isActive() && ticks < 50) {
        TestAccess::record(macros).performStep();
        ++ticks;
    }
    return ticks;
}

TEST(KeyMacros, TimersAre300msAndIdleAtStart) {
    Wire wire;
    KeyMacros macros(wire.macroKeys());
    EXPECT_EQ(TestAccess::timer(TestAccess::record(macros)).interval(), 300);
    EXPECT_EQ(TestAccess::timer(TestAccess::scart(macros)).interval(), 300);
    EXPECT_FALSE(TestAccess::timer(TestAccess::record(macros)).isActive());
    EXPECT_FALSE(TestAccess::timer(TestAccess::scart(macros)).isActive());
    EXPECT_FALSE(macros.recordingOn());
}

TEST(KeyMacros, RecordSeriesAlternateAndFlipTheToggleOnlyAtTheirEnd) {
    Wire wire;
    KeyMacros macros(wire.macroKeys());
    wire.timeout = 300;

    macros.startRecordMacro();
    EXPECT_TRUE(TestAccess::timer(TestAccess::record(macros)).isActive());
    // Ticks 1 to 7 write one line each, and step() counts the ticks done.
    for (int tick = 1; tick <= 7; ++tick) {
        TestAccess::record(macros).performStep();
        EXPECT_EQ(TestAccess::record(macros).step(), tick);
        EXPECT_FALSE(macros.recordingOn());
        EXPECT_TRUE(TestAccess::timer(TestAccess::record(macros)).isActive());
    }
    EXPECT_EQ(wire.attempts, lines({"KEY_RED", "KEY_RED", "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                                    "KEY_HOME", "KEY_HOME"}));
    // For KEY_RED that is rcsim, a space, the key, " 0 300" and the line end: 5 + 1 + 7 + 6 + 2 =
    // 21.
    EXPECT_EQ(wire.attempts.first().size(), 21);
    // The eighth tick writes nothing: it ends the series, and only now does the toggle flip.
    TestAccess::record(macros).performStep();
    EXPECT_FALSE(TestAccess::timer(TestAccess::record(macros)).isActive());
    EXPECT_EQ(TestAccess::record(macros).step(), 0);
    EXPECT_TRUE(macros.recordingOn());
    EXPECT_EQ(wire.attempts.size(), 7);

    wire.attempts.clear();
    macros.startRecordMacro();
    // With the toggle on, the other series runs: three lines and the tick that ends it.
    EXPECT_EQ(runRecord(macros), 4);
    EXPECT_EQ(wire.attempts, lines({"KEY_BLUE", "KEY_RED", "KEY_HOME"}));
    EXPECT_FALSE(macros.recordingOn());

    wire.attempts.clear();
    macros.startRecordMacro();
    EXPECT_EQ(runRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 7);
}

TEST(KeyMacros, ClickOnARunningRecordStartsItOverWithoutFlipping) {
    Wire wire;
    KeyMacros macros(wire.macroKeys());
    macros.startRecordMacro();
    for (int tick = 0; tick < 5; ++tick)
        TestAccess::record(macros).performStep();
    // Five of the seven lines are out. The restart goes back to step 0 and leaves the toggle
    // alone, so the same series runs again from its first line, which makes 5 + 7 lines.
    macros.startRecordMacro();
    EXPECT_EQ(TestAccess::record(macros).step(), 0);
    EXPECT_FALSE(macros.recordingOn());
    EXPECT_EQ(runRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 5 + 7);
    EXPECT_EQ(wire.attempts.mid(5), lines({"KEY_RED", "KEY_RED", "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                                           "KEY_HOME", "KEY_HOME"}));
    EXPECT_TRUE(macros.recordingOn());
}

TEST(KeyMacros, ScartWritesTwoLinesPausesAndStopsAtTheFourthTick) {
    Wire wire;
    KeyMacros macros(wire.macroKeys());
    wire.timeout = -5;
    macros.startScartMacro();
    EXPECT_TRUE(TestAccess::timer(TestAccess::scart(macros)).isActive());
    TestAccess::scart(macros).performStep();
    TestAccess::scart(macros).performStep();
    TestAccess::scart(macros).performStep();
    EXPECT_EQ(TestAccess::scart(macros).step(), 3);
    EXPECT_TRUE(TestAccess::timer(TestAccess::scart(macros)).isActive());
    EXPECT_EQ(wire.attempts, lines({"KEY_SETUP", "KEY_YELLOW"}, " 0-5"));

    macros.startScartMacro(); // starts over
    EXPECT_EQ(TestAccess::scart(macros).step(), 0);
    for (int tick = 0; tick < 4; ++tick)
        TestAccess::scart(macros).performStep();
    EXPECT_FALSE(TestAccess::timer(TestAccess::scart(macros)).isActive());
    EXPECT_EQ(TestAccess::scart(macros).step(), 0);
    // Two lines from the three ticks before the restart and two from the four ticks after it.
    EXPECT_EQ(wire.attempts.size(), 4);
}

TEST(KeyMacros, RecordRunsItsCourseWithTheConnectionDown) {
    Wire wire;
    // The series is counted in ticks: a line that does not get through neither holds it up nor
    // keeps the toggle from flipping.
    wire.connected = false;
    KeyMacros macros(wire.macroKeys());
    macros.startRecordMacro();
    EXPECT_EQ(runRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 7);
    EXPECT_TRUE(macros.recordingOn());
}

TEST(KeyMacros, MacroLinesBypassTheRepeatGuard) {
    Wire wire;
    KeySender sender(wire.keys());
    int keyCommands = 0;
    QObject::connect(&sender, &KeySender::keySent, [&] { ++keyCommands; });
    KeyMacros macros(wire.macroKeys());
    sender.setTimeout(300);
    wire.timeout = 300;

    // The record series' KEY_HOME lines do not count for the guard: "Scart off" still goes.
    macros.startRecordMacro();
    runRecord(macros);
    EXPECT_EQ(sender.lastKeySent(), QString());
    EXPECT_FALSE(TestAccess::guardTimer(sender).isActive());
    EXPECT_EQ(keyCommands, 0) << "macro lines are no key commands for keyboard mode";
    sender.sendKey(QStringLiteral("KEY_HOME"));
    EXPECT_EQ(wire.attempts.size(), 8);
    // The two spaces before 300 mark this as a line of the sender; a macro line has one.
    EXPECT_EQ(wire.attempts.last(), QByteArray("rcsim KEY_HOME 0  300\r\n"));

    // Within the guard time "Scart off" sends nothing, while a macro line still goes.
    sender.sendKey(QStringLiteral("KEY_HOME"));
    EXPECT_EQ(wire.attempts.size(), 8);
    macros.startScartMacro();
    TestAccess::scart(macros).performStep();
    EXPECT_EQ(wire.attempts.size(), 9);
    // The macro line has not replaced KEY_HOME as the last key sent, so the guard compares the
    // next key with KEY_HOME as before.
    EXPECT_EQ(sender.lastKeySent(), QStringLiteral("KEY_HOME"));
}

} // namespace
