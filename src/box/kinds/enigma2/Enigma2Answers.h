#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kanalino {

// The answers of Enigma2's web interface (OpenWebif's /api/, JSON), read with bounded effort.

// A key command's and a popup's: JSON with "result": true.
bool isEnigma2Ok(const QByteArray& body);

struct Enigma2Status {
    bool inStandby = false;
    QString channel;
};
// /api/statusinfo: "inStandby" (a string "true"/"false", or a JSON truth value) and
// "currservice_station".
std::optional<Enigma2Status> enigma2Status(const QByteArray& body);
// The first usable "mac" of "ifaces" in /api/deviceinfo, as "00:11:22:33:44:55".
QString enigma2Mac(const QByteArray& body);
// What the box calls itself, from /api/deviceinfo: its "brand" and "model" ("Vu+ Uno 4K SE"),
// else its "boxtype"; printable characters only, each part at most 64; empty when none.
QString enigma2Name(const QByteArray& body);

} // namespace kanalino
