#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

class QWidget;

namespace kanalino {

// The picture's pixels that are not the key colour, as a region of one-pixel-high runs (in the
// image's own pixels, whatever its device pixel ratio).
QRegion regionOutsideKeyColour(const QImage& image, QRgb key);

// Shapes the window to its picture: pixels of the key colour are neither drawn nor clickable.
// A picture with a device pixel ratio other than 1 shapes the window in device pixels.
void shapeToPicture(QWidget* window, const QImage& picture, QRgb key);

} // namespace kanalino
