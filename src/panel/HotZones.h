#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <span>

namespace kanalino {

// What a click on a painted key does. Key commands go through their key button; the
// rest are operations of their own.
enum class ButtonId {
    BUT_DBOX_1,
    BUT_DBOX_2,
    BUT_DBOX_3,
    BUT_DBOX_4,
    BUT_DBOX_5,
    BUT_DBOX_6,
    BUT_DBOX_7,
    BUT_DBOX_8,
    BUT_DBOX_9,
    BUT_DBOX_0,
    BUT_DBOX_RED,
    BUT_DBOX_GREEN,
    BUT_DBOX_Yellow,
    BUT_DBOX_Blue,
    BUT_DBOX_UP,
    BUT_DBOX_Down,
    BUT_DBOX_Left,
    BUT_DBOX_Right,
    BUT_DBOX_Ok,
    BUT_DBOX_Home,
    BUT_DBOX_Help,
    BUT_DBOX_Setup,
    BUT_DBOX_Mute,
    BUT_DBOX_VolUP,
    BUT_DBOX_VolDOWN,
    BUT_DBOX_Power,
    Command5,
    BUT_RECORD,
    BUT_Scart,
    BUT_clonedvd,
    BUT_DVDdecrypter,
    BUT_Powerdvd,
    BUT_tmpgnc,
    BUT_MpgBrowser,
    BUT_MInimieren,
    Command2,
    Command1,
    butSendMessage,
};

// Zone actions that are not a key button.
enum class ZoneAction {
    PerformButton,     // performs the Click of `button`
    RestartConnection, // the reset oval
    EndProgram,        // the power symbol
    Nothing,           // the rim of the T.Enc key
};

// How the artwork draws the key under a zone.
enum class KeyShape { Oval, Round, PowerKey, DashKey, PadMark, VolumeKey, MuteKey, RimOnly };

struct HotZone {
    const char* name;
    QRect rect;
    ZoneAction action;
    std::optional<ButtonId> button; // the button a PerformButton zone performs
    KeyShape shape;
    unsigned colour; // 0xRRGGBB of the painted key
    const char* lettering;
};

// All 34 zones, topmost first: where two overlap, the earlier one takes the click.
std::span<const HotZone> HotZones();

// The zone under a point of the picture, or nullptr for bare picture.
const HotZone* HotZoneAt(QPoint p);

} // namespace kanalino
