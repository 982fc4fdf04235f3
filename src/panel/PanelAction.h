#pragma once

namespace kanalino {

// Everything a painted key or a keyboard-mode key can do. The first group are key commands
// for the box; the rest are operations of their own.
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
    CloneDvd,
    DvdDecrypter,
    PowerDvd,
    TmpgEnc,
    MpegBrowser,
    MinimiseToTray,
    SendMessage,
    RestartLogin,
    EndProgram,
    Nothing,
};

// The key name a key command sends ("KEY_OK"), or nullptr for an action that is no key command.
const char* keyNameOf(PanelAction action);

} // namespace kanalino
