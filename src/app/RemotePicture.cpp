/*
 * Picks one of two embedded remote pictures by screen density and returns it in the pixel size the
 * window has there.
 */
#include "app/RemotePicture.h"

#include "app/Assets.h"
#include "panel/Layout.h"

#include <QtMath>

namespace kanalino {

QImage remotePictureFor(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0) {
        const QImage stored = embeddedPixels(QStringLiteral(":/assets/remote.rgb32"),
                                             layout::kPictureSize, QImage::Format_RGB32);
        // Without usable stored pixels the PNG is decoded instead, into the same format.
        if (!stored.isNull())
            return stored;
        return embeddedPng(QStringLiteral(":/assets/remote.png"))
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage picture =
        embeddedPng(QStringLiteral(":/assets/remote@2x.png")).convertToFormat(QImage::Format_RGB32);
    // The window's size in device pixels, rounded as Qt rounds it.
    const QSize device(qRound(layout::kPictureSize.width() * devicePixelRatio),
                       qRound(layout::kPictureSize.height() * devicePixelRatio));
    // At 1.25 a side of 101 becomes 126 device pixels (126.25 rounded); a picture that failed to
    // load stays null.
    if (!picture.isNull() && picture.size() != device)
        picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace kanalino
