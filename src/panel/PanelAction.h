#pragma once

#include "tools/ToolTable.h"

#include <optional>

namespace kanalino {

// Everything a painted key or a keyboard-mode key can do. The first group are key commands
// for the box; then operations of their own; last the tools, one action each (toolAction).
enum class PanelAction {
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Red,
    Green,
    Yellow,
    Blue,
    Up,
    Down,
    Left,
    Right,
    Ok,
    Home,
    Help,
    Setup,
    Mute,
    VolumeUp,
    VolumeDown,
    Power,

    RecordMacro,
    ScartMacro,
    MinimiseToTray,
    SendMessage,
    RestartLogin,
    EndProgram,
    Nothing,

    // Starts a tool or brings it to the front: FirstTool plus the tool's ToolId, one action
    // per row of the tool table.
    FirstTool,
};

// The action that starts the tool or brings it to the front.
constexpr PanelAction toolAction(ToolId tool) {
    return static_cast<PanelAction>(static_cast<int>(PanelAction::FirstTool) +
                                    static_cast<int>(tool));
}

// The tool an action starts, or none.
std::optional<ToolId> launchedTool(PanelAction action);

// The key name a key command sends ("KEY_OK"), or nullptr for an action that is no key command.
const char* keyNameOf(PanelAction action);

} // namespace kanalino
