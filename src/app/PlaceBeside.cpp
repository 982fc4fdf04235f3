/*
 * Works out where a window goes beside another one, then moves it there only if that differs from
 * where it already is.
 */
#include "app/PlaceBeside.h"

#include <QScreen>
#include <QWidget>

namespace kanalino {

namespace {
constexpr int kGap = 8;
}

QRect placeBeside(const QRect& window, const QRect& remote, const QRect& area) {
    // QRect::bottom() is the last row inside, hence the + 1. qMax keeps qBound's limits in order
    // when the window is taller than the area; it then starts at the area's top.
    const int lowest = qMax(area.top(), area.bottom() + 1 - window.height());
    const int top = qBound(area.top(), remote.top(), lowest);
    const QRect sized(QPoint(), window.size());
    // With remote.right() 299 and a width of 200, the window covers 308 to 507, so 507 is the
    // smallest area.right() that fits.
    if (remote.right() + kGap + window.width() <= area.right())
        return sized.translated(remote.right() + 1 + kGap, top);
    if (remote.left() - kGap - window.width() >= area.left())
        return sized.translated(remote.left() - kGap - window.width(), top);
    return window;
}

void moveBesideParent(QWidget& window) {
    const QWidget* remote = window.parentWidget();
    if (!remote || !remote->isVisible() || !remote->screen())
        return;
    const QRect own = window.frameGeometry();
    const QRect placed =
        placeBeside(own, remote->frameGeometry(), remote->screen()->availableGeometry());
    if (placed != own)
        window.move(placed.topLeft());
}

} // namespace kanalino
