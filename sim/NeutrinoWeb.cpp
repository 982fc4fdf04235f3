// Neutrino's web server (nhttpd), /control/ API: plain-text answers, "ok" or "error" without a
// line end, HTTP/1.0 with the connection closed after each answer (the firmware builds without
// keep-alive), and a 401 whose header block the firmware never ends with an empty line.

#include "EventLog.h"
#include "KeyCodes.h"
#include "WebKind.h"

#include <array>

namespace boxsim {

namespace {

const QByteArray kPlain("text/plain");
const QByteArray kPlainUtf8("text/plain; charset=UTF-8");
const QByteArray kChannelId("c003fb0001283d");

Reply ok() {
    return {200, kPlain, "ok"};
}

Reply error() {
    return {200, kPlain, "error"};
}

// The firmware's parameter list: "1" is the first item's name, values are trimmed.
QByteArray firstItem(const HttpRequest& request) {
    const auto items = request.parameters();
    return items.isEmpty() ? QByteArray() : items.first().first;
}

bool knowsKey(const QByteArray& name) {
    // Neutrino calls the exit key KEY_HOME; it does not take the Linux name.
    return name != "KEY_EXIT" && keyCode(name) >= 0;
}

Reply rcem(Box& box, const HttpRequest& request) {
    const QByteArray name = firstItem(request);
    if (!knowsKey(name))
        return error();
    printEvent("key " + escapeBytes(name));
    if (keyCode(name) == kPowerKey)
        box.setStandby(!box.standby);
    return ok();
}

Reply message(Box&, const HttpRequest& request) {
    QByteArray text = request.parameter("popup").trimmed();
    if (text.isEmpty())
        text = request.parameter("nmsg").trimmed();
    if (text.isEmpty())
        return error();
    printEvent("popup " + escapeText(QString::fromUtf8(text)));
    return ok();
}

Reply standby(Box& box, const HttpRequest& request) {
    if (request.query().isEmpty())
        return {200, kPlain, box.standby ? "on\r\n" : "off\r\n"};
    const QByteArray state = firstItem(request);
    if (state != "on" && state != "off")
        return error();
    box.setStandby(state == "on");
    return ok();
}

Reply channelInfo(Box& box, const HttpRequest&) {
    // Name, the programme now, its minutes run/length and the next one: this box has no EPG.
    return {200, kPlainUtf8, box.channel.toUtf8() + "\n\n0/0\n\n\r\n"};
}

Reply zapto(Box&, const HttpRequest& request) {
    if (!request.query().isEmpty())
        return error();
    return {200, kPlain, kChannelId + "\n"};
}

Reply channelList(Box& box, const HttpRequest&) {
    return {200, kPlainUtf8,
            kChannelId + ' ' + box.channel.toUtf8() +
                "\nc003f300012b66 ZDF HD\nc00441000132f2 arte HD\n"};
}

Reply info(Box& box, const HttpRequest& request) {
    if (request.query().isEmpty())
        return {200, kPlain, "Tuxbox-Neutrino 2026.7.53\n"};
    if (firstItem(request) == "hwinfo")
        return {200, kPlain, "CST Neo (arm)\nMAC:" + box.mac + "\n"};
    return error();
}

Reply notFound(const HttpRequest&) {
    return {404, "text/html", {}};
}

Reply unauthorized() {
    return {401, "text/html", {}};
}

QByteArray frame(const Reply& reply, const HttpRequest& request, const ServerOptions& options,
                 bool& keepOpen) {
    keepOpen = options.keepAlive && request.header("connection").toLower() != "close";
    QByteArray out = (options.keepAlive ? "HTTP/1.1 " : "HTTP/1.0 ") +
                     QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
                     "\r\nContent-Type: " + reply.contentType + "\r\n";
    if (reply.status == 401) {
        keepOpen = false;
        return out + "WWW-Authenticate: Basic realm=\"yhttpd\"\r\n";
    }
    const QByteArray date = httpDate();
    out += "Cache-Control: no-cache\r\nServer: nhttpd/3.6.0 (yhttpd_core/1.3.2)\r\nDate: " + date +
           "\r\nConnection: " + (keepOpen ? "keep-alive" : "close") + "\r\n";
    if (reply.status == 404)
        out += "Content-Length: 0\r\n";
    else if (!reply.body.isEmpty())
        out += "Last-Modified: " + date +
               "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    return out + "\r\n" + reply.body;
}

constexpr std::array kRoutes{
    WebKind::Route{"/control/rcem", rcem},
    WebKind::Route{"/control/message", message},
    WebKind::Route{"/control/standby", standby},
    WebKind::Route{"/control/getchannelinfo", channelInfo},
    WebKind::Route{"/control/zapto", zapto},
    WebKind::Route{"/control/channellist", channelList},
    WebKind::Route{"/control/info", info},
};

} // namespace

const WebKind& neutrinoWeb() {
    static const WebKind kind{"neutrino", false, kRoutes, notFound, unauthorized, "", frame};
    return kind;
}

} // namespace boxsim
