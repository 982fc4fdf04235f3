#pragma once

#include <QImage>

namespace kanalino {

// The remote-control picture for a screen of the given density, in device pixels and marked
// with that density: the picture drawn for 1x at 1x and below, the one drawn for 2x at 2x, and
// for any other density (1.25x, 1.5x, 3x) the 2x picture smoothly reduced or enlarged to the
// device size, so that the window is drawn and shaped from exactly the pixels it shows.
QImage remotePictureFor(qreal devicePixelRatio);

} // namespace kanalino
