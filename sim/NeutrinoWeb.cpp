// Neutrino's web server (nhttpd), /control/ API: plain-text answers, "ok" or "error" without a
// line end, HTTP/1.0 with the connection closed after each answer (the firmware builds without
// keep-alive), and a 401 whose header block the firmware never ends with an empty line.

#include "EventLog.h"
#include "KeyCodes.h"
#include "WebKind.h"

#include <QBuffer>
#include <QDateTime>

#include <array>

namespace boxsim {

namespace {

const QByteArray kPlain("text/plain");
const QByteArray kPlainUtf8("text/plain; charset=UTF-8");

qint64 nowSecs() {
    return QDateTime::currentSecsSinceEpoch();
}

// What the firmware's SendResult adds after a list.
const QByteArray kListEnd("\r\n");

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
    // Neutrino calls the exit key KEY_HOME and its channel keys KEY_PAGEUP and KEY_PAGEDOWN; it
    // does not take the Linux names.
    return name != "KEY_EXIT" && name != "KEY_CHANNELUP" && name != "KEY_CHANNELDOWN" &&
           keyCode(name) >= 0;
}

Reply rcem(Box& box, const HttpRequest& request) {
    const QByteArray name = firstItem(request);
    if (!knowsKey(name))
        return error();
    printEvent("key " + escapeBytes(name));
    if (keyCode(name) == kPowerKey)
        box.setStandby(!box.standby);
    // In live TV the page keys zap to the neighbouring channel.
    if (name == "KEY_PAGEUP" || name == "KEY_PAGEDOWN")
        box.zapBy(name == "KEY_PAGEUP" ? 1 : -1);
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
    // Name, the programme now, its minutes run/length and the next one.
    const qint64 now = nowSecs();
    const SimProgramme on = box.guide.on(box.current, now);
    const SimProgramme next = box.guide.after(box.current, now);
    const QByteArray run = on.title.isEmpty() ? "0/0"
                                              : QByteArray::number((now - on.begin + 30) / 60) +
                                                    '/' + QByteArray::number(on.seconds / 60);
    return {200, kPlainUtf8,
            box.channel().name.toUtf8() + '\n' + on.title.toUtf8() + '\n' + run + '\n' +
                next.title.toUtf8() + '\n' + kListEnd};
}

Reply zapto(Box& box, const HttpRequest& request) {
    if (request.query().isEmpty())
        return {200, kPlain, box.channel().channelId + "\n"};
    // The firmware zaps to whatever id it is given and says "ok", whether or not it knows it.
    box.zapTo(box.guide.indexOfId(firstItem(request)));
    return ok();
}

Reply channelList(Box& box, const HttpRequest&) {
    QByteArray body;
    for (const SimChannel& channel : std::as_const(box.guide.channels))
        body += channel.channelId + ' ' + channel.name.toUtf8() + '\n';
    return {200, kPlainUtf8, body};
}

Reply bouquets(Box& box, const HttpRequest&) {
    QByteArray body;
    for (const SimBouquet& bouquet : std::as_const(box.guide.bouquets))
        body += QByteArray::number(bouquet.number) + ' ' + bouquet.name.toUtf8() + '\n';
    return {200, kPlainUtf8, body + kListEnd};
}

Reply bouquet(Box& box, const HttpRequest& request) {
    if (request.query().isEmpty())
        return {200, kPlain, "error=no parameter"};
    const SimBouquet* chosen = box.guide.bouquetNumbered(request.parameter("bouquet").toInt());
    if (!chosen)
        chosen = &box.guide.bouquets.first();
    QByteArray body;
    for (const int i : chosen->channels) {
        const SimChannel& channel = box.guide.channels[i];
        body += QByteArray::number(i + 1) + ' ' + channel.channelId + ' ' + channel.name.toUtf8() +
                '\n';
    }
    return {200, kPlainUtf8, body + kListEnd};
}

Reply epg(Box& box, const HttpRequest& request) {
    const qint64 now = nowSecs();
    const QByteArray first = firstItem(request);
    QByteArray body;
    if (first == "ext") {
        // What is on now on every channel that has a programme.
        for (int i = 0; i < int(box.guide.channels.size()); ++i) {
            const SimProgramme on = box.guide.on(i, now);
            if (!on.title.isEmpty())
                body += box.guide.channels[i].channelId + ' ' + QByteArray::number(on.begin) + ' ' +
                        QByteArray::number(on.seconds) + ' ' + QByteArray::number(on.eventId) +
                        ' ' + on.title.toUtf8() + '\n';
        }
        return {200, kPlainUtf8, body};
    }
    const int channel = box.guide.indexOfId(first);
    if (channel < 0)
        return {200, kPlainUtf8, {}};
    // Its programmes from the one on now for six hours.
    const SimProgramme on = box.guide.on(channel, now);
    for (const SimProgramme& programme : box.guide.programmes(channel, on.begin, 6))
        body += QByteArray::number(programme.eventId) + ' ' + QByteArray::number(programme.begin) +
                ' ' + QByteArray::number(programme.seconds) + ' ' + programme.title.toUtf8() + '\n';
    return {200, kPlainUtf8, body};
}

Reply volume(Box& box, const HttpRequest& request) {
    const QByteArray first = firstItem(request);
    if (first.isEmpty())
        return {200, kPlain, QByteArray::number(box.volume)};
    if (first == "status")
        return {200, kPlain, box.muted ? "1" : "0"};
    if (first == "mute" || first == "unmute") {
        box.setMuted(first == "mute");
        return ok();
    }
    bool number = false;
    const int level = first.toInt(&number);
    if (!number)
        return error();
    box.setVolume(level);
    return ok();
}

Reply screenshot(Box& box, const HttpRequest& request) {
    // A firmware built without it does not know the call.
    if (!box.screenshots)
        return {404, "text/html", {}};
    QByteArray name = request.parameter("name");
    if (name.isEmpty())
        name = "screenshot";
    box.lastScreenshot = name;
    printEvent("screenshot " + escapeBytes(name));
    return ok();
}

Reply screenshotFile(Box& box, const HttpRequest& request) {
    if (box.lastScreenshot.isEmpty() || request.path() != "/tmp/" + box.lastScreenshot + ".png")
        return {404, "text/html", {}};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tvPicture(box.channel().name).save(&buffer, "PNG");
    return {200, "image/png", png};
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
    WebKind::Route{"/control/getbouquets", bouquets},
    WebKind::Route{"/control/getbouquet", bouquet},
    WebKind::Route{"/control/epg", epg},
    WebKind::Route{"/control/volume", volume},
    WebKind::Route{"/control/screenshot", screenshot},
    WebKind::Route{"/tmp/*", screenshotFile},
};

// Neutrino's stream server reads "id=" and the channel's id; it has no login.
int streamChannel(const Box& box, const QByteArray& path) {
    const qsizetype at = path.indexOf("id=");
    return at < 0 ? -1 : box.guide.indexOfId(path.mid(at + 3));
}

} // namespace

const WebKind& neutrinoWeb() {
    static const WebKind kind{
        "neutrino",
        false,
        kRoutes,
        notFound,
        unauthorized,
        "",
        frame,
        31339,
        "HTTP/1.1 200 OK\r\nServer: streamts (ts)\r\n\r\n",
        // It answers 200 and closes when it finds no channel to stream.
        "HTTP/1.1 200 OK\r\nServer: streamts (ts)\r\n\r\n",
        "HTTP/1.1 200 OK\r\nServer: streamts (ts)\r\n\r\n",
        streamChannel,
    };
    return kind;
}

} // namespace boxsim
