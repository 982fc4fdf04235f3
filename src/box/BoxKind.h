#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <span>

namespace kanalino {

class BoxProtocol;
struct BoxSession;

// How the finder tells a box of one kind: what it asks, and how the answers read. The discovery
// layer asks; the kind only reads.
struct KindProbe {
    // A GET of this on the web port; nullptr: the kind is not asked on the web port.
    const char* question = nullptr;
    // Whether an answer to it (a 2xx body) says the box is of this kind.
    bool (*says)(const QByteArray& body) = nullptr;
    // Asked of every address of a scan (one kind at most). The other kinds' questions go only
    // to the addresses where it showed a sign of life and did not say.
    bool everyAddress = false;
    // Once it said: this, for what the box says it is (its model); nullptr: nothing more.
    const char* detailsQuestion = nullptr;
    QString (*modelOf)(const QByteArray& body) = nullptr;
    // Multicast DNS service types: announcing one of `announcedBy` says the box is of this
    // kind; a service of `askedWhenAnnounced` is asked `question` on its own port.
    std::span<const char* const> announcedBy = {};
    std::span<const char* const> askedWhenAnnounced = {};
    // The box says "login:" on the telnet port.
    bool telnetLogin = false;
};

// The keys the desktop's media keys and media widget press on a box of a kind, by the names
// its protocol sends (BoxLink::sendKey); empty: the kind has no such key.
struct MediaKeys {
    const char* channelUp = "";
    const char* channelDown = "";
    const char* play = "";
    const char* pause = "";
    const char* playPause = "";
    const char* stop = "";
};

// One kind of box: its row in the registry (BoxKinds.h) and the protocol that speaks to it.
struct BoxKind {
    const char* name;      // as BoxKind= and Kind= store it
    const char* shownName; // what the finder calls it
    // A box found as a kind of a higher rank is that kind (a newer box may have telnet open).
    int rank;
    KindProbe probe;
    MediaKeys mediaKeys;
    // The protocol for the current box of this kind.
    std::unique_ptr<BoxProtocol> (*open)(BoxSession& session);
};

} // namespace kanalino
