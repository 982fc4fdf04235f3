#include "box/KeyMacros.h"
#include "box/KeySender.h"

#include "support/RecordingWire.h"

#include <gtest/gtest.h>

using namespace kanalino;

namespace {

using Wire = test::RecordingWire;

QList<QByteArray> Lines(std::initializer_list<const char*> keys, const char* suffix = " 0 300") {
    QList<QByteArray> lines;
    for (const char* key : keys)
        lines << "rcsim " + QByteArray(key) + suffix + "\r\n";
    return lines;
}

// Ticks T_REC until it stops (bounded), returning how many ticks that took.
int RunRecord(KeyMacros& macros) {
    int ticks = 0;
    while (macros.T_REC().isActive() && ticks < 50) {
        macros.T_REC_Timer();
        ++ticks;
    }
    return ticks;
}

TEST(KeyMacros, TimersAre300msAndIdleAtStart) {
    Wire wire;
    KeyMacros macros(wire.writer());
    EXPECT_EQ(macros.T_REC().interval(), 300);
    EXPECT_EQ(macros.T_ScarT().interval(), 300);
    EXPECT_FALSE(macros.T_REC().isActive());
    EXPECT_FALSE(macros.T_ScarT().isActive());
    EXPECT_EQ(macros.RecordingOn(), 0);
}

TEST(KeyMacros, RecordSeriesAlternateAndFlipTheToggleOnlyAtTheirEnd) {
    Wire wire;
    KeyMacros macros(wire.writer());
    macros.SetTimeouT(300);

    macros.BUT_RECORD_Click();
    EXPECT_TRUE(macros.T_REC().isActive());
    for (int tick = 1; tick <= 7; ++tick) {
        macros.T_REC_Timer();
        EXPECT_EQ(macros.RecordStep(), tick);
        EXPECT_EQ(macros.RecordingOn(), 0);
        EXPECT_TRUE(macros.T_REC().isActive());
    }
    EXPECT_EQ(wire.attempts, Lines({"KEY_RED", "KEY_RED", "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                                    "KEY_HOME", "KEY_HOME"}));
    EXPECT_EQ(wire.attempts.first().size(), 21);
    macros.T_REC_Timer();
    EXPECT_FALSE(macros.T_REC().isActive());
    EXPECT_EQ(macros.RecordStep(), 0);
    EXPECT_EQ(macros.RecordingOn(), -1);
    EXPECT_EQ(wire.attempts.size(), 7);

    wire.attempts.clear();
    macros.BUT_RECORD_Click();
    EXPECT_EQ(RunRecord(macros), 4);
    EXPECT_EQ(wire.attempts, Lines({"KEY_BLUE", "KEY_RED", "KEY_HOME"}));
    EXPECT_EQ(macros.RecordingOn(), 0);

    wire.attempts.clear();
    macros.BUT_RECORD_Click();
    EXPECT_EQ(RunRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 7);
}

TEST(KeyMacros, ClickOnARunningRecordStartsItOverWithoutFlipping) {
    Wire wire;
    KeyMacros macros(wire.writer());
    macros.BUT_RECORD_Click();
    for (int tick = 0; tick < 5; ++tick)
        macros.T_REC_Timer();
    macros.BUT_RECORD_Click();
    EXPECT_EQ(macros.RecordStep(), 0);
    EXPECT_EQ(macros.RecordingOn(), 0);
    EXPECT_EQ(RunRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 5 + 7);
    EXPECT_EQ(wire.attempts.mid(5), Lines({"KEY_RED", "KEY_RED", "KEY_RIGHT", "KEY_RED", "KEY_HOME",
                                           "KEY_HOME", "KEY_HOME"}));
    EXPECT_EQ(macros.RecordingOn(), -1);
}

TEST(KeyMacros, ScartWritesTwoLinesPausesAndStopsAtTheFourthTick) {
    Wire wire;
    KeyMacros macros(wire.writer());
    macros.SetTimeouT(-5);
    macros.BUT_Scart_Click();
    EXPECT_TRUE(macros.T_ScarT().isActive());
    macros.T_ScarT_Timer();
    macros.T_ScarT_Timer();
    macros.T_ScarT_Timer();
    EXPECT_EQ(macros.ScartStep(), 3);
    EXPECT_TRUE(macros.T_ScarT().isActive());
    EXPECT_EQ(wire.attempts, Lines({"KEY_SETUP", "KEY_YELLOW"}, " 0-5"));

    macros.BUT_Scart_Click(); // starts over
    EXPECT_EQ(macros.ScartStep(), 0);
    for (int tick = 0; tick < 4; ++tick)
        macros.T_ScarT_Timer();
    EXPECT_FALSE(macros.T_ScarT().isActive());
    EXPECT_EQ(macros.ScartStep(), 0);
    EXPECT_EQ(wire.attempts.size(), 4);
}

TEST(KeyMacros, RecordRunsItsCourseWithTheConnectionDown) {
    Wire wire;
    wire.connected = false;
    KeyMacros macros(wire.writer());
    macros.BUT_RECORD_Click();
    EXPECT_EQ(RunRecord(macros), 8);
    EXPECT_EQ(wire.attempts.size(), 7);
    EXPECT_EQ(macros.RecordingOn(), -1);
}

TEST(KeyMacros, MacroLinesBypassTheRepeatGuard) {
    Wire wire;
    KeyboardModeFlags flags;
    flags.KeyboardModeActive = true;
    KeySender sender(wire.writer(), flags);
    KeyMacros macros(wire.writer());
    sender.SetTimeouT(300);
    macros.SetTimeouT(300);

    // The record series' KEY_HOME lines do not count for the guard: "Scart off" still goes.
    macros.BUT_RECORD_Click();
    RunRecord(macros);
    EXPECT_EQ(sender.LastKeySent(), QString());
    EXPECT_FALSE(sender.T_Prell().isActive());
    EXPECT_TRUE(flags.KeyboardModeActive);
    sender.SendKeyCommand(QStringLiteral("KEY_HOME"));
    EXPECT_EQ(wire.attempts.size(), 8);
    EXPECT_EQ(wire.attempts.last(), QByteArray("rcsim KEY_HOME 0  300\r\n"));

    // Within the guard time "Scart off" sends nothing, while a macro line still goes.
    sender.SendKeyCommand(QStringLiteral("KEY_HOME"));
    EXPECT_EQ(wire.attempts.size(), 8);
    macros.BUT_Scart_Click();
    macros.T_ScarT_Timer();
    EXPECT_EQ(wire.attempts.size(), 9);
    EXPECT_EQ(sender.LastKeySent(), QStringLiteral("KEY_HOME"));
}

} // namespace
