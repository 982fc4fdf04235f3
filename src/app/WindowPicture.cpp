/*
 * Remakes a window's picture and shape only when its pixel ratio differs from the last one
 * handled.
 */
#include "app/WindowPicture.h"

#include "app/RemotePicture.h"
#include "app/WindowShape.h"
#include "panel/Layout.h"

#include <QWidget>

namespace kanalino {

void WindowPicture::fitToScreen() {
    const qreal ratio = window_->devicePixelRatioF();
    if (ratio == madeFor_)
        return;
    // Stored even if the picture turns out null, so the same ratio is not tried again.
    madeFor_ = ratio;
    image_ = remotePictureFor(ratio);
    if (!image_.isNull())
        shapeToPicture(window_, image_, layout::kKeyColour);
}

} // namespace kanalino
