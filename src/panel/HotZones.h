#pragma once

#include "panel/PanelAction.h"

#include <QPoint>
#include <QRect>
#include <span>

namespace kanalino {

// How the artwork draws the key under a zone.
enum class KeyShape { Oval, Round, PowerKey, DashKey, PadMark, VolumeKey, MuteKey, RimOnly };

// A click area over a painted key of the remote-control picture.
struct HotZone {
    const char* name;
    QRect rect;
    PanelAction action;
    KeyShape shape;
    unsigned colour; // 0xRRGGBB of the painted key
    const char* lettering;
};

// All 34 zones, topmost first: where two overlap, the earlier one takes the click.
std::span<const HotZone> hotZones();

// The zone under a point of the picture, or nullptr for bare picture.
const HotZone* hotZoneAt(QPoint p);

} // namespace kanalino
