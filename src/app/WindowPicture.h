#pragma once

#include <QImage>

class QWidget;

namespace kanalino {

// The picture a window shows, made for the density of the screen the window is on, and the
// window's shape cut from it. Follows the window to a screen of another density.
class WindowPicture {
public:
    explicit WindowPicture(QWidget* window) : window_(window) {}

    // Picks the picture for the window's density and shapes the window to it, unless the
    // picture in hand was made for that density already. Cheap when nothing changed.
    void fitToScreen();
    const QImage& image() const { return image_; }

private:
    QWidget* window_;
    QImage image_;
    qreal madeFor_ = 0; // the density image_ was picked for
};

} // namespace kanalino
