// The old box's web server: only the popup of /control/message, read as Windows-1252.

#include "EventLog.h"
#include "WebKind.h"
#include "text/Windows1252.h"

#include <array>

namespace boxsim {

namespace {

Reply notFound(const HttpRequest&) {
    return {404, "text/plain", "error\n"};
}

Reply message(Box&, const HttpRequest& request) {
    if (request.method != "GET")
        return notFound(request);
    // The query is split before decoding, so an escaped '&' stays in the text: "popup=a%26b"
    // prints "a&b". A '+' stays a plus here, unlike in parameters(). The first popup counts, and a
    // query without one is still answered "ok".
    for (const QByteArray& pair : request.query().split('&')) {
        if (pair.startsWith("popup=")) {
            const QByteArray raw = QByteArray::fromPercentEncoding(pair.mid(6));
            printEvent("popup " + escapeText(kanalino::fromWindows1252(raw)));
            break;
        }
    }
    return {200, "text/plain", "ok\n"};
}

Reply unauthorized() {
    return {401, "text/plain", "error\n"};
}

QByteArray statusLine(int status) {
    const char* reason = status == 200   ? "OK"
                         : status == 401 ? "Unauthorized"
                         : status == 404 ? "Not Found"
                         : status == 500 ? "Internal Server Error"
                                         : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
}

// Every answer closes the connection, whatever the request or the options ask for. Content-Length
// counts the body's bytes, so "error\n" is sent with 6.
QByteArray frame(const Reply& reply, const HttpRequest&, const ServerOptions&, bool& keepOpen) {
    keepOpen = false;
    QByteArray out = statusLine(reply.status);
    if (reply.status == 401)
        out += "WWW-Authenticate: Basic realm=\"box\"\r\n";
    return out + "Content-Type: " + reply.contentType +
           "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
           "\r\nConnection: close\r\n\r\n" + reply.body;
}

constexpr std::array kRoutes{
    WebKind::Route{"/control/message", message},
};

} // namespace

const WebKind& telnetBoxWeb() {
    // The members after frame keep their defaults: stream port 0, a null streamChannel and no
    // session cookie. Being static, the object keeps one address, which webKindNamed() hands out.
    static const WebKind kind{"telnet", true, kRoutes, notFound, unauthorized, "error\n", frame};
    return kind;
}

} // namespace boxsim
