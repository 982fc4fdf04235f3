/*
 * Turns a button id or a clicked zone into its effect. ClickZone either hands the zone's button on
 * to Click or calls one of two operations directly; Click looks the id up in one constant table,
 * then sends a key name or calls the operation its row points to. The table holds no callables,
 * only pointers to members of PanelOperations, so what runs depends on the operations the
 * KeyButtons object was built with.
 */
#include "panel/KeyButtons.h"

#include <array>
#include <stdexcept>

namespace kanalino {

namespace {

using B = ButtonId;
using P = PanelOperations;
constexpr unsigned Grey = 0x808080;
constexpr unsigned Blue = 0x0000FF;
// The top byte is set, so this value cannot equal a 0xRRGGBB colour.
constexpr unsigned Sys = kSystemFace;

// Each row fills exactly one of its last two fields: a key name with a null operation, or the
// reverse. Click relies on this, because it applies the operation pointer without a null test once
// the key name is null. A new row needs a higher count, and a count above the number of rows would
// leave zeroed entries at the end.
const std::array<KeyButton, 38> kButtons{{
    {B::BUT_DBOX_1, "BUT_DBOX_1", "1", Grey, true, "KEY_1", nullptr},
    {B::BUT_DBOX_2, "BUT_DBOX_2", "2", Grey, true, "KEY_2", nullptr},
    {B::BUT_DBOX_3, "BUT_DBOX_3", "3", Grey, true, "KEY_3", nullptr},
    {B::BUT_DBOX_4, "BUT_DBOX_4", "4", Grey, true, "KEY_4", nullptr},
    {B::BUT_DBOX_5, "BUT_DBOX_5", "5", Grey, true, "KEY_5", nullptr},
    {B::BUT_DBOX_6, "BUT_DBOX_6", "6", Grey, true, "KEY_6", nullptr},
    {B::BUT_DBOX_7, "BUT_DBOX_7", "7", Grey, true, "KEY_7", nullptr},
    {B::BUT_DBOX_8, "BUT_DBOX_8", "8", Grey, true, "KEY_8", nullptr},
    {B::BUT_DBOX_9, "BUT_DBOX_9", "9", Grey, true, "KEY_9", nullptr},
    {B::BUT_DBOX_0, "BUT_DBOX_0", "0", Grey, true, "KEY_0", nullptr},
    {B::BUT_DBOX_RED, "BUT_DBOX_RED", "red", 0xFF0000, true, "KEY_RED", nullptr},
    {B::BUT_DBOX_GREEN, "BUT_DBOX_GREEN", "gr\u00fcn", 0x00FF00, true, "KEY_GREEN", nullptr},
    {B::BUT_DBOX_Yellow, "BUT_DBOX_Yellow", "gelb", 0xFFFF00, true, "KEY_YELLOW", nullptr},
    {B::BUT_DBOX_Blue, "BUT_DBOX_Blue", "blau", Blue, true, "KEY_BLUE", nullptr},
    {B::BUT_DBOX_UP, "BUT_DBOX_UP", "up", Blue, true, "KEY_UP", nullptr},
    {B::BUT_DBOX_Down, "BUT_DBOX_Down", "down", Blue, true, "KEY_DOWN", nullptr},
    {B::BUT_DBOX_Left, "BUT_DBOX_Left", "left", Blue, true, "KEY_LEFT", nullptr},
    {B::BUT_DBOX_Right, "BUT_DBOX_Right", "right", Blue, true, "KEY_RIGHT", nullptr},
    {B::BUT_DBOX_Ok, "BUT_DBOX_Ok", "ok", Grey, true, "KEY_OK", nullptr},
    {B::BUT_DBOX_Home, "BUT_DBOX_Home", "home", Grey, true, "KEY_HOME", nullptr},
    {B::BUT_DBOX_Help, "BUT_DBOX_Help", "?", Grey, true, "KEY_HELP", nullptr},
    {B::BUT_DBOX_Setup, "BUT_DBOX_Setup", "d-box", Grey, true, "KEY_SETUP", nullptr},
    {B::BUT_DBOX_Mute, "BUT_DBOX_Mute", "mute", Grey, true, "KEY_MUTE", nullptr},
    {B::BUT_DBOX_VolUP, "BUT_DBOX_VolUP", "vol+", Sys, true, "KEY_VOLUMEUP", nullptr},
    {B::BUT_DBOX_VolDOWN, "BUT_DBOX_VolDOWN", "vol -", Sys, true, "KEY_VOLUMEDOWN", nullptr},
    {B::BUT_DBOX_Power, "BUT_DBOX_Power", "Power", 0xC00000, false, "KEY_POWER", nullptr},
    {B::Command5, "Command5", "Scart off", Sys, true, "KEY_HOME", nullptr},
    {B::BUT_RECORD, "BUT_RECORD", "Record", 0xFF0000, true, nullptr, &P::StartRecordMacro},
    {B::BUT_Scart, "BUT_Scart", "Scart on", Sys, true, nullptr, &P::StartScartMacro},
    {B::BUT_clonedvd, "BUT_clonedvd", "Clone DVD", Sys, true, nullptr, &P::CloneDvd},
    {B::BUT_DVDdecrypter, "BUT_DVDdecrypter", "DVDdecryp.", Sys, true, nullptr, &P::DvdDecrypter},
    {B::BUT_Powerdvd, "BUT_Powerdvd", "Power DVD", Sys, true, nullptr, &P::PowerDvd},
    {B::BUT_tmpgnc, "BUT_tmpgnc", "Tmpgenc", Sys, true, nullptr, &P::Tmpgenc},
    {B::BUT_MpgBrowser, "BUT_MpgBrowser", "MpegBrowser", Sys, true, nullptr, &P::MpgBrowser},
    {B::BUT_MInimieren, "BUT_MInimieren", "_", Sys, true, nullptr, &P::MinimiseToTray},
    {B::Command2, "Command2", "Command2", Sys, true, nullptr, &P::MinimiseToTray},
    {B::Command1, "Command1", "Command1", Sys, true, nullptr, &P::RaiseOtherProgram},
    {B::butSendMessage, "butSendMessage", "<< send", Grey, true, nullptr, &P::PopupSend},
}};

} // namespace

std::span<const KeyButton> KeyButtonTable() {
    return kButtons;
}

// Linear search by id. The returned reference points into the constant table, so callers need not
// copy it; an id without a row throws.
const KeyButton& KeyButtonFor(ButtonId id) {
    for (const KeyButton& button : kButtons) {
        if (button.id == id)
            return button;
    }
    throw std::logic_error("key button missing from the table");
}

void KeyButtons::Click(ButtonId id) const {
    const KeyButton& button = KeyButtonFor(id);
    // The key name decides the path: BUT_DBOX_1 sends "KEY_1", while BUT_RECORD has none and goes
    // on to StartRecordMacro.
    if (button.keyName) {
        // Calling an empty std::function would throw, so with no sender set the click does
        // nothing.
        if (ops_.SendKeyCommand)
            ops_.SendKeyCommand(QString::fromLatin1(button.keyName));
        return;
    }
    Call(ops_.*(button.operation));
}

void KeyButtons::ClickZone(const HotZone& zone) const {
    switch (zone.action) {
    case ZoneAction::PerformButton:
        // A zone may carry no button; it is then ignored rather than dereferenced.
        if (zone.button)
            Click(*zone.button);
        break;
    case ZoneAction::RestartConnection:
        Call(ops_.RestartConnection);
        break;
    case ZoneAction::EndProgram:
        Call(ops_.EndProgram);
        break;
    case ZoneAction::Nothing:
        break;
    }
}

} // namespace kanalino
