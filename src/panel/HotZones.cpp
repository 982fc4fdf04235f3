#include "panel/HotZones.h"

#include <array>

namespace kanalino {

namespace {

using enum KeyShape;
using enum PanelAction;
using enum ToolId;

// Colours shared by many rows; other keys carry theirs as a number. A bare Green or Red in a row
// is its action, not a colour.
constexpr unsigned Grey = 0x8a8f96;
constexpr unsigned Light = 0xc9ccd1;

// Ordered so that each of the four overlapping pairs has its top zone first.
const std::array<HotZone, 34> kZones{{
    {"reset", {58, 11, 35, 21}, ContactAgain, Oval, Grey, "reset"},
    {"minimise", {118, 43, 21, 24}, MinimiseToTray, DashKey, Grey, ""},
    {"quit", {95, 22, 26, 31}, EndProgram, PowerKey, 0xd01818, ""},
    {"green", {43, 60, 26, 17}, Green, Oval, 0x1fa83a, ""},
    {"blue", {103, 74, 22, 21}, Blue, Oval, 0x2255d8, ""},
    {"yellow", {75, 60, 30, 17}, Yellow, Oval, 0xe8c81c, ""},
    {"red", {19, 76, 26, 17}, Red, Oval, 0xd42020, ""},
    {"record", {55, 80, 37, 21}, RecordMacro, Oval, 0xc81818, "REC"},
    {"help", {19, 104, 23, 27}, Help, Round, Grey, "?"},
    {"scart", {55, 104, 37, 17}, ScartMacro, Oval, Grey, "Scart"},
    {"setup", {103, 104, 23, 27}, Setup, Round, Grey, "d-box"},
    {"up", {59, 132, 28, 20}, Up, PadMark, Light, "up"},
    {"right", {87, 160, 28, 20}, Right, PadMark, Light, "right"},
    {"left", {35, 164, 28, 20}, Left, PadMark, Light, "left"},
    {"down", {59, 184, 28, 20}, Down, PadMark, Light, "down"},
    {"ok", {27, 212, 23, 23}, Ok, Round, Grey, "OK"},
    {"home", {99, 212, 19, 23}, Home, Round, Grey, "Home"},
    {"volumeDown", {35, 244, 30, 23}, VolumeDown, VolumeKey, Light, "-"},
    {"volumeUp", {83, 248, 30, 19}, VolumeUp, VolumeKey, Light, "+"},
    {"powerDvd", {19, 276, 37, 25}, toolAction(PowerDvd), Oval, Grey, "PDVD"},
    {"mute", {59, 280, 26, 19}, Mute, MuteKey, Light, ""},
    {"tmpgEnc", {91, 280, 33, 21}, toolAction(TmpgEnc), Oval, Grey, "T.Enc"},
    {"tmpgEncRim", {88, 280, 46, 27}, Nothing, RimOnly, Grey, ""},
    {"digit1", {27, 307, 23, 27}, Digit1, Round, Grey, "1"},
    {"digit2", {62, 312, 19, 23}, Digit2, Round, Grey, "2"},
    {"digit3", {99, 308, 19, 23}, Digit3, Round, Grey, "3"},
    {"digit4", {27, 336, 23, 23}, Digit4, Round, Grey, "4"},
    {"digit5", {62, 341, 23, 19}, Digit5, Round, Grey, "5"},
    {"digit6", {99, 337, 19, 23}, Digit6, Round, Grey, "6"},
    {"digit7", {27, 369, 23, 23}, Digit7, Round, Grey, "7"},
    {"digit8", {62, 366, 23, 23}, Digit8, Round, Grey, "8"},
    {"digit9", {99, 366, 23, 23}, Digit9, Round, Grey, "9"},
    {"digit0", {61, 392, 23, 27}, Digit0, Round, Grey, "0"},
    {"send", {53, 499, 37, 25}, SendMessage, Oval, Grey, "Send"},
}};

} // namespace

// The span views the constant table itself, so it stays valid while the program runs, and its
// order is the order of the hit test.
std::span<const HotZone> hotZones() {
    return kZones;
}

const HotZone* hotZoneAt(QPoint p) {
    // Compared here rather than by QRect::contains, a call into Qt per zone on every press.
    const int x = p.x();
    const int y = p.y();
    for (const HotZone& zone : kZones) {
        const QRect& r = zone.rect;
        if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom())
            return &zone;
    }
    return nullptr;
}

} // namespace kanalino
