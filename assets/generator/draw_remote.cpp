// Draws the remote-control picture (150 x 533), the same picture at twice the density for
// high-resolution screens (300 x 1066, saved beside it with Qt's "@2x" suffix), and the 32 x 32
// program icon.
//
// Everything outside the remote's body stays exactly the key colour RGB(11, 12, 13), which the
// window makes transparent; nothing inside the body may take that colour, or it would become a
// hole. The keys are painted from the hot-zone table, so picture and click areas cannot drift
// apart. The font is loaded from its file so that the output does not depend on the font setup.
#include "panel/HotZones.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>

namespace {

using kanalino::HotZone;
using kanalino::KeyShape;

const QColor kKey(11, 12, 13);
const QColor kTextBox(64, 64, 0);
const QColor kInk(28, 29, 32);
const QRect kTextBoxes[] = {{12, 38, 77, 16}, {15, 423, 114, 58}, {15, 483, 114, 16}};

QString gFamily = QStringLiteral("DejaVu Sans");

QFont letteringFont(qreal pixelSize, bool bold) {
    QFont font(gFamily);
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool isLight(const QColor& c) {
    return c.red() * 299 + c.green() * 587 + c.blue() * 114 > 150000;
}

QPainterPath bodyOutline() {
    // A handheld remote: rounded top, a faint waist below the direction pad, rounded bottom.
    QPainterPath path;
    path.moveTo(33, 3);
    path.lineTo(117, 3);
    path.cubicTo(137, 3, 146, 13, 146, 33);
    path.cubicTo(146, 150, 141, 230, 142, 300);
    path.cubicTo(143, 380, 145, 440, 145, 500);
    path.cubicTo(145, 521, 135, 530, 115, 530);
    path.lineTo(35, 530);
    path.cubicTo(15, 530, 5, 521, 5, 500);
    path.cubicTo(5, 440, 7, 380, 8, 300);
    path.cubicTo(9, 230, 4, 150, 4, 33);
    path.cubicTo(4, 13, 13, 3, 33, 3);
    path.closeSubpath();
    return path;
}

void drawBody(QPainter& p) {
    const QPainterPath body = bodyOutline();
    // Rounded across: dark at the sides, lighter just left of the middle where the light falls.
    QLinearGradient across(0, 0, 150, 0);
    across.setColorAt(0.0, QColor(26, 27, 31));
    across.setColorAt(0.12, QColor(50, 53, 59));
    across.setColorAt(0.40, QColor(60, 63, 70));
    across.setColorAt(0.85, QColor(40, 42, 47));
    across.setColorAt(1.0, QColor(24, 25, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(across);
    p.drawPath(body);

    // Fades a little towards the bottom.
    QLinearGradient down(0, 0, 0, 533);
    down.setColorAt(0.0, QColor(255, 255, 255, 14));
    down.setColorAt(0.5, QColor(255, 255, 255, 0));
    down.setColorAt(1.0, QColor(0, 0, 0, 40));
    p.setBrush(down);
    p.drawPath(body);

    // Sheen along the upper left rim, a darker rim line all round.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.2));
    p.save();
    p.setClipRect(QRect(0, 0, 75, 300));
    p.drawPath(body.translated(1.2, 1.2));
    p.restore();
    p.setPen(QPen(QColor(8, 8, 9, 170), 1.0));
    p.drawPath(body);

    // Recessed lower face that holds the display and the message line.
    QPainterPath face;
    face.addRoundedRect(QRectF(11.5, 417.5, 127, 109), 14, 14);
    QLinearGradient faceShade(0, 417, 0, 527);
    faceShade.setColorAt(0, QColor(30, 31, 35));
    faceShade.setColorAt(1, QColor(38, 40, 45));
    p.setBrush(faceShade);
    p.setPen(QPen(QColor(18, 19, 21), 1));
    p.drawPath(face);
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(24, 527), QPointF(126, 527));
}

void drawBrand(QPainter& p) {
    QFont font = letteringFont(10, true);
    font.setItalic(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QRectF(9, 13, 50, 14), Qt::AlignCenter, QStringLiteral("Kanalino"));
    p.setPen(QColor(214, 218, 224));
    p.drawText(QRectF(8, 12, 50, 14), Qt::AlignCenter, QStringLiteral("Kanalino"));
    // A small orange swoosh under the name.
    QPainterPath swoosh;
    swoosh.moveTo(14, 29);
    swoosh.quadTo(33, 33, 53, 27);
    p.setPen(QPen(QColor(232, 130, 30), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(swoosh);
}

// Fills a key body with a drop shadow, a top-lit gradient, a rim and a highlight.
void drawKeyBody(QPainter& p, const QPainterPath& shape, const QColor& colour) {
    const QRectF box = shape.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(shape.translated(0.6, 1.4));

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, colour.lighter(128));
    fill.setColorAt(0.55, colour);
    fill.setColorAt(1, colour.darker(125));
    p.setBrush(fill);
    p.setPen(QPen(colour.darker(190), 0.8));
    p.drawPath(shape);

    QRectF gloss(box.left() + box.width() * 0.2, box.top() + 1.2, box.width() * 0.6,
                 box.height() * 0.38);
    QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.save();
    p.setClipPath(shape);
    p.drawEllipse(gloss);
    p.restore();
}

QColor letterColour(const QColor& key) {
    return isLight(key) ? kInk : QColor(248, 248, 248);
}

void drawLettering(QPainter& p, const QRectF& box, const QString& text, const QColor& key,
                   qreal maxSize, bool bold) {
    if (text.isEmpty())
        return;
    qreal size = maxSize;
    QFont font = letteringFont(size, bold);
    while (size > 5 && QFontMetricsF(font).horizontalAdvance(text) > box.width() - 3) {
        size -= 0.5;
        font = letteringFont(size, bold);
    }
    p.setFont(font);
    if (!isLight(key)) {
        p.setPen(QColor(0, 0, 0, 110));
        p.drawText(box.translated(0.5, 0.7), Qt::AlignCenter, text);
    }
    p.setPen(letterColour(key));
    p.drawText(box, Qt::AlignCenter, text);
}

QPainterPath ellipse(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath roundedRect(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QRectF inset(const QRect& r, qreal by) {
    return QRectF(r).adjusted(by, by, -by, -by);
}

QRectF centredCircle(const QRect& r, qreal margin) {
    const qreal d = std::min(r.width(), r.height()) - 2 * margin;
    const QPointF c = QRectF(r).center();
    return QRectF(c.x() - d / 2, c.y() - d / 2, d, d);
}

void drawPowerSymbol(QPainter& p, const QRectF& circle) {
    const QPointF c = circle.center();
    const qreal r = circle.width() * 0.26;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 240), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - r, c.y() - r + 0.8, 2 * r, 2 * r), 60 * 16, -300 * 16);
    p.drawLine(QPointF(c.x(), c.y() - r - 1.5), QPointF(c.x(), c.y() + 0.3));
}

void drawMuteSymbol(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    QPainterPath speaker;
    speaker.moveTo(c.x() - 7, c.y() - 2);
    speaker.lineTo(c.x() - 4.5, c.y() - 2);
    speaker.lineTo(c.x() - 0.5, c.y() - 5.5);
    speaker.lineTo(c.x() - 0.5, c.y() + 5.5);
    speaker.lineTo(c.x() - 4.5, c.y() + 2);
    speaker.lineTo(c.x() - 7, c.y() + 2);
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(speaker);
    p.setPen(QPen(QColor(200, 30, 30), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + 2, c.y() - 3), QPointF(c.x() + 7, c.y() + 3));
    p.drawLine(QPointF(c.x() + 7, c.y() - 3), QPointF(c.x() + 2, c.y() + 3));
}

// The round direction pad under the four marks; its centre is not a key.
void drawPadBase(QPainter& p) {
    const QPointF centre(75, 168);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(centre + QPointF(0.6, 1.6), 43, 43);
    QRadialGradient ring(centre - QPointF(12, 14), 60);
    ring.setColorAt(0, QColor(128, 133, 141));
    ring.setColorAt(0.7, QColor(92, 96, 103));
    ring.setColorAt(1, QColor(62, 65, 71));
    p.setBrush(ring);
    p.setPen(QPen(QColor(24, 25, 28), 1));
    p.drawEllipse(centre, 42, 42);
    // Dished centre.
    QRadialGradient dish(centre + QPointF(4, 5), 17);
    dish.setColorAt(0, QColor(84, 88, 95));
    dish.setColorAt(1, QColor(52, 55, 60));
    p.setBrush(dish);
    p.setPen(QPen(QColor(255, 255, 255, 50), 0.8));
    p.drawEllipse(centre, 15, 15);
}

void drawPadMark(QPainter& p, const HotZone& zone, const QColor& colour) {
    const QPointF c = QRectF(zone.rect).center();
    const QPointF padCentre(75, 168);
    QPointF dir = c - padCentre;
    const qreal len = std::hypot(dir.x(), dir.y());
    dir /= len;
    const QPointF side(-dir.y(), dir.x());
    // A light arrow head pointing outwards.
    const QPointF tip = c + dir * 6.5;
    const QPointF back = c - dir * 3.5;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(back + side * 7.5);
    arrow.quadTo(c - dir * 1.0, back - side * 7.5);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(arrow.translated(0.5, 1.2));
    QLinearGradient fill(c - QPointF(0, 7), c + QPointF(0, 7));
    fill.setColorAt(0, colour.lighter(112));
    fill.setColorAt(1, colour.darker(112));
    p.setBrush(fill);
    p.setPen(QPen(colour.darker(160), 0.7));
    p.drawPath(arrow);
}

// A shallow trough from the minus key to the plus key with bars that grow to the right.
void drawVolumeRamp(QPainter& p) {
    QPainterPath trough;
    trough.moveTo(38, 266.5);
    trough.lineTo(111, 266.5);
    trough.lineTo(111, 247);
    trough.closeSubpath();
    p.setPen(QPen(QColor(20, 21, 24), 0.8));
    p.setBrush(QColor(34, 36, 40));
    p.drawPath(trough);
    for (int i = 0; i < 5; ++i) {
        const qreal x = 67 + i * 3.2;
        const qreal h = 3 + i * 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(201, 204, 209, 150 + i * 20));
        p.drawRect(QRectF(x, 264.5 - h, 2, h));
    }
}

void drawKey(QPainter& p, const HotZone& zone) {
    const QColor colour = QColor::fromRgb(zone.colour);
    const QString text = QString::fromUtf8(zone.lettering);
    switch (zone.shape) {
    case KeyShape::Oval: {
        const QRectF box = inset(zone.rect, 1.5);
        drawKeyBody(p, ellipse(box), colour);
        drawLettering(p, box.adjusted(1, 0, -1, 0), text, colour, box.height() * 0.52, true);
        break;
    }
    case KeyShape::Round: {
        const QRectF circle = centredCircle(zone.rect, 1.0);
        drawKeyBody(p, ellipse(circle), colour);
        const bool digit = text.size() == 1;
        drawLettering(p, circle.adjusted(0.5, 0, -0.5, 0), text, colour,
                      digit ? circle.height() * 0.6 : circle.height() * 0.42, digit);
        break;
    }
    case KeyShape::PowerKey: {
        const QRectF circle = centredCircle(zone.rect, 1.0);
        drawKeyBody(p, ellipse(circle), colour);
        drawPowerSymbol(p, circle);
        break;
    }
    case KeyShape::DashKey: {
        const QRectF box = QRectF(zone.rect).adjusted(2.5, 4.5, -2.5, -3.5);
        drawKeyBody(p, roundedRect(box, 5), colour);
        p.setPen(QPen(QColor(248, 248, 248), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.center().x() - 4, box.center().y() + 1),
                   QPointF(box.center().x() + 4, box.center().y() + 1));
        break;
    }
    case KeyShape::PadMark:
        drawPadMark(p, zone, colour);
        break;
    case KeyShape::VolumeKey: {
        const QRectF box = inset(zone.rect, 1.5);
        drawKeyBody(p, roundedRect(box, 6), colour);
        drawLettering(p, box.translated(0, -0.5), text == "-" ? QStringLiteral("\u2212") : text,
                      colour, box.height() * 0.85, true);
        break;
    }
    case KeyShape::MuteKey: {
        const QRectF box = inset(zone.rect, 1.0);
        drawKeyBody(p, ellipse(box), colour);
        drawMuteSymbol(p, box);
        break;
    }
    case KeyShape::RimOnly: {
        // The raised collar around the T.Enc key.
        const QRectF box = inset(zone.rect, 1.0);
        p.setPen(QPen(QColor(18, 19, 21), 0.8));
        QLinearGradient collar(box.topLeft(), box.bottomLeft());
        collar.setColorAt(0, QColor(78, 82, 89));
        collar.setColorAt(1, QColor(44, 46, 51));
        p.setBrush(collar);
        p.drawPath(roundedRect(box, 12));
        break;
    }
    }
}

void drawTextBoxes(QPainter& p) {
    for (const QRect& r : kTextBoxes) {
        // Bezel outside the box, then the box itself in its exact colour.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(255, 255, 255, 36), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(-1.5, -1.5, 1.5, 1.5), 2.5, 2.5);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(14, 15, 16));
        p.fillRect(r, kTextBox);
    }
}

// Only the body's own (antialiased) footprint may differ from the key colour: rims and shadows
// that spill past it are cut back to the key colour, and pixels of the footprint that the
// painting left on exactly the key colour are nudged off it, or they would become holes.
void keepSurroundClean(QImage& picture, int scale) {
    QImage coverage(picture.size(), QImage::Format_Grayscale8);
    coverage.fill(0);
    QPainter m(&coverage);
    m.scale(scale, scale);
    m.setRenderHint(QPainter::Antialiasing, true);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::white);
    m.drawPath(bodyOutline());
    m.end();
    const QRgb key = kKey.rgb() & 0xffffff;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* covered = coverage.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (covered[x] == 0)
                line[x] = kKey.rgb();
            else if ((line[x] & 0xffffff) == key)
                line[x] = qRgb(12, 12, 13);
        }
    }
}

// The picture at `scale` device pixels per picture pixel: the same drawing, so edges and
// lettering are drawn at that density rather than enlarged.
QImage drawPicture(int scale) {
    QImage picture(150 * scale, 533 * scale, QImage::Format_RGB32);
    picture.fill(kKey);
    QPainter p(&picture);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    drawBody(p);
    drawBrand(p);
    drawPadBase(p);
    drawVolumeRamp(p);
    const auto zones = kanalino::hotZones();
    // Bottom-most first, so that where zones overlap the top one is painted last.
    for (auto it = zones.rbegin(); it != zones.rend(); ++it)
        drawKey(p, *it);
    drawTextBoxes(p);
    p.end();
    keepSurroundClean(picture, scale);
    return picture;
}

QImage drawIcon() {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF body(9.5, 0.5, 13, 31);
    QLinearGradient across(body.topLeft(), body.topRight());
    across.setColorAt(0, QColor(40, 42, 47));
    across.setColorAt(0.4, QColor(78, 82, 90));
    across.setColorAt(1, QColor(32, 34, 38));
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(across);
    p.drawRoundedRect(body, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 30, 30));
    p.drawEllipse(QPointF(19.5, 4), 1.7, 1.7);
    const QColor colours[] = {QColor(212, 32, 32), QColor(31, 168, 58), QColor(232, 200, 28),
                              QColor(34, 85, 216)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawEllipse(QPointF(12.5 + i * 2.35, 8.5), 1.0, 1.0);
    }
    p.setBrush(QColor(150, 155, 163));
    p.drawEllipse(QPointF(16, 14.5), 4.2, 4.2);
    p.setBrush(QColor(70, 74, 80));
    p.drawEllipse(QPointF(16, 14.5), 1.6, 1.6);
    p.setBrush(QColor(160, 165, 172));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QPointF(13 + col * 3, 21 + row * 2.6), 0.95, 0.95);
    }
    p.setBrush(QColor(64, 64, 0));
    p.drawRect(QRectF(12, 28, 8, 1.6));
    p.end();
    return icon;
}

// A picture as the program shows it straight from its resources: 32-bit pixels of `format`
// (0xAARRGGBB; 0xffRRGGBB for RGB32) row after row, least significant byte first.
bool saveRawPixels(const QImage& picture, QImage::Format format, const QString& path) {
    const QImage pixels = picture.convertToFormat(format);
    QByteArray bytes;
    bytes.reserve(qsizetype(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = line[x];
            for (int shift = 0; shift < 32; shift += 8)
                bytes.append(char((pixel >> shift) & 0xff));
        }
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s remote.png icon.png\n", argv[0]);
        return 2;
    }
    // Regular and bold from their files, so no synthesised bold and no stand-in font.
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = QStringLiteral(KANALINO_FONT_DIR "/") + QLatin1String(file);
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
        if (families.isEmpty()) {
            std::fprintf(stderr, "cannot load the lettering font %s\n", qPrintable(path));
            return 1;
        }
        gFamily = families.first();
    }
    const QString picturePath = QString::fromLocal8Bit(argv[1]);
    QString densePath = picturePath;
    densePath.insert(densePath.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
    const auto rawBeside = [](QString path, const char* ending) {
        return path.replace(path.lastIndexOf(QLatin1Char('.')), 4, QLatin1String(ending));
    };
    const QString iconPath = QString::fromLocal8Bit(argv[2]);
    const QImage picture = drawPicture(1);
    const QImage icon = drawIcon();
    return picture.save(picturePath) &&
                   saveRawPixels(picture, QImage::Format_RGB32, rawBeside(picturePath, ".rgb32")) &&
                   drawPicture(2).save(densePath) && icon.save(iconPath) &&
                   saveRawPixels(icon, QImage::Format_ARGB32, rawBeside(iconPath, ".argb32"))
               ? 0
               : 1;
}
