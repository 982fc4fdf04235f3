/*
 * Holds the fixed facts about the remote's keys and the program's own operations, and finds them
 * by action. The values of PanelAction form three consecutive ranges: keys from 0, then
 * operations, then tools, whose rows are in the tool table. A lookup therefore subtracts the start
 * of a range and checks the bounds instead of searching. This works only while rows and
 * enumerators stay in the same order, which the static assertions enforce when compiling. Keyboard
 * mode takes the keys it polls from here too, so changing a row's key changes both the polling and
 * the help.
 */
#include "panel/PanelAction.h"

#include "platform/VirtualKeys.h"

#include <QtGlobal>

namespace kanalino {

namespace {

using enum PanelAction;

// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the English in the
// table. Its context must stay "KeyHelp", the one the help texts are looked up with later. The
// wire names are not marked, as they are sent and shown unchanged.
constexpr RemoteKey kKeys[] = {
    {Digit1, "KEY_1", QT_TRANSLATE_NOOP("KeyHelp", "Digit 1"), vk::digit('1')},
    {Digit2, "KEY_2", QT_TRANSLATE_NOOP("KeyHelp", "Digit 2"), vk::digit('2')},
    {Digit3, "KEY_3", QT_TRANSLATE_NOOP("KeyHelp", "Digit 3"), vk::digit('3')},
    {Digit4, "KEY_4", QT_TRANSLATE_NOOP("KeyHelp", "Digit 4"), vk::digit('4')},
    {Digit5, "KEY_5", QT_TRANSLATE_NOOP("KeyHelp", "Digit 5"), vk::digit('5')},
    {Digit6, "KEY_6", QT_TRANSLATE_NOOP("KeyHelp", "Digit 6"), vk::digit('6')},
    {Digit7, "KEY_7", QT_TRANSLATE_NOOP("KeyHelp", "Digit 7"), vk::digit('7')},
    {Digit8, "KEY_8", QT_TRANSLATE_NOOP("KeyHelp", "Digit 8"), vk::digit('8')},
    {Digit9, "KEY_9", QT_TRANSLATE_NOOP("KeyHelp", "Digit 9"), vk::digit('9')},
    {Digit0, "KEY_0", QT_TRANSLATE_NOOP("KeyHelp", "Digit 0"), vk::digit('0')},
    {Red, "KEY_RED", QT_TRANSLATE_NOOP("KeyHelp", "Red"), vk::letter('R')},
    {Green, "KEY_GREEN", QT_TRANSLATE_NOOP("KeyHelp", "Green"), vk::letter('G')},
    {Yellow, "KEY_YELLOW", QT_TRANSLATE_NOOP("KeyHelp", "Yellow"), vk::letter('Y')},
    {Blue, "KEY_BLUE", QT_TRANSLATE_NOOP("KeyHelp", "Blue"), vk::letter('B')},
    {Up, "KEY_UP", QT_TRANSLATE_NOOP("KeyHelp", "Up"), vk::Up},
    {Down, "KEY_DOWN", QT_TRANSLATE_NOOP("KeyHelp", "Down"), vk::Down},
    {Left, "KEY_LEFT", QT_TRANSLATE_NOOP("KeyHelp", "Left"), vk::Left},
    {Right, "KEY_RIGHT", QT_TRANSLATE_NOOP("KeyHelp", "Right"), vk::Right},
    {Ok, "KEY_OK", QT_TRANSLATE_NOOP("KeyHelp", "OK"), vk::letter('O')},
    {Home, "KEY_HOME", QT_TRANSLATE_NOOP("KeyHelp", "Home"), vk::letter('H')},
    {Help, "KEY_HELP", QT_TRANSLATE_NOOP("KeyHelp", "Help"), vk::letter('X')},
    {Setup, "KEY_SETUP", QT_TRANSLATE_NOOP("KeyHelp", "Setup"), vk::letter('V')},
    {Mute, "KEY_MUTE", QT_TRANSLATE_NOOP("KeyHelp", "Mute"), vk::letter('M')},
    {VolumeUp, "KEY_VOLUMEUP", QT_TRANSLATE_NOOP("KeyHelp", "Volume up"), vk::Home},
    {VolumeDown, "KEY_VOLUMEDOWN", QT_TRANSLATE_NOOP("KeyHelp", "Volume down"), vk::End},
    {Power, "KEY_POWER", QT_TRANSLATE_NOOP("KeyHelp", "Power"), vk::letter('W')},
};

// A keyboard key of 0 means that none performs the operation. Nothing needs its row as well: it
// keeps the range without a gap up to FirstTool, and its empty texts give an action that does
// nothing an empty name.
constexpr Operation kOperations[] = {
    {RecordMacro, QT_TRANSLATE_NOOP("KeyHelp", "Record"),
     QT_TRANSLATE_NOOP("KeyHelp", "starts or stops a recording (a series of keys)"),
     vk::letter('A')},
    {ScartMacro, QT_TRANSLATE_NOOP("KeyHelp", "Scart"),
     QT_TRANSLATE_NOOP("KeyHelp", "switches the box to the scart input (a series of keys)"),
     vk::letter('S')},
    {MinimiseToTray, QT_TRANSLATE_NOOP("KeyHelp", "Hide to the notification area"),
     QT_TRANSLATE_NOOP("KeyHelp", "hides the window to the notification area"), 0},
    {SendMessage, QT_TRANSLATE_NOOP("KeyHelp", "Show the message on the television"),
     QT_TRANSLATE_NOOP("KeyHelp", "shows the message on the television"), 0},
    {ContactAgain, QT_TRANSLATE_NOOP("KeyHelp", "Log in to the box again"),
     QT_TRANSLATE_NOOP("KeyHelp", "logs in to the box again"), vk::letter('Q')},
    {EndProgram, QT_TRANSLATE_NOOP("KeyHelp", "Quit Kanalino"),
     QT_TRANSLATE_NOOP("KeyHelp", "ends Kanalino at once"), 0},
    {ShowChannels, QT_TRANSLATE_NOOP("KeyHelp", "Channels"),
     QT_TRANSLATE_NOOP("KeyHelp", "opens the box's channel list"), vk::letter('L')},
    {Nothing, "", "", 0},
};

// Each table's rows in the order of PanelAction, each action once: a row is found by its action.
template <typename Row, std::size_t N>
constexpr bool inActionOrder(const Row (&rows)[N], int first) {
    // Row i must hold the action first + i, so a missing, doubled or swapped row fails at the
    // first place where the two differ.
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<int>(rows[i].action) != first + static_cast<int>(i))
            return false;
    return true;
}
static_assert(inActionOrder(kKeys, 0), "one row per key, in the order of PanelAction");
// With 26 keys and 8 operations, RecordMacro must be 26 and FirstTool 34. Comparing the sizes also
// catches a row missing at the end of a table, which the order check alone would pass.
static_assert(inActionOrder(kOperations, static_cast<int>(RecordMacro)) &&
                  static_cast<int>(RecordMacro) == std::size(kKeys) &&
                  static_cast<int>(FirstTool) == std::size(kKeys) + std::size(kOperations),
              "one row per operation, in the order of PanelAction, between the keys and tools");

} // namespace

std::span<const RemoteKey> remoteKeys() {
    return kKeys;
}

std::span<const Operation> operations() {
    return kOperations;
}

// The pointer goes into the static table, so it stays valid and nobody frees it. Keyboard mode
// also uses a non-null result to let an action repeat while its key is held.
const RemoteKey* remoteKeyOf(PanelAction action) {
    const auto index = static_cast<std::size_t>(action);
    return index < std::size(kKeys) ? &kKeys[index] : nullptr;
}

const char* keyNameOf(PanelAction action) {
    const RemoteKey* key = remoteKeyOf(action);
    return key ? key->wireName : nullptr;
}

int keyboardKeyOf(PanelAction action) {
    if (const RemoteKey* key = remoteKeyOf(action))
        return key->keyboardKey;
    if (const std::optional<ToolId> tool = launchedTool(action))
        return toolOf(*tool).keyboardKey;
    // Keys have returned above, so the unsigned subtraction cannot wrap for an enumerator.
    // ContactAgain, for example, is 30 and gives row 4, whose key is Q.
    const auto index = static_cast<std::size_t>(action) - std::size(kKeys);
    return index < std::size(kOperations) ? kOperations[index].keyboardKey : 0;
}

std::optional<ToolId> launchedTool(PanelAction action) {
    // Signed on purpose of the check below: RecordMacro gives 26 - 34 = -8 and is turned away,
    // while FirstTool gives 0, the first ToolId.
    const int index = static_cast<int>(action) - static_cast<int>(PanelAction::FirstTool);
    if (index < 0 || index >= static_cast<int>(tools().size()))
        return std::nullopt;
    return static_cast<ToolId>(index);
}

} // namespace kanalino
