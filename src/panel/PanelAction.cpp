/*
 * Sorts actions by enumeration value: the first 26 have a key name to send, and those from
 * FirstTool on map to tools.
 */
#include "panel/PanelAction.h"

#include <array>

namespace kanalino {

namespace {

constexpr std::array<const char*, 26> kKeyNames{
    "KEY_1",          "KEY_2",    "KEY_3",    "KEY_4",     "KEY_5",    "KEY_6",
    "KEY_7",          "KEY_8",    "KEY_9",    "KEY_0",     "KEY_RED",  "KEY_GREEN",
    "KEY_YELLOW",     "KEY_BLUE", "KEY_UP",   "KEY_DOWN",  "KEY_LEFT", "KEY_RIGHT",
    "KEY_OK",         "KEY_HOME", "KEY_HELP", "KEY_SETUP", "KEY_MUTE", "KEY_VOLUMEUP",
    "KEY_VOLUMEDOWN", "KEY_POWER"};

static_assert(static_cast<int>(PanelAction::Power) + 1 == kKeyNames.size(),
              "one key name per key command, in the order of PanelAction");

} // namespace

const char* keyNameOf(PanelAction action) {
    // The value is the array index: Digit1 (0) gives "KEY_1", while RecordMacro (26) is past the
    // end and gives nullptr.
    const auto index = static_cast<std::size_t>(action);
    return index < kKeyNames.size() ? kKeyNames[index] : nullptr;
}

std::optional<ToolId> launchedTool(PanelAction action) {
    // Signed arithmetic lets earlier actions come out negative: Power gives 25 - 33 = -8, hence no
    // tool.
    const int index = static_cast<int>(action) - static_cast<int>(PanelAction::FirstTool);
    if (index < 0 || index >= static_cast<int>(tools().size()))
        return std::nullopt;
    return static_cast<ToolId>(index);
}

} // namespace kanalino
