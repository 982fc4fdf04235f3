#pragma once

#include <QRect>

class QWidget;

namespace kanalino {

// Where a window of the remote's (the channel list, the TV picture) first opens: beside the
// remote rather than over its keys, on the side with room in the screen's free `area`, top
// edges level. With no room on either side it opens where the system puts it: `window` as is.
QRect placeBeside(const QRect& window, const QRect& remote, const QRect& area);

// Moves `window` beside its parent, the remote, on the parent's screen.
void moveBesideParent(QWidget& window);

} // namespace kanalino
