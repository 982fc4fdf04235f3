#pragma once

#include "box/Guide.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kanalino {

// nhttpd's /control/ API: the requests of the guide, the volume and the television's picture,
// and the readers of their plain-text answers, for the kinds whose web server is nhttpd. Lines
// end in LF (a CR before it allowed); the readers take any bytes and keep what reads.

// A channel or bouquet id as it may go into a request: hexadecimal or decimal digits, at most
// 32 (the oldest firmwares number channels in decimal, later ones in hexadecimal).
bool isControlId(const QString& id);

QByteArray bouquetsTarget();                           // /control/getbouquets
QByteArray channelsTarget(const Bouquet& bouquet);     // /control/getbouquet?bouquet=N&mode=TV
QByteArray nowListTarget();                            // /control/epg?ext
QByteArray zapTarget(const QString& channelId);        // /control/zapto?<id>
QByteArray programmesTarget(const QString& channelId); // /control/epg?<id>
QByteArray volumeTarget();                             // /control/volume
QByteArray mutedTarget();                              // /control/volume?status
QByteArray setVolumeTarget(int percent);               // /control/volume?<0-100>
QByteArray setMutedTarget(bool muted);                 // /control/volume?mute, ?unmute
QByteArray screenshotTarget();                         // /control/screenshot?name=kanalino&...
QByteArray screenshotFileTarget();                     // /tmp/kanalino.png

// /control/getbouquets: "N Name" lines, N from 1 with gaps.
QList<Bouquet> controlBouquets(const QByteArray& body);
// /control/getbouquet: "number channel_id name" lines.
QList<Channel> controlChannels(const QByteArray& body);
// /control/epg?ext: what is on now on every channel that has a programme, by channel id:
// "channel_id start duration eventid title" lines.
QHash<QString, Programme> controlNowList(const QByteArray& body);
// /control/epg?<id>: "eventid start duration title" lines; the programme on at `now`, and the
// one after it.
std::pair<Programme, Programme> controlNowAndNext(const QByteArray& body, qint64 now);
// /control/volume: the level, 0 to 100; ?status: "1" muted, "0" not.
std::optional<int> controlVolume(const QByteArray& body);
std::optional<bool> controlMuted(const QByteArray& body);

} // namespace kanalino
