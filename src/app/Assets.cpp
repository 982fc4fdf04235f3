#include "app/Assets.h"

#include <QImageReader>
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

QImage embeddedPng(const QString& path) {
    initAssets();
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace kanalino
