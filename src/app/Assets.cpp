#include "app/Assets.h"

#include <QImageReader>
#include <QResource>
#include <QSysInfo>
#include <QtGlobal>

static void initKanalinoAssets() {
    Q_INIT_RESOURCE(kanalino_assets);
}

namespace kanalino {

void initAssets() {
    static const bool done = (initKanalinoAssets(), true);
    (void)done;
}

} // namespace kanalino

namespace kanalino {

QImage embeddedPixels(const QString& path, QSize size, QImage::Format format) {
    initAssets();
    const QResource raw(path);
    const qsizetype lineBytes = qsizetype(size.width()) * 4;
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian ||
        raw.compressionAlgorithm() != QResource::NoCompression ||
        raw.size() != lineBytes * size.height())
        return {};
    // A copy: the resource's bytes need not be 32-bit aligned, as an image's lines must be.
    return QImage(raw.data(), size.width(), size.height(), lineBytes, format).copy();
}

QImage embeddedPng(const QString& path) {
    initAssets();
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace kanalino
