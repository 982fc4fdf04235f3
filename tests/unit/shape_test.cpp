/*
 * Checks how a picture and a key colour become a region, and how that region becomes a window
 * mask. Small pictures are written as rows of letters, which picture() turns into an image. The
 * resulting region is then compared with hand-written rectangles, with the letters pixel by pixel,
 * and with a mask made by Qt. The remaining tests look at alpha, at a picture from the
 * application's resources and at the mask set on a widget.
 */
#include "app/WindowShape.h"

#include "app/Assets.h"
#include <QBitmap>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace kanalino;

namespace {

// The three channels differ from one another, so code that mixed up their order would miss the key
// pixels.
const QRgb kKey = qRgb(11, 12, 13);

// Rows of a small picture: '.' is the key colour, any other letter a colour of its own.
QImage picture(const std::vector<std::string>& rows) {
    // The first row sets the width for all rows. There must be at least one row, and the others
    // must be as long as the first, because the letters are read without a range check.
    const int w = static_cast<int>(rows.front().size());
    QImage image(w, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            switch (rows[y][x]) {
            case '.':
                image.setPixel(x, y, kKey);
                break;
            case 'b':
                image.setPixel(x, y, qRgb(11, 12, 14));
                break; // blue one off
            case 'g':
                image.setPixel(x, y, qRgb(11, 13, 13));
                break; // green one off
            case 'r':
                image.setPixel(x, y, qRgb(10, 12, 13));
                break; // red one off
            default:
                image.setPixel(x, y, qRgb(200, 30, 30));
                break;
            }
        }
    }
    return image;
}

std::vector<QRect> rects(const QRegion& region) {
    return {region.begin(), region.end()};
}

struct RegionCase {
    const char* name;
    std::vector<std::string> rows;
    // Each is x, y, width, height. The test unites them before comparing, so their order does not
    // matter.
    std::vector<QRect> expected; // the rectangles of the run scan
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RegionCase.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class RunScan : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RunScan, CoversExactlyTheNonKeyPixels) {
    const RegionCase& c = GetParam();
    const QImage image = picture(c.rows);
    QRegion expected;
    for (const QRect& r : c.expected)
        expected += r;
    const QRegion region = regionOutsideKeyColour(image, kKey);
    EXPECT_EQ(region, expected) << c.name;
    // Tests each pixel against the letters themselves, so a mistake in the hand-written rectangles
    // cannot hide one in the region.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(region.contains(QPoint(x, y)), c.rows[y][x] != '.')
                << c.name << " at " << x << "," << y;
    }
    // The same mask as Qt's own colour mask, so either may shape a window.
    const QRegion qtMask(QBitmap::fromImage(image.createMaskFromColor(kKey, Qt::MaskInColor)));
    EXPECT_EQ(region, qtMask) << c.name;
}

// In "..bgr.." the colours at x 2 to 4 differ from each other but form one run, {2, 0, 3, 1},
// because only the key colour ends a run. "x.xx.x." gives runs at 0, 2 and 5 with widths 1, 2 and
// 1.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RunScan,
    ::testing::Values(RegionCase{"one channel one off stays", {"..bgr.."}, {{2, 0, 3, 1}}},
                      RegionCase{"hole inside the outline",
                                 {"xxxxx", "x...x", "xxxxx"},
                                 {{0, 0, 5, 1}, {0, 1, 1, 1}, {4, 1, 1, 1}, {0, 2, 5, 1}}},
                      RegionCase{"line of key pixels only adds nothing",
                                 {".x.", "...", ".x."},
                                 {{1, 0, 1, 1}, {1, 2, 1, 1}}},
                      RegionCase{"line without key pixels is whole",
                                 {"xxxx", ".xx."},
                                 {{0, 0, 4, 1}, {1, 1, 2, 1}}},
                      RegionCase{"run reaching the right edge ends at the width",
                                 {"..xxx", "x...x"},
                                 {{2, 0, 3, 1}, {0, 1, 1, 1}, {4, 1, 1, 1}}},
                      RegionCase{"several runs on one line",
                                 {"x.xx.x."},
                                 {{0, 0, 1, 1}, {2, 0, 2, 1}, {5, 0, 1, 1}}},
                      RegionCase{"all key", {"...", "..."}, {}}));

TEST(RunScan, IgnoresAlphaAndPictureFormat) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(11, 12, 13, 0));
    image.setPixel(1, 0, qRgba(11, 12, 13, 255));
    image.setPixel(2, 0, qRgba(1, 2, 3, 128));
    // The key has alpha 77 while the two matching pixels have 0 and 255, so they drop out only if
    // alpha is ignored on both sides.
    const QRegion region = regionOutsideKeyColour(image, qRgba(11, 12, 13, 77));
    EXPECT_EQ(rects(region), std::vector<QRect>{QRect(2, 0, 1, 1)});
}

TEST(RunScan, RemotePictureGivesQtsColourMask) {
    kanalino::initAssets();
    const QImage picture(QStringLiteral(":/assets/remote.png"));
    // A picture that failed to load would have no size and stop here. Otherwise two empty regions
    // could compare equal below.
    ASSERT_EQ(picture.size(), QSize(150, 533));
    const QRegion region = regionOutsideKeyColour(picture, kKey);
    EXPECT_EQ(region,
              QRegion(QBitmap::fromImage(picture.createMaskFromColor(kKey, Qt::MaskInColor))));
    // Lines 0 to 532 only, never beyond the picture.
    EXPECT_EQ(region.boundingRect() & QRect(0, 0, 150, 533), region.boundingRect());
    // A key pixel in the corner and a coloured one in the middle show that the region is neither
    // full nor empty.
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_TRUE(region.contains(QPoint(75, 266)));
}

TEST(ShapeToPicture, MasksTheWindowToThePicture) {
    QWidget form;
    form.resize(5, 3);
    const QImage image = picture({"xxxxx", "x...x", "xxxxx"});
    shapeToPicture(&form, image, kKey);
    // The expected mask keeps the hole at x 1 to 3 of the middle line, so the widget is not just
    // cut to its outline.
    EXPECT_EQ(form.mask(), regionOutsideKeyColour(image, kKey));
}

} // namespace
