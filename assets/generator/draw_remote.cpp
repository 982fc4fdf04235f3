// Draws the remote-control picture (150 x 533) and the 32 x 32 program icon.
#include "panel/HotZones.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QImage picture(150, 533, QImage::Format_RGB32);
    picture.fill(QColor(11, 12, 13));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(40, 42, 46));
    p.drawRoundedRect(QRect(4, 4, 142, 525), 30, 30);
    for (const auto& zone : kanalino::HotZones()) {
        p.setBrush(QColor::fromRgb(zone.colour));
        p.drawEllipse(zone.rect);
    }
    p.end();
    QImage icon = picture.copy(0, 0, 150, 150).scaled(32, 32);
    return picture.save(argv[1]) && icon.save(argv[2]) ? 0 : 1;
}
