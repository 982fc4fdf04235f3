#pragma once

#include "box/Guide.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kanalino {

class BoxLink;
class ChannelWindow;

// What the channel window shows, and what it asks of the box: the bouquets once per box and
// session, a bouquet's channels when it is chosen, a zap. Nothing is asked while the window is
// closed.
class ChannelChooser : public QObject {
    Q_OBJECT
public:
    // `link` must outlive this object; `window` is made at the first open.
    ChannelChooser(BoxLink& link, QWidget* windowParent, QObject* parent = nullptr);

    // "Channels…": the window opens and its lists load.
    void open();
    ChannelWindow& window();

private:
    void showBouquets(const QList<Bouquet>& bouquets);
    void chooseBouquet(int index);
    QString boxKey() const;

    BoxLink& link_;
    QWidget* windowParent_;
    QPointer<ChannelWindow> window_;
    QHash<QString, QList<Bouquet>> bouquets_; // by box, once asked
    QHash<QString, QString> chosen_;          // the bouquet last chosen, by box
    QList<Bouquet> shown_;
    unsigned asked_ = 0; // the latest request: an answer to an earlier one is not shown
};

} // namespace kanalino
