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
    QString scheme{};  // "https": its web server speaks TLS; empty (or "http"): plain HTTP
    // The SHA-256 fingerprint of the TLS certificate accepted for it, in Base64 as the settings
    // keep it (hex with colons reads too); empty while none was accepted.
    QString certSha256{};

    // Whether the box has told what it calls itself.
    bool nameKnown() const { return !name.isEmpty() && name != address; }
    // What a person is shown: its name, else its address.
    QString shownName() const { return name.isEmpty() ? address : name; }
    // Host names match without regard to letter case, as the settings file matches them.
    bool isAt(const QString& other) const;

    // The address may be written as a web address with TLS, "https://192.168.1.30" or
    // "https://[fe80::1]:8443": the host alone, for every service of the box.
    QString host() const;
    // The web server's port that address gives; 0 when it gives none.
    quint16 givenWebPort() const;
    // TLS for the web server: the address says https:// or the box's scheme is https.
    bool usesTls() const;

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
