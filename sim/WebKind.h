#pragma once

#include "Box.h"

#include <QByteArray>
#include <QList>
#include <span>
#include <utility>

namespace boxsim {

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case

    // The first value of a header (name in lower case), or an empty array.
    QByteArray header(const QByteArray& name) const;
    QByteArray path() const;
    QByteArray query() const;
    // The query's name=value pairs, percent-decoded, '+' as space (as both firmwares read
    // them); an item without '=' has an empty value.
    QList<std::pair<QByteArray, QByteArray>> parameters() const;
    // The value of the first parameter of that name; found tells whether there was one.
    QByteArray parameter(const QByteArray& name, bool* found = nullptr) const;
};

// What a request is answered with, before the server puts it on the wire.
struct Reply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray setCookie = {}; // a Set-Cookie header's value; none when empty
};

struct ServerOptions {
    bool keepAlive = false; // the Neutrino server's keep-alive, compiled out in the firmware
};

// One firmware's web server: its answers as a table of paths, and how its server frames them.
struct WebKind {
    const char* name; // as --kind and Kanalino's BoxKind= call it
    // The box's shell answers on its telnet port, by default (the old box); the others open
    // it only when --telnet-port is given.
    bool telnetByDefault;
    struct Route {
        const char* path;
        Reply (*answer)(Box& box, const HttpRequest& request);
    };
    std::span<const Route> routes;
    Reply (*notFound)(const HttpRequest& request);
    Reply (*unauthorized)();
    // The body of every answer when a test forces a status.
    const char* forcedBody;
    // The answer's bytes as the firmware's server writes them; keepOpen tells whether the
    // connection stays for another request.
    QByteArray (*frame)(const Reply& reply, const HttpRequest& request,
                        const ServerOptions& options, bool& keepOpen);

    // Its stream port (0: it has none) and what the firmware's stream server writes: the
    // header before a stream, a refusal (no such channel, standby) and a 401; the channel a
    // request's path names, -1 for none.
    quint16 streamPort = 0;
    QByteArray streamHeader = {};
    QByteArray streamRefused = {};
    QByteArray streamLoginAsked = {};
    int (*streamChannel)(const Box& box, const QByteArray& path) = nullptr;

    // The name of the firmware's session cookie (none: it keeps no sessions): a request
    // without one is given a new one, and a session whose request logged in needs no
    // Authorization after it.
    const char* sessionCookie = nullptr;
    // Its name over TLS, where the cookie is also marked Secure (none: the same name).
    const char* secureSessionCookie = nullptr;
    // What it answers a client outside its networks (none: it never refuses one).
    Reply (*ipRejected)() = nullptr;
};

// The kinds the simulator plays (WebKinds.cpp: one row each), the old box first; nullptr for a
// name it does not know.
const WebKind* webKindNamed(const QByteArray& name);
QList<QByteArray> webKindNames();

// The reason phrase of a status code.
QByteArray reasonPhrase(int status);
// The current time as HTTP writes it: "Sun, 06 Nov 1994 08:49:37 GMT".
QByteArray httpDate();

} // namespace boxsim
