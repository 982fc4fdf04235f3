// The remote-control picture for screens of every density: the one drawn at twice the
// density, and the choice the window makes from the screen's device pixel ratio.
#include "app/Assets.h"
#include "app/RemotePicture.h"
#include "app/WindowShape.h"
#include "panel/HotZones.h"
#include "panel/Layout.h"

#include <QResource>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace kanalino;

namespace {

constexpr QRgb kKey = 0x0b0c0d;

bool isKey(const QImage& picture, int x, int y) {
    return (picture.pixel(x, y) & 0xffffff) == kKey;
}

// The first and last pixel of a line that are not the key colour; {-1, -1} for none.
std::pair<int, int> bodyRun(const QImage& picture, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        if (!isKey(picture, x, y)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

struct DensityCase {
    qreal ratio;
    QSize size;
};

class PictureForDensity : public ::testing::TestWithParam<DensityCase> {};

TEST_P(PictureForDensity, HasTheDeviceSizeAndRatio) {
    const QImage picture = remotePictureFor(GetParam().ratio);
    EXPECT_EQ(picture.size(), GetParam().size);
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), GetParam().ratio < 1 ? 1 : GetParam().ratio);
    // Still the remote's outline: key-coloured corners, body in the middle.
    EXPECT_TRUE(isKey(picture, 0, 0));
    EXPECT_TRUE(isKey(picture, picture.width() - 1, picture.height() - 1));
    EXPECT_FALSE(isKey(picture, picture.width() / 2, picture.height() / 2));
}

INSTANTIATE_TEST_SUITE_P(
    Densities, PictureForDensity,
    ::testing::Values(DensityCase{1.0, {150, 533}}, DensityCase{0.75, {150, 533}},
                      DensityCase{2.0, {300, 1066}}, DensityCase{1.5, {225, 800}},
                      DensityCase{1.25, {188, 666}}, DensityCase{3.0, {450, 1599}}));

// At 100 % the window shows the drawn picture, and the window and the tray the drawn icon,
// pixel for pixel, from pixels stored uncompressed in the program's resources: nothing to
// decode before the first frame.
struct StoredPixelsCase {
    const char* pixels;
    const char* png;
    QSize size;
    QImage::Format format;
};

class StoredPixels : public ::testing::TestWithParam<StoredPixelsCase> {};

TEST_P(StoredPixels, AreTheDrawnPicture) {
    const StoredPixelsCase& c = GetParam();
    const QImage stored = embeddedPixels(QLatin1String(c.pixels), c.size, c.format);
    const QImage drawn = QImage(QLatin1String(c.png)).convertToFormat(c.format);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), drawn.size());
    EXPECT_TRUE(stored == drawn) << "the stored pixels are not the drawn picture's";
    const QResource raw(QLatin1String(c.pixels));
    EXPECT_EQ(raw.compressionAlgorithm(), QResource::NoCompression);
    // Another size than stored is no picture.
    EXPECT_TRUE(embeddedPixels(QLatin1String(c.pixels), c.size + QSize(1, 0), c.format).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, StoredPixels,
    ::testing::Values(StoredPixelsCase{":/assets/remote.rgb32", ":/assets/remote.png",
                                       layout::kPictureSize, QImage::Format_RGB32},
                      StoredPixelsCase{":/assets/icon.argb32",
                                       ":/assets/icon.png",
                                       {32, 32},
                                       QImage::Format_ARGB32}));

TEST(PictureAtOneHundredPercent, IsTheStoredPixels) {
    const QImage picture = remotePictureFor(1.0);
    EXPECT_TRUE(picture == embeddedPixels(QStringLiteral(":/assets/remote.rgb32"),
                                          layout::kPictureSize, QImage::Format_RGB32));
    // Its lines are 32-bit aligned, as painting and the shape's scan read them.
    EXPECT_EQ(reinterpret_cast<quintptr>(picture.constBits()) % 4, 0u);
}

class DensePicture : public ::testing::Test {
protected:
    QImage dense = remotePictureFor(2.0);
    QImage plain = remotePictureFor(1.0);
};

TEST_F(DensePicture, IsDrawnAtTwiceTheDensityNotEnlarged) {
    // An enlarged picture repeats every pixel in 2 x 2 blocks; a drawn one does not.
    int blocksWithDifferentPixels = 0;
    for (int y = 0; y < dense.height(); y += 2) {
        for (int x = 0; x < dense.width(); x += 2) {
            const QRgb p = dense.pixel(x, y);
            blocksWithDifferentPixels += dense.pixel(x + 1, y) != p || dense.pixel(x, y + 1) != p ||
                                         dense.pixel(x + 1, y + 1) != p;
        }
    }
    EXPECT_GT(blocksWithDifferentPixels, 2000);
}

TEST_F(DensePicture, HasTheSameOutlineAsThePlainOne) {
    // Line by line, the body starts and ends where the plain picture's does on the same line or
    // a neighbouring one (the rounded ends turn fast), within two device pixels; and it is one
    // solid piece, with no key-coloured hole inside.
    for (int y = 8; y < dense.height() - 8; ++y) {
        const auto [first, last] = bodyRun(dense, y);
        ASSERT_GE(first, 0) << "line " << y;
        int lowFirst = dense.width(), highFirst = 0, lowLast = dense.width(), highLast = 0;
        for (int plainY = y / 2 - 1; plainY <= y / 2 + 1; ++plainY) {
            const auto [plainFirst, plainLast] = bodyRun(plain, plainY);
            lowFirst = std::min(lowFirst, 2 * plainFirst);
            highFirst = std::max(highFirst, 2 * plainFirst);
            lowLast = std::min(lowLast, 2 * plainLast + 1);
            highLast = std::max(highLast, 2 * plainLast + 1);
        }
        EXPECT_GE(first, lowFirst - 2) << "line " << y;
        EXPECT_LE(first, highFirst + 2) << "line " << y;
        EXPECT_GE(last, lowLast - 2) << "line " << y;
        EXPECT_LE(last, highLast + 2) << "line " << y;
        for (int x = first; x <= last; ++x)
            ASSERT_FALSE(isKey(dense, x, y)) << x << "," << y;
    }
}

TEST_F(DensePicture, TextBoxesAndKeysSitWhereThePanelExpectsThem) {
    for (const QRect& box : {layout::kAddressBox, layout::kConnectionLog, layout::kMessageBox}) {
        const QRect device(box.topLeft() * 2, box.size() * 2);
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x)
                ASSERT_EQ(dense.pixel(x, y) & 0xffffff, 0x404000u) << x << "," << y;
        }
    }
    const QRegion shape = regionOutsideKeyColour(dense, kKey);
    for (const HotZone& zone : hotZones())
        EXPECT_TRUE(shape.contains(QRect(zone.rect.topLeft() * 2, zone.rect.size() * 2)))
            << zone.name;
}

} // namespace
