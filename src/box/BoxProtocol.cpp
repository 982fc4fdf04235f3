#include "box/BoxProtocol.h"

namespace kanalino {

void BoxProtocol::askBouquets(BouquetsDone done) {
    done(Outcome<QList<Bouquet>>::failed(QStringLiteral("the box does not offer a channel list")));
}

void BoxProtocol::askChannels(const Bouquet&, ChannelsDone done) {
    done(Outcome<QList<Channel>>::failed(QStringLiteral("the box does not offer a channel list")));
}

void BoxProtocol::zap(const Channel&, ZapDone done) {
    done(QStringLiteral("the box does not offer zapping by channel"));
}

QString BoxProtocol::streamAddress(const BoxStatus&, QString* why) const {
    if (why)
        *why = QStringLiteral("the box does not stream its channels");
    return {};
}

void BoxProtocol::askPicture(PictureDone done) {
    done(Outcome<QByteArray>::failed(
        QStringLiteral("the box does not offer a picture of the television")));
}

} // namespace kanalino
