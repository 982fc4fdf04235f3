#pragma once

#include <QImage>
#include <QString>

namespace kanalino {

// Registers the embedded picture and icon. They live in a static library, whose resource
// initialiser the linker would otherwise drop.
void initAssets();

// One of the embedded PNG pictures (":/assets/remote.png"). Read as PNG and nothing else:
// guessing the format would load every image-format plugin (GIF, ICO, JPEG and its library),
// some 3 ms of the start-up, for pictures that are always PNG.
QImage embeddedPng(const QString& path);

// One of the pictures the build also stored as the pixels the program shows (":/assets/
// remote.rgb32", ":/assets/icon.argb32": 32-bit pixels of `format`, least significant byte
// first, uncompressed): copied, with nothing to decode before the first frame. Null where
// that cannot be had (another size, a compressed resource, a big-endian machine).
QImage embeddedPixels(const QString& path, QSize size, QImage::Format format);

} // namespace kanalino
