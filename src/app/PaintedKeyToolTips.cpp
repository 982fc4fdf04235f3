#include "app/PaintedKeyToolTips.h"

#include "panel/HotZones.h"
#include "panel/KeyHelp.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace kanalino {

PaintedKeyToolTips::PaintedKeyToolTips(QWidget* window) : QObject(window), window_(window) {
    // The remote is rarely the active window (it is used beside the program being watched);
    // its keys should explain themselves all the same.
    window_->setAttribute(Qt::WA_AlwaysShowToolTips);
    window_->installEventFilter(this);
}

bool PaintedKeyToolTips::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const HotZone* zone = hotZoneAt(help->pos());
    const QString text = zone ? toolTipOf(*zone) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Shown until the pointer leaves the key.
        QToolTip::showText(help->globalPos(), text, window_, zone->rect);
    }
    return true;
}

} // namespace kanalino
