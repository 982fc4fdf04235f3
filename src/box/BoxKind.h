#pragma once

#include "box/BoxStatus.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kanalino {

// The kinds of box Kanalino drives: the old box by telnet, and today's firmwares over HTTP.
enum class BoxKind { Telnet, Neutrino, Enigma2 };

// BoxKind as stored ("telnet", "neutrino", "enigma2", in any letter case); anything else, and
// no value, is the old box.
BoxKind boxKindNamed(const std::optional<QString>& stored);

// What one kind of box is asked, and how its answers read: one row per kind. The targets are
// the request's path and query, percent-encoded, as they go out.
struct BoxKindRow {
    BoxKind kind;
    const char* name;
    // The key command for one of the painted keys' names ("KEY_OK"); empty when the box has
    // no such key.
    QByteArray (*keyTarget)(const QString& keyName);
    // Whether the box took a key command or popup.
    bool (*tookIt)(const QByteArray& body);
    // The popup with the text in UTF-8.
    QByteArray (*popupTarget)(const QString& text);
    // The status: the request, and what its answer says (nothing when it says nothing usable).
    const char* statusTarget;
    std::optional<BoxStatus> (*statusOf)(const QByteArray& body);
    // Where the channel's name comes from when the status does not tell it: the shown
    // channel's id, then the list of channels (empty: the status tells it).
    const char* channelIdTarget;
    const char* channelListTarget;
    // The device's details, with its MAC.
    const char* infoTarget;
    QString (*macOf)(const QByteArray& body);
};

// The row of an HTTP kind; nullptr for the old box, which speaks telnet.
const BoxKindRow* httpKindRow(BoxKind kind);

} // namespace kanalino
