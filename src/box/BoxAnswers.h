#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kanalino {

// The answers of the boxes' web servers, read with bounded effort: every parser takes any
// bytes (a box may send anything) and says "nothing" rather than guess.

// Neutrino's key command and popup: the body "ok" (a line end allowed).
bool isNeutrinoOk(const QByteArray& body);
// Enigma2's key command and popup: JSON with "result": true.
bool isEnigma2Ok(const QByteArray& body);

// Neutrino's /control/standby: "on" (in standby) or "off" (running).
std::optional<bool> neutrinoInStandby(const QByteArray& body);
// Neutrino's /control/zapto: the id of the channel shown, in hexadecimal digits.
QByteArray neutrinoChannelId(const QByteArray& body);
// Neutrino's /control/channellist: the name on the line of the channel `id` ("id name").
QString neutrinoChannelName(const QByteArray& body, const QByteArray& id);
// The "MAC:" line of Neutrino's /control/info?hwinfo, as "00:11:22:33:44:55".
QString neutrinoMac(const QByteArray& body);

struct Enigma2Status {
    bool inStandby = false;
    QString channel;
};
// Enigma2's /api/statusinfo: "inStandby" (a string "true"/"false", or a JSON truth value) and
// "currservice_station".
std::optional<Enigma2Status> enigma2Status(const QByteArray& body);
// The first usable "mac" of "ifaces" in Enigma2's /api/deviceinfo, as "00:11:22:33:44:55".
QString enigma2Mac(const QByteArray& body);

// A MAC in any letter case with ':' or '-' between its six pairs, as "00:11:22:33:44:55";
// empty when it is not one (or all zeros).
QString normalisedMac(const QString& text);

} // namespace kanalino
