#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

namespace kanalino::layout {

// The remote-control picture; every position of the panel is a pixel of it.
inline constexpr QSize kPictureSize{150, 533};
// The surround of the remote: never drawn, never clickable.
inline constexpr QRgb kKeyColour = 0xFF0B0C0D; // RGB(11, 12, 13)
// Where the window first appears on the desktop.
inline constexpr QPoint kStartPosition{181, 134};

// The three text boxes painted into the remote's display.
inline constexpr QRect kAddressBox{12, 38, 77, 16};
inline constexpr QRect kConnectionLog{15, 423, 114, 58};
inline constexpr QRect kMessageBox{15, 483, 114, 16};
// The box's status light, in the display's bezel right of the connection log.
inline constexpr QRect kStatusLight{131, 425, 6, 6};

} // namespace kanalino::layout
