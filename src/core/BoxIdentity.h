#pragma once

#include <QString>
#include <QtGlobal>

namespace kanalino {

// Which box: what the box link reaches, the settings file remembers, the finder reports and the
// menu lists, one shape for all of them. The password is not part of it: it goes its own way.
struct BoxIdentity {
    QString address{}; // IPv4 or IPv6 address or host name, as typed, stored or found
    QString kind{};    // the kind's name as the settings file stores it; empty: the old box
    QString name{};    // what the box calls itself; empty or its address while it told nothing
    QString user{};    // HTTP Basic authentication's user name; none when empty
    QString mac{};     // "00:11:22:33:44:55"; empty until the box tells it

    // Whether the box has told what it calls itself.
    bool nameKnown() const { return !name.isEmpty() && name != address; }
    // What a person is shown: its name, else its address.
    QString shownName() const { return name.isEmpty() ? address : name; }
    // Host names match without regard to letter case, as the settings file matches them.
    bool isAt(const QString& other) const;

    friend bool operator==(const BoxIdentity&, const BoxIdentity&) = default;
};

// The ports a box is reached on; tests and the simulator give others.
struct BoxPorts {
    quint16 telnet = 23;
    quint16 http = 80;
    quint16 stream = 0; // the live stream's; 0: the one the box's kind streams on

    friend bool operator==(const BoxPorts&, const BoxPorts&) = default;
};

} // namespace kanalino
