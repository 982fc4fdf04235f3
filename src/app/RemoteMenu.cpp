#include "app/RemoteMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <utility>

namespace kanalino {

namespace {

// A round dot in the colour of the box's status, drawn for screens of up to twice the
// density; the current box's carries a check mark, since a menu style draws an item's icon in
// place of its check mark.
QIcon dot(quint32 rgb, bool checked) {
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 96), 2));
    painter.setBrush(QColor::fromRgb(rgb));
    painter.drawEllipse(QRectF(5, 5, 22, 22));
    if (checked) {
        const QPolygonF tick{{10.5, 16.5}, {14.5, 20.5}, {21.5, 11.5}};
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 160), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(tick);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(tick);
    }
    return QIcon(pixmap);
}

// A box's item: its name and its address, '&' shown as itself rather than as a mnemonic.
QString itemText(const BoxIdentity& box) {
    const QString text =
        box.nameKnown() ? QStringLiteral("%1 (%2)").arg(box.name, box.address) : box.address;
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

RemoteMenu::RemoteMenu(QObject* parent) : QObject(parent) {
    boxes_ = menu_.addMenu(tr("Boxes"));
    boxes_->setObjectName(QStringLiteral("boxesMenu"));
    find_ = menu_.addAction(tr("Find boxes on the network…"));
    menu_.addSeparator();
    channels_ = menu_.addAction(tr("Channels…"));
    watch_ = menu_.addAction(tr("Watch on this PC"));
    picture_ = menu_.addAction(tr("TV picture…"));
    menu_.addSeparator();
    menu_.setToolTipsVisible(true);
    wake_ = menu_.addAction(tr("Wake the box"));
    keyboardMode_ = menu_.addAction(tr("Keyboard mode"));
    keyboardMode_->setCheckable(true);
    menu_.addSeparator();
    quit_ = menu_.addAction(tr("Quit"));
    connect(find_, &QAction::triggered, this, &RemoteMenu::findRequested);
    connect(channels_, &QAction::triggered, this, &RemoteMenu::channelsRequested);
    connect(watch_, &QAction::triggered, this, &RemoteMenu::watchRequested);
    connect(picture_, &QAction::triggered, this, &RemoteMenu::pictureRequested);
    connect(wake_, &QAction::triggered, this, &RemoteMenu::wakeRequested);
    connect(keyboardMode_, &QAction::triggered, this, &RemoteMenu::keyboardModeChosen);
    connect(quit_, &QAction::triggered, this, &RemoteMenu::quitRequested);
    showBoxes({});
}

RemoteMenu::~RemoteMenu() = default;

void RemoteMenu::showBoxes(const QList<MenuBox>& boxes) {
    // The same boxes in the same order change in place, so that an open menu stays as it is
    // while a status comes in.
    const QList<QAction*> items = boxes_->actions();
    bool same = items.size() == boxes.size() && !boxes.isEmpty();
    for (qsizetype i = 0; same && i < boxes.size(); ++i)
        same = items[i]->data().toString() == boxes[i].box.address;
    if (!same) {
        boxes_->clear();
        delete std::exchange(group_, new QActionGroup(boxes_));
    }
    if (boxes.isEmpty()) {
        boxes_->addAction(tr("No box has answered yet"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const MenuBox& shown = boxes[i];
        QAction* item = same ? items[i] : boxes_->addAction(QString());
        if (!same) {
            item->setCheckable(true);
            item->setActionGroup(group_);
            item->setData(shown.box.address);
            connect(item, &QAction::triggered, this,
                    [this, address = shown.box.address] { emit boxChosen(address); });
        }
        item->setIcon(dot(shown.rgb, shown.current));
        item->setText(itemText(shown.box));
        item->setChecked(shown.current);
    }
}

void RemoteMenu::showKeyboardMode(bool on) {
    keyboardMode_->setChecked(on);
}

void RemoteMenu::showStreamOffer(const QString& whyNot) {
    watch_->setEnabled(whyNot.isEmpty());
    watch_->setToolTip(whyNot.isEmpty() ? tr("Opens the channel shown in your player")
                                        : tr("Not possible: %1").arg(whyNot));
}

} // namespace kanalino
