/*
 * Checks the pixels of the remote's picture and of the icon against the geometry that the window
 * shape, the text boxes and the hot zones count on. The fixture registers the resources once and
 * loads the picture anew for each test. The coordinates are pixels of the 150 by 533 picture, so a
 * changed picture or changed hot zones may need new numbers here.
 */
#include "app/WindowShape.h"
#include "panel/HotZones.h"

#include "app/Assets.h"
#include <QBitmap>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// The picture is compiled into a static library; its resource must be registered by name.
namespace {

using namespace kanalino;

// The colour around the body, which regionOutsideKeyColour() leaves out of the window's shape.
const QRgb kKey = qRgb(11, 12, 13);

class Artwork : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kanalino::initAssets(); }
    void SetUp() override {
        picture =
            QImage(QStringLiteral(":/assets/remote.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
    }
    // The masks drop the alpha byte, so just red, green and blue are compared.
    bool isKey(int x, int y) const { return (picture.pixel(x, y) & 0xffffff) == (kKey & 0xffffff); }
    QImage picture;
};

TEST_F(Artwork, HasThePictureSize) {
    EXPECT_EQ(picture.size(), QSize(150, 533));
}

TEST_F(Artwork, SurroundIsExactlyTheKeyColour) {
    // Corners well outside the rounded body.
    for (int d = 0; d < 6; ++d) {
        // Checks a triangle of 21 pixels in each corner; 149 and 532 are the last column and line.
        for (int e = 0; d + e < 6; ++e) {
            EXPECT_TRUE(isKey(d, e));
            EXPECT_TRUE(isKey(149 - d, e));
            EXPECT_TRUE(isKey(d, 532 - e));
            EXPECT_TRUE(isKey(149 - d, 532 - e));
        }
    }
    // Margins all round.
    for (int y = 0; y < 533; ++y) {
        for (int x : {0, 1, 2, 147, 148, 149})
            EXPECT_TRUE(isKey(x, y)) << x << "," << y;
    }
    for (int x = 0; x < 150; ++x) {
        for (int y : {0, 1, 531, 532})
            EXPECT_TRUE(isKey(x, y)) << x << "," << y;
    }
}

TEST_F(Artwork, BodyIsOneSolidPieceLineByLine) {
    // Every line holds at most one run of non-key pixels: no stray pixels outside the body
    // and no key-coloured holes inside it.
    for (int y = 0; y < picture.height(); ++y) {
        int runs = 0;
        for (int x = 0; x < picture.width(); ++x) {
            // A run starts at a body pixel whose left neighbour has the key colour. Testing x == 0
            // first avoids reading column -1.
            if (!isKey(x, y) && (x == 0 || isKey(x - 1, y)))
                ++runs;
        }
        EXPECT_LE(runs, 1) << "line " << y;
        if (y >= 4 && y <= 528) {
            EXPECT_EQ(runs, 1) << "line " << y;
        }
    }
}

TEST_F(Artwork, TextBoxAreasAreDarkOlive) {
    for (const QRect& box :
         {QRect(12, 38, 77, 16), QRect(15, 423, 114, 58), QRect(15, 483, 114, 16)}) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                ASSERT_EQ(picture.pixel(x, y) & 0xffffff, 0x404000u) << x << "," << y;
        }
    }
}

TEST_F(Artwork, EveryHotZoneLiesOnTheBody) {
    const QRegion shape = regionOutsideKeyColour(picture, kKey);
    for (const HotZone& zone : hotZones()) {
        EXPECT_FALSE(isKey(zone.rect.center().x(), zone.rect.center().y())) << zone.name;
        EXPECT_TRUE(shape.contains(zone.rect)) << zone.name;
    }
}

TEST_F(Artwork, PaintedKeysShowTheirColour) {
    // Most of each coloured key's zone is painted in a shade of that colour.
    for (const HotZone& zone : hotZones()) {
        const QColor want = QColor::fromRgb(zone.colour);
        // Greyish keys have no dependable hue to compare.
        if (want.saturation() < 100)
            continue;
        int matching = 0;
        for (int y = zone.rect.top(); y <= zone.rect.bottom(); ++y) {
            for (int x = zone.rect.left(); x <= zone.rect.right(); ++x) {
                const QColor got = picture.pixelColor(x, y);
                // Hue is a circle of 360 degrees: 350 and 10 differ by 340 in numbers, but 360 -
                // 340 = 20 makes them a match.
                const int hueGap = std::abs(got.hue() - want.hue());
                if (got.saturation() > 80 && std::min(hueGap, 360 - hueGap) < 25)
                    ++matching;
            }
        }
        // More than three tenths of the zone must match, in whole numbers: a zone of 30 by 19 has
        // 570 pixels and needs at least 172.
        EXPECT_GT(matching * 10, zone.rect.width() * zone.rect.height() * 3) << zone.name;
    }
}

// This test is outside the fixture, so it registers the resources itself.
TEST(Icon, IsA32PixelSquareOnTransparency) {
    kanalino::initAssets();
    const QImage icon(QStringLiteral(":/assets/icon.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
}

} // namespace
