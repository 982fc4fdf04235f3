#include "app/RemotePicture.h"

#include "app/Assets.h"
#include "panel/Layout.h"

#include <QResource>
#include <QSysInfo>
#include <QtMath>

namespace kanalino {

namespace {

// The picture at 100 % straight from the program's resources, where the build stored its
// pixels as the window paints them (0xffRRGGBB, least significant byte first, uncompressed):
// nothing to decode or copy before the first frame. Null where that cannot be had.
QImage pictureInPlace() {
    initAssets();
    const QResource raw(QStringLiteral(":/assets/remote.rgb32"));
    const QSize size = layout::kPictureSize;
    const qsizetype lineBytes = qsizetype(size.width()) * 4;
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian ||
        raw.compressionAlgorithm() != QResource::NoCompression ||
        raw.size() != lineBytes * size.height())
        return {};
    return QImage(raw.data(), size.width(), size.height(), lineBytes, QImage::Format_RGB32);
}

} // namespace

QImage remotePictureFor(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0) {
        const QImage inPlace = pictureInPlace();
        if (!inPlace.isNull())
            return inPlace;
        return embeddedPng(QStringLiteral(":/assets/remote.png"))
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage picture =
        embeddedPng(QStringLiteral(":/assets/remote@2x.png")).convertToFormat(QImage::Format_RGB32);
    // The window's size in device pixels, rounded as Qt rounds it.
    const QSize device(qRound(layout::kPictureSize.width() * devicePixelRatio),
                       qRound(layout::kPictureSize.height() * devicePixelRatio));
    if (!picture.isNull() && picture.size() != device)
        picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace kanalino
