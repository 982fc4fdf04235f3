/*
 * Drives the two key macros by calling performStep() by hand, so no test waits for a timer, and
 * compares the lines written with the expected series. A RecordingWire takes the place of the
 * connection and notes each attempted write. One tick writes at most one line, and a series ends
 * on a later tick that writes nothing, stops the timer and sets the step back to 0. The last test
 * puts a KeySender on the same wire to show that macro lines and the guard against repeated keys
 * do not affect each other.
 */
#include "box/KeyMacros.h"
#include "box/KeySender.h"

#include "support/RecordingWire.h"

#include <gtest/gtest.h>

using namespace kanalino;

namespace {

using Wire = test::RecordingWire;

// The default suffix has one space before the timeout, while KeySender's lines have two. With
// KEY_RED this gives "rcsim KEY_RED 0 300\r\n", 6 + 7 + 6 + 2 = 21 bytes, the size checked below.
QList<QByteArray> lines(std::initializer_list<const char*> keys, const char* suffix = " 0 300") {
    QList<QByteArray> lines;
    for (const char* key : keys)
        lines << "rcsim " + QByteArray(key) + suffix + "\r\n";
    return lines;
}

// Ticks the record macro until it stops (bounded), returning how many ticks that took.
int runRecord(KeyMacros& macros) {
    int ticks = 0;
    // The bound keeps a macro that never stops from hanging the test; it returns 50 instead, which
    // no caller expects. The count includes the last, silent tick, so seven keys take 8 ticks.
    while (macros.record().timer().isActive() && ticks < 50) {
        macros.record().performStep();
        ++ticks;
    }
    return ticks;
}

TEST(KeyMacros, TimersAre300msAndIdleAtStart) {
    Wire wire;
    KeyMacros macros(wire.writer());
    EXPECT_EQ(macros.record().timer().interval(), 300);
    EXPECT_EQ(macros.scart().timer().interval(), 300);
    EXPECT_FALSE(macros.record().timer().isActive());
    EXPECT_FALSE(macros.scart().timer().isActive());
    EXPECT_FALSE(macros.recordingOn());
}

TEST(KeyMacros, RecordSeriesAlternateAndFlipTheToggleOnlyAtTheirEnd) {
    Wire wire;
    KeyMacros macros(wire.writer());
    macros.setTimeout(300);

    macros.startRecordMacro();
    EXPECT_TRUE(macros.record().timer().isActive());
    // The toggle must stay off through all seven writing ticks, because a series cut short must
    // not count as a recording begun.
    for (int tick = 1; tick <= 7; ++tick) {
        macros.record().performStep();
        EXPECT_EQ(macros.record().step(), tick);
        EXPECT_FALSE(macros.recordingOn());
        EXPECT_TRUE(macros.record().timer().isActive());
    }
    EXPECT_EQ(wire.attempts, lines({"KEY_RED", "KEY_RED", "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                                    "KEY_HOME", "KEY_HOME"}));
    EXPECT_EQ(wire.attempts.first().size(), 21);
    // The eighth tick writes no line, so the count stays at 7; it is the one that stops the timer
    // and flips the toggle.
    macros.record().performStep();
    EXPECT_FALSE(macros.record().timer().isActive());
    EXPECT_EQ(macros.record().step(), 0);
    EXPECT_TRUE(macros.recordingOn());
    EXPECT_EQ(wire.attempts.size(), 7);

    // With the toggle on, the other series runs: three keys and the closing tick make 4, and the
    // toggle goes back to off. The third start then gets the long series again.
    wire.attempts.clear();
    macros.startRecordMacro();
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
    KeyMacros macros(wire.writer());
    macros.startRecordMacro();
    for (int tick = 0; tick < 5; ++tick)
        macros.record().performStep();
    // Since the toggle has not flipped after five ticks, the restart picks the same series and
    // begins at its first key: 5 old lines plus 7 new ones.
    macros.startRecordMacro();
    EXPECT_EQ(macros.record().step(), 0);
    EXPECT_FALSE(macros.recordingOn());
    EXPECT_EQ(runRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 5 + 7);
    EXPECT_EQ(wire.attempts.mid(5), lines({"KEY_RED", "KEY_RED", "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                                           "KEY_HOME", "KEY_HOME"}));
    EXPECT_TRUE(macros.recordingOn());
}

TEST(KeyMacros, ScartWritesTwoLinesPausesAndStopsAtTheFourthTick) {
    Wire wire;
    KeyMacros macros(wire.writer());
    // A negative timeout puts its minus sign where a positive one has the space, hence "0-5" and
    // not "0 -5" in the expected suffix.
    macros.setTimeout(-5);
    macros.startScartMacro();
    EXPECT_TRUE(macros.scart().timer().isActive());
    macros.scart().performStep();
    macros.scart().performStep();
    macros.scart().performStep();
    EXPECT_EQ(macros.scart().step(), 3);
    EXPECT_TRUE(macros.scart().timer().isActive());
    EXPECT_EQ(wire.attempts, lines({"KEY_SETUP", "KEY_YELLOW"}, " 0-5"));

    macros.startScartMacro(); // starts over
    EXPECT_EQ(macros.scart().step(), 0);
    for (int tick = 0; tick < 4; ++tick)
        macros.scart().performStep();
    EXPECT_FALSE(macros.scart().timer().isActive());
    EXPECT_EQ(macros.scart().step(), 0);
    // Two lines come from the first run and two from the second; the pausing and stopping ticks
    // add none.
    EXPECT_EQ(wire.attempts.size(), 4);
}

TEST(KeyMacros, RecordRunsItsCourseWithTheConnectionDown) {
    Wire wire;
    // The wire still notes attempts while disconnected, so this shows that failed writes neither
    // stop the series nor keep the toggle from flipping.
    wire.connected = false;
    KeyMacros macros(wire.writer());
    macros.startRecordMacro();
    EXPECT_EQ(runRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 7);
    EXPECT_TRUE(macros.recordingOn());
}

TEST(KeyMacros, MacroLinesBypassTheRepeatGuard) {
    Wire wire;
    KeySender sender(wire.writer());
    int keyCommands = 0;
    QObject::connect(&sender, &KeySender::keySent, [&] { ++keyCommands; });
    KeyMacros macros(wire.writer());
    sender.setTimeout(300);
    macros.setTimeout(300);

    // The record series' KEY_HOME lines do not count for the guard: "Scart off" still goes.
    macros.startRecordMacro();
    runRecord(macros);
    EXPECT_EQ(sender.lastKeySent(), QString());
    EXPECT_FALSE(sender.guardTimer().isActive());
    EXPECT_EQ(keyCommands, 0) << "macro lines are no key commands for keyboard mode";
    sender.sendKey(QStringLiteral("KEY_HOME"));
    EXPECT_EQ(wire.attempts.size(), 8);
    EXPECT_EQ(wire.attempts.last(), QByteArray("rcsim KEY_HOME 0  300\r\n"));

    // Within the guard time "Scart off" sends nothing, while a macro line still goes.
    sender.sendKey(QStringLiteral("KEY_HOME"));
    EXPECT_EQ(wire.attempts.size(), 8);
    macros.startScartMacro();
    macros.scart().performStep();
    EXPECT_EQ(wire.attempts.size(), 9);
    // The macro line left the guard's memory alone; it still holds the key sent through the
    // sender.
    EXPECT_EQ(sender.lastKeySent(), QStringLiteral("KEY_HOME"));
}

} // namespace
