#include "app/WindowShape.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

namespace kanalino {

QRegion regionOutsideKeyColour(const QImage& image, QRgb key) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = key & 0x00ffffff;
    const int width = pixels.width();
    QRegion region;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && (line[x] & 0x00ffffff) == wanted)
                ++x;
            const int start = x;
            while (x < width && (line[x] & 0x00ffffff) != wanted)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void shapeToPicture(QWidget* window, const QImage& picture, QRgb key) {
    // X11 has no colour-keyed windows; the window's shape gives the same result for a window
    // whose image is its picture.
    const QRegion region = regionOutsideKeyColour(picture, key);
    if (picture.devicePixelRatio() == 1.0) {
        window->setMask(region);
        return;
    }
    // Qt would scale a widget's mask from picture pixels to device pixels in whole blocks,
    // letting key-coloured pixels show along every edge; the native window takes the
    // device-pixel region as it is.
    window->clearMask();
    window->winId();
    if (QPlatformWindow* native = window->windowHandle()->handle())
        native->setMask(region);
}

} // namespace kanalino
