#include "box/BoxProtocol.h"

#include <QCoreApplication>

namespace kanalino {

// What a kind offers none of: `done` at once. The callbacks are taken by value for the kinds
// that keep them until the box answers.

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void BoxProtocol::askBouquets(BouquetsDone done) {
    done(Outcome<QList<Bouquet>>::failed(
        QCoreApplication::translate("BoxProtocol", "the box does not offer a channel list")));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void BoxProtocol::askChannels(const Bouquet&, ChannelsDone done) {
    done(Outcome<QList<Channel>>::failed(
        QCoreApplication::translate("BoxProtocol", "the box does not offer a channel list")));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void BoxProtocol::zap(const Channel&, ZapDone done) {
    done(QCoreApplication::translate("BoxProtocol", "the box does not offer zapping by channel"));
}

QString BoxProtocol::streamAddress(const BoxStatus&, QString* why) const {
    if (why)
        *why = QCoreApplication::translate("BoxProtocol", "the box does not stream its channels");
    return {};
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void BoxProtocol::askPicture(PictureDone done) {
    done(Outcome<QByteArray>::failed(QCoreApplication::translate(
        "BoxProtocol", "the box does not offer a picture of the television")));
}

} // namespace kanalino
