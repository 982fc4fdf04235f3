#include "panel/HotZones.h"

#include <array>

namespace kanalino {

namespace {

using enum ZoneAction;
using enum KeyShape;
using B = ButtonId;

constexpr unsigned Grey = 0x8a8f96;
constexpr unsigned Light = 0xc9ccd1;

// Ordered so that each of the four overlapping pairs has its top zone first.
const std::array<HotZone, 34> kZones{{
    {"Image33", {58, 11, 35, 21}, RestartConnection, std::nullopt, Oval, Grey, "reset"},
    {"Image32", {118, 43, 21, 24}, PerformButton, B::BUT_MInimieren, DashKey, Grey, ""},
    {"BUT_Power", {95, 22, 26, 31}, EndProgram, std::nullopt, PowerKey, 0xd01818, ""},
    {"Image2", {43, 60, 26, 17}, PerformButton, B::BUT_DBOX_GREEN, Oval, 0x1fa83a, ""},
    {"Image4", {103, 74, 22, 21}, PerformButton, B::BUT_DBOX_Blue, Oval, 0x2255d8, ""},
    {"Image3", {75, 60, 30, 17}, PerformButton, B::BUT_DBOX_Yellow, Oval, 0xe8c81c, ""},
    {"Image1", {19, 76, 26, 17}, PerformButton, B::BUT_DBOX_RED, Oval, 0xd42020, ""},
    {"Image21", {55, 80, 37, 21}, PerformButton, B::BUT_RECORD, Oval, 0xc81818, "REC"},
    {"Image5", {19, 104, 23, 27}, PerformButton, B::BUT_DBOX_Help, Round, Grey, "?"},
    {"Image28", {55, 104, 37, 17}, PerformButton, B::BUT_Scart, Oval, Grey, "Scart"},
    {"Image6", {103, 104, 23, 27}, PerformButton, B::BUT_DBOX_Setup, Round, Grey, "d-box"},
    {"Image22", {59, 132, 28, 20}, PerformButton, B::BUT_DBOX_UP, PadMark, Light, "up"},
    {"Image25", {87, 160, 28, 20}, PerformButton, B::BUT_DBOX_Right, PadMark, Light, "right"},
    {"Image23", {35, 164, 28, 20}, PerformButton, B::BUT_DBOX_Left, PadMark, Light, "left"},
    {"Image24", {59, 184, 28, 20}, PerformButton, B::BUT_DBOX_Down, PadMark, Light, "down"},
    {"Image7", {27, 212, 23, 23}, PerformButton, B::BUT_DBOX_Ok, Round, Grey, "OK"},
    {"Image8", {99, 212, 19, 23}, PerformButton, B::BUT_DBOX_Home, Round, Grey, "Home"},
    {"Image10", {35, 244, 30, 23}, PerformButton, B::BUT_DBOX_VolDOWN, VolumeKey, Light, "-"},
    {"Image9", {83, 248, 30, 19}, PerformButton, B::BUT_DBOX_VolUP, VolumeKey, Light, "+"},
    {"Image29", {19, 276, 37, 25}, PerformButton, B::BUT_Powerdvd, Oval, Grey, "PDVD"},
    {"Image27", {59, 280, 26, 19}, PerformButton, B::BUT_DBOX_Mute, MuteKey, Light, ""},
    {"Image30", {91, 280, 33, 21}, PerformButton, B::BUT_tmpgnc, Oval, Grey, "T.Enc"},
    {"Image26", {88, 280, 46, 27}, Nothing, std::nullopt, RimOnly, Grey, ""},
    {"Image11", {27, 307, 23, 27}, PerformButton, B::BUT_DBOX_1, Round, Grey, "1"},
    {"Image12", {62, 312, 19, 23}, PerformButton, B::BUT_DBOX_2, Round, Grey, "2"},
    {"Image13", {99, 308, 19, 23}, PerformButton, B::BUT_DBOX_3, Round, Grey, "3"},
    {"Image14", {27, 336, 23, 23}, PerformButton, B::BUT_DBOX_4, Round, Grey, "4"},
    {"Image15", {62, 341, 23, 19}, PerformButton, B::BUT_DBOX_5, Round, Grey, "5"},
    {"Image16", {99, 337, 19, 23}, PerformButton, B::BUT_DBOX_6, Round, Grey, "6"},
    {"Image17", {27, 369, 23, 23}, PerformButton, B::BUT_DBOX_7, Round, Grey, "7"},
    {"Image18", {62, 366, 23, 23}, PerformButton, B::BUT_DBOX_8, Round, Grey, "8"},
    {"Image19", {99, 366, 23, 23}, PerformButton, B::BUT_DBOX_9, Round, Grey, "9"},
    {"Image20", {61, 392, 23, 27}, PerformButton, B::BUT_DBOX_0, Round, Grey, "0"},
    {"Image31", {53, 499, 37, 25}, PerformButton, B::butSendMessage, Oval, Grey, "Send"},
}};

} // namespace

std::span<const HotZone> HotZones() {
    return kZones;
}

const HotZone* HotZoneAt(QPoint p) {
    for (const HotZone& zone : kZones) {
        if (zone.rect.contains(p))
            return &zone;
    }
    return nullptr;
}

} // namespace kanalino
