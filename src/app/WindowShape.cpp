#include "app/WindowShape.h"

#include <QWidget>

#include <array>

namespace kanalino {

QRegion CreateRegionFromPicture(const QImage& image, QRgb key) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = key & 0x00ffffff;
    const int width = pixels.width();
    QRegion region;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && (line[x] & 0x00ffffff) == wanted)
                ++x;
            const int start = x;
            while (x < width && (line[x] & 0x00ffffff) != wanted)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colour indices of the original platform (COLOR_SCROLLBAR = 0 ...
// COLOR_MENUBAR = 30), each mapped to the palette role that plays the same part here.
// Index 25 has no colour there and none here.
constexpr QPalette::ColorGroup A = QPalette::Active;
const std::array<std::optional<SystemColour>, 31> kSystemColours{{
    SystemColour{A, QPalette::Mid},                         // 0 scroll bar
    SystemColour{A, QPalette::Dark},                        // 1 desktop
    SystemColour{A, QPalette::Highlight},                   // 2 active caption
    SystemColour{QPalette::Inactive, QPalette::Highlight},  // 3 inactive caption
    SystemColour{A, QPalette::Window},                      // 4 menu
    SystemColour{A, QPalette::Base},                        // 5 window
    SystemColour{A, QPalette::Shadow},                      // 6 window frame
    SystemColour{A, QPalette::WindowText},                  // 7 menu text
    SystemColour{A, QPalette::Text},                        // 8 window text
    SystemColour{A, QPalette::HighlightedText},             // 9 caption text
    SystemColour{A, QPalette::Window},                      // 10 active border
    SystemColour{QPalette::Inactive, QPalette::Window},     // 11 inactive border
    SystemColour{A, QPalette::Dark},                        // 12 application workspace
    SystemColour{A, QPalette::Highlight},                   // 13 highlight
    SystemColour{A, QPalette::HighlightedText},             // 14 highlighted text
    SystemColour{A, QPalette::Button},                      // 15 button face
    SystemColour{A, QPalette::Dark},                        // 16 button shadow
    SystemColour{QPalette::Disabled, QPalette::Text},       // 17 grey text
    SystemColour{A, QPalette::ButtonText},                  // 18 button text
    SystemColour{QPalette::Inactive, QPalette::WindowText}, // 19 inactive caption text
    SystemColour{A, QPalette::Light},                       // 20 button highlight
    SystemColour{A, QPalette::Shadow},                      // 21 3-D dark shadow
    SystemColour{A, QPalette::Midlight},                    // 22 3-D light
    SystemColour{A, QPalette::ToolTipText},                 // 23 tool-tip text
    SystemColour{A, QPalette::ToolTipBase},                 // 24 tool-tip background
    std::nullopt,                                           // 25 unused
    SystemColour{A, QPalette::Link},                        // 26 hot-tracked item
    SystemColour{A, QPalette::Highlight},                   // 27 active caption gradient
    SystemColour{QPalette::Inactive, QPalette::Highlight},  // 28 inactive caption gradient
    SystemColour{A, QPalette::Highlight},                   // 29 highlighted menu item
    SystemColour{A, QPalette::Window},                      // 30 menu bar
}};

} // namespace

std::optional<QRgb> TranslateColour(qint64 colour, const QPalette& palette) {
    // Colour values are 32-bit: 0x8000000F arrives as a positive 64-bit number too.
    const auto value = static_cast<qint32>(static_cast<quint32>(colour & 0xffffffff));
    if (value >= 0) {
        if (value > 0x00ffffff)
            return std::nullopt;
        return qRgb(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
    }
    const quint32 bits = static_cast<quint32>(value);
    if ((bits & 0xffffff00u) != 0x80000000u)
        return std::nullopt;
    const quint32 index = bits & 0xffu;
    if (index >= kSystemColours.size() || !kSystemColours[index])
        return std::nullopt;
    return palette.color(kSystemColours[index]->group, kSystemColours[index]->role).rgb();
}

bool ApplyTransparentColor(QWidget* form, const QImage& picture, qint64 colour) {
    if (form == nullptr)
        return false;
    const std::optional<QRgb> key = TranslateColour(colour, form->palette());
    if (!key)
        return false;
    // The colour-key method of the original platform has no counterpart on X11; the window's
    // shape gives the same result for a window whose image is its picture.
    form->setMask(CreateRegionFromPicture(picture, *key));
    return true;
}

} // namespace kanalino
