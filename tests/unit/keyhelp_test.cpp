// What the painted keys and the keyboard-mode keys tell a person about themselves.
#include "panel/HotZones.h"
#include "panel/KeyHelp.h"
#include "panel/KeyboardMode.h"

#include "support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

#include <set>

using namespace kanalino;

namespace {

// Wrapping one side in QByteArray makes == compare the characters, where two plain char pointers
// would compare addresses. The match is exact, including case, and the first zone of that name
// wins.
const HotZone& Zone(const char* name) {
    for (const HotZone& zone : hotZones()) {
        if (QByteArray(zone.name) == name)
            return zone;
    }
    // A misspelt zone name in a case ends its test with the name as the message, instead of
    // comparing the tooltip of some other zone.
    throw std::invalid_argument(name);
}

// The text is the whole tooltip in UTF-8, since the dash in it is not ASCII. An empty text expects
// the zone to have no tooltip.
struct ToolTipCase {
    const char* zone;
    const char* text;
};

class PaintedKeyToolTip : public ::testing::TestWithParam<ToolTipCase> {};

TEST_P(PaintedKeyToolTip, SaysWhatTheKeyDoesAndItsKeyboardKey) {
    EXPECT_EQ(toolTipOf(Zone(GetParam().zone)), QString::fromUtf8(GetParam().text));
}

// Where a key has a keyboard key, the tooltip is its name, a dash, that key and "in keyboard
// mode". The letter need not be the name's first: Setup is on V and Record on A.
INSTANTIATE_TEST_SUITE_P(
    KeysWithAKeyboardKey, PaintedKeyToolTip,
    ::testing::Values(ToolTipCase{"volumeUp", "Volume up — Home in keyboard mode"},
                      ToolTipCase{"volumeDown", "Volume down — End in keyboard mode"},
                      ToolTipCase{"up", "Up — Up arrow in keyboard mode"},
                      ToolTipCase{"left", "Left — Left arrow in keyboard mode"},
                      ToolTipCase{"ok", "OK — O in keyboard mode"},
                      ToolTipCase{"digit0", "Digit 0 — 0 in keyboard mode"},
                      ToolTipCase{"red", "Red — R in keyboard mode"},
                      ToolTipCase{"setup", "Setup — V in keyboard mode"},
                      ToolTipCase{"record", "Record — A in keyboard mode"},
                      ToolTipCase{"powerDvd", "PowerDVD — P in keyboard mode"},
                      ToolTipCase{"tmpgEnc", "TMPGEnc DVD Author — T in keyboard mode"},
                      ToolTipCase{"reset", "Log in to the box again — Q in keyboard mode"}));

// Without a keyboard key the dash and all that follows it are left out.
INSTANTIATE_TEST_SUITE_P(KeysOnlyTheMouseReaches, PaintedKeyToolTip,
                         ::testing::Values(ToolTipCase{"quit", "Quit Kanalino"},
                                           ToolTipCase{"minimise", "Hide to the notification area"},
                                           ToolTipCase{"send",
                                                       "Show the message on the television"},
                                           ToolTipCase{"tmpgEncRim", ""}));

TEST(KeyHelp, EveryKeyThatDoesSomethingHasADistinctName) {
    std::set<QString> names;
    for (const HotZone& zone : hotZones()) {
        // Zones that do nothing have no name to check.
        if (zone.action == PanelAction::Nothing)
            continue;
        EXPECT_FALSE(nameOf(zone.action).isEmpty()) << zone.name;
        // insert() gives false in second for a name already in the set, so two zones sharing a
        // name fail at the later one.
        EXPECT_TRUE(names.insert(nameOf(zone.action)).second) << zone.name;
    }
    // Also catches a zone table that came back empty or short, over which the loop would pass. It
    // counts painted keys, among them some the keyboard does not reach, so it differs from the 35
    // keyboard rows below.
    EXPECT_EQ(names.size(), 33u);
}

TEST(KeyHelp, ToolsAreNamedAndDescribedByTheToolTable) {
    for (const Tool& tool : tools()) {
        const PanelAction action = toolAction(tool.id);
        // toolAction() and launchedTool() have to undo each other for each tool in the table.
        EXPECT_EQ(launchedTool(action), tool.id) << tool.name;
        EXPECT_EQ(nameOf(action), QString::fromUtf8(tool.helpName));
        EXPECT_EQ(effectOf(action), QString::fromUtf8(tool.helpEffect));
    }
    // Actions that start no tool give no value, rather than some default tool id.
    EXPECT_EQ(launchedTool(PanelAction::Nothing), std::nullopt);
    EXPECT_EQ(launchedTool(PanelAction::Power), std::nullopt);
}

struct RowCase {
    const char* keyboardKey;
    const char* name;
    const char* effect;
};

class KeyboardModeRows : public ::testing::TestWithParam<RowCase> {};

// The first row with the wanted key decides and ends the test, so a second row for the same key
// would go unnoticed here.
TEST_P(KeyboardModeRows, NameTheKeyAndWhatItDoes) {
    const RowCase& want = GetParam();
    for (const KeyboardModeRow& row : keyboardModeTable()) {
        if (row.keyboardKey == QLatin1String(want.keyboardKey)) {
            EXPECT_EQ(row.name, QString::fromUtf8(want.name));
            EXPECT_EQ(row.effect, QString::fromUtf8(want.effect));
            return;
        }
    }
    // Reached only when no row matched; without it a missing row would pass, as no expectation had
    // run.
    ADD_FAILURE() << "no row for " << want.keyboardKey;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardModeRows,
    ::testing::Values(RowCase{"C", "CloneDVD", "starts CloneDVD or brings it to the front"},
                      RowCase{"U", "MPEG browser", "starts the MPEG browser"},
                      RowCase{"W", "Power", "sends KEY_POWER"},
                      RowCase{"Home", "Volume up", "sends KEY_VOLUMEUP"},
                      RowCase{"Right arrow", "Right", "sends KEY_RIGHT"},
                      RowCase{"Q", "Log in to the box again", "logs in to the box again"}));

TEST(KeyboardModeTable, ListsEveryKeyOnceInReadingOrder) {
    const auto rows = keyboardModeTable();
    ASSERT_EQ(rows.size(), 35u); // 37 polled keys less the code key and Scroll Lock
    QStringList keys;
    for (const KeyboardModeRow& row : rows)
        keys << row.keyboardKey;
    // The three slices cover the whole list: 6 named keys, 10 digits and 19 letters make 35.
    EXPECT_EQ(keys.mid(0, 6),
              (QStringList{"Up arrow", "Down arrow", "Left arrow", "Right arrow", "Home", "End"}));
    // Ten entries joined without a separator; 0 comes after 9, not before 1.
    EXPECT_EQ(keys.mid(6, 10).join(QString()), QStringLiteral("1234567890"));
    // The letters are in alphabetical order, with E, F, I, J, K, N and Z absent.
    EXPECT_EQ(keys.mid(16).join(QString()), QStringLiteral("ABCDGHLMOPQRSTUVWXY"));
}

// The README shows the table for people; it must say what the code does.
TEST(KeyboardModeTable, ReadmeShowsTheTableOfTheCode) {
    // The macro has to expand to a string literal, as it is joined to the relative path at compile
    // time.
    QFile readme(QStringLiteral(KANALINO_TEST_SUPPORT_DIR "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString table = keyboardModeTableMarkdown();
    // The table must occur as one unbroken piece, so a difference in spacing fails too. The
    // message prints the table in full, ready to be put into the README.
    EXPECT_TRUE(text.contains(table)) << "README.md should hold this table:\n"
                                      << table.toStdString();
}

// Each row's keyboard key is what keyboard mode polls for its action, and each action it polls
// has that key on its row: the tooltips and the table say what a press does.
TEST(KeyboardModeTable, EveryRowsKeyIsPolledForItsAction) {
    // Pairs of virtual key and action. Comparing whole sets checks both directions at once, and
    // their order does not matter.
    std::set<std::pair<int, int>> polled;
    for (const KeyboardMode::Binding& binding : KeyboardMode::bindings())
        polled.insert({binding.virtualKey, static_cast<int>(binding.action)});
    std::set<std::pair<int, int>> rows;
    // One past the last action, which holds as long as the tools' actions follow FirstTool without
    // gaps and nothing comes after them. With FirstTool at 30 and 6 tools, 0 to 35 would be tried.
    const int actions = static_cast<int>(PanelAction::FirstTool) + int(tools().size());
    for (int a = 0; a < actions; ++a) {
        const int key = keyboardKeyOf(static_cast<PanelAction>(a));
        // 0 stands for an action without a keyboard key.
        if (key != 0)
            rows.insert({key, a});
    }
    EXPECT_EQ(rows, polled);
    // Two empty sets would be equal as well; the count rules that out and agrees with the table's
    // 35 rows.
    EXPECT_EQ(rows.size(), 35u);
}

} // namespace
