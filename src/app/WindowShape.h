#pragma once

#include <QImage>
#include <QPalette>
#include <QRegion>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace kanalino {

// The key colour of the picture's surround, in the 0x00BBGGRR layout: RGB(11, 12, 13).
inline constexpr qint64 kTransparentColour = 0x000D0C0B;

// The union of one-pixel-high rectangles, one per maximal run of pixels whose colour differs
// from `key` in any of red, green or blue (alpha is ignored). A run that reaches the right
// edge ends at the image's width.
QRegion CreateRegionFromPicture(const QImage& image, QRgb key);

// Turns a colour value into RGB. Values are read as 32-bit signed: a non-negative value is
// 0x00BBGGRR; a negative one is a system colour, 0x80000000 | index, looked up in `palette`.
// Returns nothing for an index without a system colour.
std::optional<QRgb> TranslateColour(qint64 colour, const QPalette& palette);

// Makes the pixels of `picture` that have the colour `colour` transparent and click-through
// on `form` by masking the window to the picture's other pixels (on X11 the window's bounding
// shape). The picture is the window's own image, drawn at its top-left corner. Returns false,
// leaving the window as it was, when the colour cannot be translated or `form` is null.
bool ApplyTransparentColor(QWidget* form, const QImage& picture, qint64 colour);

} // namespace kanalino
