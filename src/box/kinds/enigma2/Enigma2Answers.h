#pragma once

#include "box/Guide.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kanalino {

// The answers of Enigma2's web interface (OpenWebif's /api/, JSON), read with bounded effort.

// A key command's and a popup's: JSON with "result": true.
bool isEnigma2Ok(const QByteArray& body);

struct Enigma2Status {
    bool inStandby = false;
    QString channel;
    QString serviceRef; // "currservice_serviceref", the channel's service reference
    Volume volume;      // "volume", "muted"
};
// /api/statusinfo: "inStandby" (a string "true"/"false", or a JSON truth value) and
// "currservice_station".
std::optional<Enigma2Status> enigma2Status(const QByteArray& body);
// The first usable "mac" of "ifaces" in /api/deviceinfo, as "00:11:22:33:44:55".
QString enigma2Mac(const QByteArray& body);
// What the box calls itself, from /api/deviceinfo: its "brand" and "model" ("Vu+ Uno 4K SE"),
// else its "boxtype"; printable characters only, each part at most 64; empty when none.
QString enigma2Name(const QByteArray& body);

// /api/getservices: the bouquets (without sRef), or a bouquet's channels (with it), markers left
// out; nothing for an answer that is no list of services.
std::optional<QList<Bouquet>> enigma2Bouquets(const QByteArray& body);
std::optional<QList<Channel>> enigma2Channels(const QByteArray& body, int firstNumber);
// /api/epgnow?bRef=: what is on now on each channel of a bouquet, by service reference.
QHash<QString, Programme> enigma2NowList(const QByteArray& body);

// /api/getcurrent: the channel shown, its bouquet, and what is on now and next.
struct Enigma2Current {
    QString channel;
    QString serviceRef;
    QString bouquet;
    Programme now;
    Programme next;
    qint64 secondsLeft = 0; // of `now`, as the box counts them
};
std::optional<Enigma2Current> enigma2Current(const QByteArray& body);

// /api/zap: empty when the box zapped, else its words ("Service 'x' is blocked by parental
// Control"); nothing for an answer that is no zap's.
std::optional<QString> enigma2ZapRefusal(const QByteArray& body);

// /api/vol: "current" and "ismute".
std::optional<Volume> enigma2Volume(const QByteArray& body);

} // namespace kanalino
