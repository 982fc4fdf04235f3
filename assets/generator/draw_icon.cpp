// Draws the program icon for the desktop's icon theme, once for each size asked for:
//   kanalino-draw-icons FOLDER SIZE...  ->  FOLDER/SIZExSIZE/apps/kanalino.png
//
// Each size is drawn on its own pixel grid rather than scaled from one picture: edges fall on
// whole pixels, outlines stay one device pixel wide, and details too small to read at a size
// (the digit keys at 16 pixels, the highlights below 48) are left out instead of blurring.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QColor kOutline(10, 10, 12);
const QColor kPower(215, 30, 30);
const QColor kColourKeys[] = {QColor(212, 32, 32), QColor(31, 168, 58), QColor(232, 200, 28),
                              QColor(34, 85, 216)};
const QColor kPadRing(150, 155, 163);
const QColor kPadCentre(70, 74, 80);
const QColor kDigit(160, 165, 172);
const QColor kTextBox(64, 64, 0);

// The remote's proportions, in units of the icon's side.
struct Grid {
    int size;
    double unit(double fraction) const { return fraction * size; }
    // A length that stays at least one pixel.
    double len(double fraction) const { return std::max(1.0, std::round(fraction * size)); }
    // A coordinate on a whole pixel, so that edges are sharp.
    double snap(double fraction) const { return std::round(fraction * size); }
    // The body's corners.
    double corner() const { return std::max(1.5, unit(5.0 / 32)); }
};

QRectF bodyRect(const Grid& g) {
    // An even width on the even icon sizes keeps the middle on a pixel edge, so that the keys
    // lined up under each other are symmetric to the pixel.
    const double width = 2 * std::round(g.unit(6.5 / 32));
    return {(g.size - width) / 2, 0, width, double(g.size)};
}

// Small icons are drawn on the pixel grid: keys a few pixels across become squares of whole
// pixels, which read as keys, where a circle of two pixels would only be a smudge.
bool onPixelGrid(const Grid& g) {
    return g.size < 48;
}

void drawKey(QPainter& p, const Grid& g, QPointF centre, double radius) {
    if (!onPixelGrid(g)) {
        p.drawEllipse(centre, radius, radius);
        return;
    }
    const double side = std::max(1.0, std::round(2 * radius));
    p.drawRect(
        QRectF(std::round(centre.x() - side / 2), std::round(centre.y() - side / 2), side, side));
}

void drawBody(QPainter& p, const Grid& g, const QRectF& body) {
    QLinearGradient across(body.topLeft(), body.topRight());
    across.setColorAt(0, QColor(40, 42, 47));
    across.setColorAt(0.4, QColor(78, 82, 90));
    across.setColorAt(1, QColor(32, 34, 38));
    // A cosmetic pen is one device pixel at every size; drawn half a pixel inside the edge.
    QPen outline(kOutline, 1);
    outline.setCosmetic(true);
    p.setPen(outline);
    p.setBrush(across);
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), g.corner(), g.corner());

    if (g.size >= 48) {
        // Light from the upper left: a thin highlight down the left edge, a shade on the right.
        p.setPen(Qt::NoPen);
        QLinearGradient shine(body.topLeft(), body.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, 70));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(shine);
        const double inset = std::round(g.unit(1.5 / 32));
        p.drawRoundedRect(QRectF(body.left() + inset, body.top() + inset, std::max(1.0, inset),
                                 body.height() * 0.6),
                          inset / 2, inset / 2);
    }
}

void drawKeys(QPainter& p, const Grid& g, const QRectF& body) {
    p.setPen(Qt::NoPen);
    const double middle = body.center().x();
    const bool grid = onPixelGrid(g);
    // The pixels inside the one-pixel outline.
    const QRectF inner = body.adjusted(1, 1, -1, -1);

    // The power key, top right.
    p.setBrush(kPower);
    const double power = g.unit(1.7 / 32);
    if (grid) {
        const double side = std::max(2.0, std::round(2 * power));
        const double right = inner.right() - (g.size >= 32 ? 1 : 0);
        p.drawRect(QRectF(right - side, std::max(2.0, std::round(g.unit(4.0 / 32) - side / 2)),
                          side, side));
    } else {
        p.drawEllipse(QPointF(g.unit(19.5 / 32), g.unit(4.0 / 32)), power, power);
    }

    // The four colour keys in a row: on the pixel grid a bar of four colours, round keys above.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(kColourKeys[i]);
        if (grid) {
            const double width = std::max(1.0, std::floor(inner.width() / 4));
            const double left = inner.left() + std::round((inner.width() - 4 * width) / 2);
            p.drawRect(QRectF(left + i * width, g.snap(8.5 / 32), width, g.len(2.0 / 32)));
        } else {
            const double step = body.width() * 0.18;
            p.drawEllipse(QPointF(middle + (i - 1.5) * step, g.unit(8.5 / 32)), g.unit(1.0 / 32),
                          g.unit(1.0 / 32));
        }
    }

    // The direction pad: a ring with a darker OK key.
    const QPointF pad(middle, grid ? g.snap(14.5 / 32) : g.unit(14.5 / 32));
    const double ring = grid ? std::round(g.unit(4.2 / 32)) : g.unit(4.2 / 32);
    p.setBrush(kPadRing);
    p.drawEllipse(pad, ring, ring);
    p.setBrush(kPadCentre);
    drawKey(p, g, pad, grid ? 1.0 : g.unit(1.6 / 32));
    if (g.size >= 64) {
        // The four arrow notches on the ring.
        p.setBrush(QColor(110, 114, 122));
        const double notch = g.unit(0.45 / 32);
        const double reach = g.unit(3.0 / 32);
        for (const QPointF d : {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)})
            p.drawEllipse(pad + d * reach, notch, notch);
    }

    // The digit keys, three by three; at 16 pixels there is room for no more than a hint, and
    // no room for the text box.
    p.setBrush(kDigit);
    if (g.size < 24) {
        for (int row = 0; row < 2; ++row)
            p.drawRect(QRectF(inner.left(), pad.y() + ring + 2 + row * 2, inner.width(), 1));
        return;
    }
    const double step = grid ? std::round(g.unit(3.0 / 32)) : g.unit(3.0 / 32);
    const double rowStep = grid ? step : g.unit(2.6 / 32);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            drawKey(p, g, QPointF(middle + (col - 1) * step, g.unit(21.0 / 32) + row * rowStep),
                    g.unit(0.95 / 32));
    }

    // The text box near the bottom.
    p.setBrush(kTextBox);
    const double boxWidth = std::round(body.width() * 0.62);
    p.drawRect(QRectF(std::round(middle - boxWidth / 2), g.snap((grid ? 29.0 : 28.0) / 32),
                      boxWidth, g.len(1.6 / 32)));
}

QImage drawIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    const Grid g{size};
    const QRectF body = bodyRect(g);
    drawBody(p, g, body);
    // Keys stay inside the body's outline.
    QPainterPath inside;
    inside.addRoundedRect(body.adjusted(1, 1, -1, -1), g.corner() - 1, g.corner() - 1);
    p.setClipPath(inside);
    drawKeys(p, g, body);
    p.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString sized = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(sized) ||
            !drawIcon(size).save(sized + QStringLiteral("/kanalino.png"))) {
            std::fprintf(stderr, "cannot write the %d pixel icon in %s\n", size, qPrintable(sized));
            return 1;
        }
    }
    return 0;
}
