#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kanalino {

// The answers of Neutrino's web server (nhttpd's /control/ API), read with bounded effort.

// A key command's and a popup's: the body "ok" (a line end allowed).
bool isNeutrinoOk(const QByteArray& body);
// /control/standby: "on" (in standby) or "off" (running).
std::optional<bool> neutrinoInStandby(const QByteArray& body);
// /control/zapto: the id of the channel shown, in hexadecimal digits.
QByteArray neutrinoChannelId(const QByteArray& body);
// /control/channellist: the name on the line of the channel `id` ("id name").
QString neutrinoChannelName(const QByteArray& body, const QByteArray& id);
// The "MAC:" line of /control/info?hwinfo, as "00:11:22:33:44:55".
QString neutrinoMac(const QByteArray& body);

// /control/info: its first line when it names Neutrino ("Tuxbox-Neutrino 2026.7.53",
// "Neutrino"), printable characters only, at most 64; empty for anything else.
QString neutrinoInfo(const QByteArray& body);
// The first line of /control/info?hwinfo: the model ("CST Neo (arm)"), printable characters
// only, at most 64.
QString neutrinoModel(const QByteArray& body);

} // namespace kanalino
