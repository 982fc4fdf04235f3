/*
 * Paints a small round light from one stored colour; each status change replaces that colour and
 * both texts together and schedules a repaint.
 */
#include "app/StatusLight.h"

#include "panel/Layout.h"

#include <QPainter>

namespace kanalino {

StatusLight::StatusLight(QWidget* parent) : QWidget(parent), colour_(0x9A9A9A) {
    setObjectName(QStringLiteral("statusLight"));
    setGeometry(layout::kStatusLight);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(tr("Status light"));
    showStatus(0x9A9A9A, tr("Box: not known yet"));
}

void StatusLight::showStatus(quint32 rgb, const QString& description) {
    colour_ = QColor::fromRgb(rgb);
    setToolTip(description);
    setAccessibleDescription(description);
    update();
}

void StatusLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20), 0.8));
    painter.setBrush(colour_);
    // The pen reaches 0.4 to each side of the ellipse's edge, so an inset of 0.5 keeps the whole
    // outline inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kanalino
