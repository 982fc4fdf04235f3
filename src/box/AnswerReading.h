#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace kanalino {

// What the kinds' answer readers share. Every reader takes any bytes (a box, or anything that
// answers on a network, may send anything) and says "nothing" rather than guess.

// The longest JSON answer read; more is not looked at.
inline constexpr qsizetype kLongestJson = 256 * 1024;

// The answer as a JSON object; nothing for anything else or an answer over `longest` bytes.
std::optional<QJsonObject> jsonObject(const QByteArray& body, qsizetype longest = kLongestJson);

// A truth value as JSON writes it, or as the strings "true" and "false" (some firmwares write
// them so); nothing for anything else.
std::optional<bool> truthOf(const QJsonValue& value);

// The first line of the first `within` bytes, printable ASCII only and trimmed, at most
// `longest` characters.
QString printableFirstLine(const QByteArray& body, qsizetype within, qsizetype longest);

// A MAC in any letter case with ':' or '-' between its six pairs, as "00:11:22:33:44:55";
// empty when it is not one (or all zeros).
QString normalisedMac(const QString& text);

} // namespace kanalino
