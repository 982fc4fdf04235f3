#pragma once

#include "box/BoxProtocol.h"
#include "box/Guide.h"

#include <QString>

#include <functional>

namespace kanalino {

// The guide, the volume and the television's picture of a box whose web server is nhttpd,
// through the link's web client (ControlApi.h has the requests and readers).
class ControlGuide {
public:
    explicit ControlGuide(BoxSession& session) : session_(session) {}

    void askBouquets(const BoxProtocol::BouquetsDone& done);
    // The bouquet's channels, then what is on now on each (one request for them all); without
    // that, the channels alone.
    void askChannels(const Bouquet& bouquet, const BoxProtocol::ChannelsDone& done);
    void zap(const Channel& channel, const BoxProtocol::ZapDone& done);
    void setVolume(int percent);
    void setMuted(bool muted);
    // The box writes its screenshot to a file of its web server, which is then fetched.
    void askPicture(const BoxProtocol::PictureDone& done);
    // The live stream of a channel: port 31339, "id=" and the channel's id.
    QString streamAddress(const QString& channelId) const;

    // For the status: what is on now and next on the channel, and the volume; a step that does
    // not answer is left out. `done` runs once, not at all when the protocol is dropped first.
    void askProgrammesAndVolume(const QString& channelId,
                                const std::function<void(BoxStatus)>& status,
                                const BoxStatus& seen);

private:
    void askVolume(const BoxStatus& seen, const std::function<void(BoxStatus)>& status);

    BoxSession& session_;
};

// The minutes left of a programme at `now`, rounded up.
int minutesLeft(const Programme& programme, qint64 now);

} // namespace kanalino
