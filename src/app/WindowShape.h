#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

class QWidget;

namespace kanalino {

// The picture's pixels that are not the key colour, as a region of one-pixel-high runs.
QRegion RegionOutsideKeyColour(const QImage& image, QRgb key);

// Shapes the window to its picture: pixels of the key colour are neither drawn nor clickable.
void ShapeToPicture(QWidget* window, const QImage& picture, QRgb key);

} // namespace kanalino
