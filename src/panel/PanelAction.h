#pragma once

namespace kanalino {

// Everything a painted key or a keyboard-mode key can do. The first group are key commands
// for the box; the rest are operations of their own.
enum class PanelAction {
    digit1,
    digit2,
    digit3,
    digit4,
    digit5,
    digit6,
    digit7,
    digit8,
    digit9,
    digit0,
    red,
    green,
    yellow,
    blue,
    up,
    down,
    left,
    right,
    ok,
    home,
    help,
    setup,
    mute,
    volumeUp,
    volumeDown,
    power,

    recordMacro,
    scartMacro,
    cloneDvd,
    dvdDecrypter,
    powerDvd,
    tmpgEnc,
    mpegBrowser,
    minimiseToTray,
    sendMessage,
    restartLogin,
    endProgram,
    nothing,
};

// The key name a key command sends ("KEY_OK"), or nullptr for an action that is no key command.
const char* KeyNameOf(PanelAction action);

} // namespace kanalino
