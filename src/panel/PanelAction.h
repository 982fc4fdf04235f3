#pragma once

#include "tools/ToolTable.h"

#include <optional>
#include <span>

namespace kanalino {

// Everything a painted key or a keyboard-mode key can do. The first group are the remote's keys,
// key commands for the box (one row each in remoteKeys()); then operations of their own (one
// row each in operations()); last the tools, one action each (toolAction, a row of the tool
// table).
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
    ContactAgain,
    EndProgram,
    ShowChannels,
    Nothing,

    // Starts a tool or brings it to the front: FirstTool plus the tool's ToolId, one action
    // per row of the tool table.
    FirstTool,
};

// A key of the remote: the action that sends it, its name on the wire ("KEY_OK", which every
// box kind's own codes are keyed by), what a person calls it, and the keyboard-mode key that
// presses it (platform/VirtualKeys.h).
struct RemoteKey {
    PanelAction action;
    const char* wireName;
    const char* shownName;
    int keyboardKey;
};

// An operation of the program's own: what a person calls it and what it does, and the
// keyboard-mode key that performs it (0: none).
struct Operation {
    PanelAction action;
    const char* shownName;
    const char* effect;
    int keyboardKey;
};

// Every key of the remote, in the order of PanelAction; every operation, likewise.
std::span<const RemoteKey> remoteKeys();
std::span<const Operation> operations();

// The action that starts the tool or brings it to the front.
constexpr PanelAction toolAction(ToolId tool) {
    return static_cast<PanelAction>(static_cast<int>(PanelAction::FirstTool) +
                                    static_cast<int>(tool));
}

// The tool an action starts, or none.
std::optional<ToolId> launchedTool(PanelAction action);

// The key an action sends, or nullptr for an action that is no key command.
const RemoteKey* remoteKeyOf(PanelAction action);
// The key name a key command sends ("KEY_OK"), or nullptr for an action that is no key command.
const char* keyNameOf(PanelAction action);
// The keyboard-mode key that performs an action, from its row; 0 when none does.
int keyboardKeyOf(PanelAction action);

} // namespace kanalino
