// Enigma2's web interface (OpenWebif on Twisted), /api/ JSON API: Python's json.dumps(indent=1)
// bodies, HTTP/1.1 kept alive, a session cookie, and /api/ answers gzip-compressed and chunked
// for a client that accepts gzip (OpenWebif wraps /api/ in Twisted's gzip encoder).

#include "EventLog.h"
#include "Gzip.h"
#include "KeyCodes.h"
#include "PythonJson.h"
#include "WebKind.h"

#include <QBuffer>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>

namespace boxsim {

namespace {

const QByteArray kJson("application/json; charset=utf-8");

qint64 nowSecs() {
    return QDateTime::currentSecsSinceEpoch();
}

// Formats in the time zone of the machine that runs the simulator, so the clock texts differ
// between machines while the epoch timestamps beside them do not.
QString clockOf(qint64 at) {
    return QDateTime::fromSecsSinceEpoch(at).toString(QStringLiteral("hh:mm"));
}

// The status is 200 for whatever value is given. A refusal built by result(false, ...) therefore
// also goes out as 200, and a client has to look at "result" in the body to see that it failed.
Reply json(const PythonJson& value) {
    return {200, kJson, value.dump()};
}

Reply result(bool ok, const QString& message) {
    return json(PythonJson::object({{"result", ok}, {"message", message}}));
}

// OpenWebif's check of mandatory parameters: present and not empty.
bool hasMandatory(const HttpRequest& request, const char* name, Reply& refusal) {
    // Tells an absent parameter from an empty one, as the two get different messages. refusal is
    // written only when the check fails, so callers return it only after a false.
    bool found = false;
    const QByteArray value = request.parameter(name, &found);
    if (!found)
        refusal = result(false, QStringLiteral("Missing mandatory parameter '%1'").arg(name));
    else if (value.isEmpty())
        refusal = result(false, QStringLiteral("The parameter '%1' can't be empty").arg(name));
    return found && !value.isEmpty();
}

// Issues a key press: the code is checked, printed as an event, and then acted on for the power
// and channel keys. The other codes are only printed.
Reply remoteControl(Box& box, const HttpRequest& request) {
    Reply refusal;
    if (!hasMandatory(request, "command", refusal))
        return refusal;
    bool number = false;
    const int code = request.parameter("command").trimmed().toInt(&number);
    if (!number)
        return result(false, QStringLiteral("The parameter 'command' must be a number"));
    const QByteArray name = keyName(code);
    // Printed before the key takes effect, so the log shows the key first and then the "standby"
    // or "zap" line that it causes. A code without a name is printed as its number alone.
    printEvent("key " + QByteArray::number(code) + (name.isEmpty() ? "" : " " + name));
    if (code == kPowerKey)
        box.setStandby(!box.standby);
    // The channel keys zap to the neighbouring channel, as openATV's default has it (OpenPLi's
    // opens the channel list instead).
    if (code == kChannelUpKey || code == kChannelDownKey)
        box.zapBy(code == kChannelUpKey ? 1 : -1);
    // The answer is the same for any number, also for one without a name and for a channel key
    // that zapBy ignores in standby.
    return result(true, QStringLiteral("RC command '%1' has been issued").arg(code));
}

// The box is not needed, but the parameter stays because the handlers in kRoutes share one
// signature. With both parameters absent, the refusal names "text", which is checked first.
Reply message(Box&, const HttpRequest& request) {
    Reply refusal;
    if (!hasMandatory(request, "text", refusal) || !hasMandatory(request, "type", refusal))
        return refusal;
    const QByteArray type = request.parameter("type");
    bool number = false;
    // Only whether the type parses matters here; the number itself is dropped, so any integer is
    // accepted.
    type.trimmed().toInt(&number);
    if (!number) // the Python 3 firmware prints the raw bytes' repr
        return result(
            false,
            QStringLiteral("type b'%1' is not a number").arg(QString::fromUtf8(escapeBytes(type))));
    printEvent("popup " + escapeText(QString::fromUtf8(request.parameter("text"))));
    return result(true, QStringLiteral("Message sent successfully!"));
}

// Builds the answer in the order its members are printed: a fixed part first, then members that
// are left out altogether, not set to null, when they do not apply.
Reply statusInfo(Box& box, const HttpRequest&) {
    // In standby the box has stopped its service, which takes the service reference and the
    // station name out of the answer; without EPG data the programme is "N/A".
    const SimProgramme on = box.standby ? SimProgramme{} : box.guide.on(box.current, nowSecs());
    // An empty title stands for "no programme", and the empty SimProgramme used in standby takes
    // the same path. The id is then -1, the clock texts are empty and both timestamps are missing.
    const bool known = !on.title.isEmpty();
    PythonJson info = PythonJson::object({
        {"volume", box.volume},
        {"muted", box.muted},
        {"transcoding", false},
        {"currservice_filename", ""},
        {"currservice_id", known ? on.eventId : -1},
        {"currservice_name", known ? on.title : QStringLiteral("N/A")},
        {"currservice_begin", known ? clockOf(on.begin) : QString()},
        {"currservice_end", known ? clockOf(on.begin + on.seconds) : QString()},
        {"currservice_description", ""},
        {"currservice_fulldescription", known ? on.title : QStringLiteral("N/A")},
    });
    if (known) {
        info.append("currservice_begin_timestamp", on.begin);
        info.append("currservice_end_timestamp", on.begin + on.seconds);
    }
    // channel() indexes the guide without a check, so outside standby the guide must hold the
    // current channel.
    if (!box.standby) {
        info.append("currservice_serviceref", QString::fromLatin1(box.channel().serviceRef));
        info.append("currservice_station", box.channel().name);
    }
    // These are the strings "true" and "false", not JSON booleans as "muted" and "transcoding"
    // above are; a client has to compare text.
    info.append("inStandby", box.standby ? "true" : "false");
    info.append("isRecording", "false");
    info.append("Streaming_list", "");
    info.append("isStreaming", "false");
    return json(info);
}

// One row of a channel list. The caller gives the position, since a marker takes 0 and does not
// advance the count.
PythonJson serviceOf(const QByteArray& ref, const QString& name, int pos) {
    return PythonJson::object({{"pos", pos},
                               {"servicename", name},
                               {"servicereference", QString::fromLatin1(ref)},
                               {"program", 0}});
}

// Answers two questions by one path: without sRef it lists the bouquets, with the sRef of a
// bouquet it lists that bouquet's channels.
Reply services(Box& box, const HttpRequest& request) {
    const QByteArray ref = request.parameter("sRef");
    PythonJson list = PythonJson::array({});
    int pos = 0;
    if (ref.isEmpty()) {
        for (const SimBouquet& bouquet : std::as_const(box.guide.bouquets)) {
            // A null key, as in the appends to list below, adds an array element; a name adds an
            // object member. startpos is the number at which the bouquet's channels begin.
            PythonJson item =
                PythonJson::object({{"pos", ++pos}, {"startpos", bouquet.firstNumber}});
            item.append("servicename", bouquet.name);
            item.append("servicereference", QString::fromLatin1(bouquet.serviceRef));
            item.append("program", 0);
            list.append(nullptr, item);
        }
    } else {
        const SimBouquet* bouquet = box.guide.bouquetOfRef(ref);
        // The firmware iterates over the list of a reference it cannot open, and fails.
        if (!bouquet)
            return {500, "text/html", "<html><body>Processing Failed</body></html>"};
        // A marker first, as bouquets have them.
        list.append(nullptr,
                    serviceOf("1:64:1:0:0:0:0:0:0:0::" + bouquet->name.toUtf8(),
                              QStringLiteral("- ") + bouquet->name + QStringLiteral(" -"), 0));
        for (const int i : bouquet->channels)
            list.append(nullptr, serviceOf(box.guide.channels[i].serviceRef,
                                           box.guide.channels[i].name, ++pos));
    }
    // pos has ended as the count of bouquets or of channels, without the marker: a bouquet of 3
    // channels gives 4 rows and "pos" 3.
    return json(PythonJson::object({{"result", true}, {"pos", pos}, {"services", list}}));
}

// A programme with an empty title still gives a row with the channel's reference and name, its
// event members null, so a list keeps one row for each channel even where there is no EPG data.
PythonJson eventOf(const SimProgramme& programme, const SimChannel& channel, qint64 now) {
    if (programme.title.isEmpty())
        return PythonJson::object({{"id", PythonJson()},
                                   {"begin_timestamp", PythonJson()},
                                   {"duration_sec", PythonJson()},
                                   {"title", PythonJson()},
                                   {"sref", QString::fromLatin1(channel.serviceRef)},
                                   {"sname", channel.name}});
    // remaining stops at 0 when the programme is over: one that begins at 1000 and lasts 600 has
    // 400 left at 1200, and 0 at 1700 instead of -100.
    return PythonJson::object({
        {"id", programme.eventId},
        {"begin_timestamp", programme.begin},
        {"duration_sec", programme.seconds},
        {"title", programme.title},
        {"shortdesc", ""},
        {"longdesc", ""},
        {"sref", QString::fromLatin1(channel.serviceRef)},
        {"sname", channel.name},
        {"now_timestamp", now},
        {"remaining", qMax<qint64>(0, programme.begin + programme.seconds - now)},
    });
}

Reply epgNow(Box& box, const HttpRequest& request) {
    Reply refusal;
    if (!hasMandatory(request, "bRef", refusal))
        return refusal;
    const SimBouquet* bouquet = box.guide.bouquetOfRef(request.parameter("bRef"));
    // An unknown bouquet is an ordinary answer here, 200 with no events and a false result, while
    // services answers 500 for one.
    if (!bouquet)
        return json(PythonJson::object({{"events", PythonJson::array({})}, {"result", false}}));
    // Read once for the whole list, so that the programmes chosen and their remaining times refer
    // to the same second in every row.
    const qint64 now = nowSecs();
    PythonJson events = PythonJson::array({});
    for (const int i : bouquet->channels)
        events.append(nullptr, eventOf(box.guide.on(i, now), box.guide.channels[i], now));
    return json(PythonJson::object({{"events", events}, {"result", true}}));
}

// Checks the parental lock, then zaps and confirms. A reference that is not in the guide leaves
// the channel as it is, because zapTo ignores a negative index, but is still confirmed.
Reply zap(Box& box, const HttpRequest& request) {
    Reply refusal;
    if (!hasMandatory(request, "sRef", refusal))
        return refusal;
    const QByteArray ref = request.parameter("sRef");
    const int index = box.guide.indexOfRef(ref);
    // The title only goes into the confirmation and plays no part in choosing the channel; without
    // one, the reference itself is shown.
    const QString title = request.parameter("title").isEmpty()
                              ? QString::fromUtf8(ref)
                              : QString::fromUtf8(request.parameter("title"));
    // The index is tested first because the later conditions use it to read the channel. The lock
    // compares names, so it holds for every channel of that name, and returning here leaves the
    // current channel unchanged.
    if (index >= 0 && !box.locked.isEmpty() && box.guide.channels[index].name == box.locked)
        return result(false, QStringLiteral("Service '%1' is blocked by parental Control")
                                 .arg(box.guide.channels[index].name));
    // The firmware zaps to what it is given and says so, whether or not it knows it.
    box.zapTo(index);
    return result(true, QStringLiteral("Active service is now '%1'").arg(title));
}

// Describes the channel shown with its present and next programme. In standby the same members are
// all there, but the names and references are empty and "result" is false.
Reply current(Box& box, const HttpRequest&) {
    const qint64 now = nowSecs();
    const SimChannel& channel = box.channel();
    // Stays null when no bouquet holds the channel, which leaves bqref and bqname empty. A channel
    // in several bouquets is reported with the first of them in the guide's order, whichever one
    // the client zapped from.
    const SimBouquet* in = nullptr;
    for (const SimBouquet& bouquet : std::as_const(box.guide.bouquets))
        if (bouquet.channels.contains(box.current)) {
            in = &bouquet;
            break;
        }
    PythonJson info = PythonJson::object({
        {"result", !box.standby},
        {"name", box.standby ? QString() : channel.name},
        {"provider", "ARD"},
        {"ref", box.standby ? QString() : QString::fromLatin1(channel.serviceRef)},
        {"bqref", in && !box.standby ? QString::fromLatin1(in->serviceRef) : QString()},
        {"bqname", in && !box.standby ? in->name : QString()},
    });
    // A missing programme has zeros and "N/A" here, where eventOf would give nulls and the
    // channel's reference and name. The empty title is therefore caught before eventOf is called.
    const auto event = [&](const SimProgramme& programme) {
        if (programme.title.isEmpty())
            return PythonJson::object({{"id", PythonJson()},
                                       {"begin_timestamp", 0},
                                       {"duration_sec", 0},
                                       {"title", "N/A"},
                                       {"remaining", 0}});
        return eventOf(programme, channel, now);
    };
    // Both programmes are looked up with the same now that eventOf uses for the remaining time. In
    // standby both are empty, so both come out as "N/A".
    const SimProgramme on = box.standby ? SimProgramme{} : box.guide.on(box.current, now);
    const SimProgramme next = box.standby ? SimProgramme{} : box.guide.after(box.current, now);
    return json(PythonJson::object({{"info", info}, {"now", event(on)}, {"next", event(next)}}));
}

// Changes the volume or mute state as asked, then reports both as they are after the change. An
// absent or empty "set", like "state", only reports.
Reply vol(Box& box, const HttpRequest& request) {
    const QByteArray set = request.parameter("set");
    QString message = QStringLiteral("Status");
    if (set == "up" || set == "down") {
        // setVolume keeps the result within 0 to 100, so "up" at 98 gives 100 and "down" at 3
        // gives 0.
        box.setVolume(box.volume + (set == "up" ? 5 : -5));
        message = QStringLiteral("Volume changed");
    } else if (set == "mute") {
        box.setMuted(!box.muted);
        message = QStringLiteral("Mute toggled");
    } else if (set.startsWith("set")) {
        bool number = false;
        // The level is what follows the prefix: "set15" gives 15. A bare "set" leaves an empty
        // text, which does not parse and is refused as a wrong format.
        const int level = set.mid(3).toInt(&number);
        if (!number)
            return result(false, QStringLiteral("Wrong parameter format 'set=%1'. Use set=set15 ")
                                     .arg(QString::fromUtf8(set)));
        box.setVolume(level);
        // Reads the volume back from the box, so the message names the level after clamping:
        // "set150" answers "Volume set to 100".
        message = QStringLiteral("Volume set to %1").arg(box.volume);
    } else if (!set.isEmpty() && set != "state") {
        return result(false,
                      QStringLiteral("Unknown Volume command %1").arg(QString::fromUtf8(set)));
    }
    return json(PythonJson::object(
        {{"result", true}, {"message", message}, {"current", box.volume}, {"ismute", box.muted}}));
}

// Draws a picture for the current channel and encodes it in memory. Standby makes no difference
// here; only the screenshots switch turns the picture off.
Reply grab(Box& box, const HttpRequest& request) {
    // Without its grabber the firmware answers with an empty picture.
    if (!box.screenshots)
        return {200, "image/jpeg", {}};
    // Any other format, or none, gives a JPEG. The same flag picks the encoder and the content
    // type, which have to agree.
    const bool png = request.parameter("format") == "png";
    QByteArray encoded;
    // The buffer writes straight into encoded, which must outlive it, and it has to be open for
    // writing before the image is saved.
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    tvPicture(box.channel().name).save(&buffer, png ? "PNG" : "JPG", 95);
    return {200, png ? "image/png" : "image/jpeg", encoded};
}

// Only the MAC and IP addresses come from the simulated box; everything else is fixed text of one
// receiver model, whatever guide or state the box has.
Reply deviceInfo(Box& box, const HttpRequest&) {
    const PythonJson iface = PythonJson::object({
        {"name", "eth0"},
        {"friendlynic", "Broadcom Gigabit Ethernet"},
        {"linkspeed", "1 GBit/s"},
        {"mac", QString::fromLatin1(box.mac)},
        {"dhcp", true},
        {"ipv4method", "DHCP"},
        {"ip", QString::fromLatin1(box.address)},
        {"mask", "255.255.255.0"},
        {"v4prefix", 24},
        {"gw", "0.0.0.0"},
        {"ipv6", ""},
        {"ipmethod", "IPv4"},
        {"firstpublic", PythonJson()},
    });
    const PythonJson tuner = PythonJson::object({
        {"name", "A"},
        {"type", "Vuplus DVB-S NIM(45208 FBC) (DVB-S2)"},
        {"rec", ""},
        {"live", ""},
    });
    return json(PythonJson::object({
        {"brand", "Vu+"},
        {"model", "Uno 4K SE"},
        {"boxtype", "vuuno4kse"},
        {"machinebuild", "vuuno4kse"},
        {"lcd", 0},
        {"grabpip", 1},
        {"chipset", "bcm7252S"},
        {"mem1", "1017576 kB"},
        {"mem2", "611340 kB"},
        {"mem3", "611340 kB free / 1017576 kB total"},
        {"uptime", "2:05"},
        {"webifver", "OWIF 1.5.2"},
        {"imagedistro", "openatv"},
        {"friendlyimagedistro", "openATV"},
        {"oever", "OE-Alliance 5.5"},
        {"imagever", "7.5"},
        {"enigmaver", "2025-07-01"},
        {"driverdate", "20230801"},
        {"kernelver", "4.1.45-1.17"},
        {"fp_version", PythonJson()},
        {"friendlychipsetdescription", "Chipset"},
        {"friendlychipsettext", "Broadcom 7252S"},
        {"tuners", PythonJson::array({tuner})},
        {"ifaces", PythonJson::array({iface})},
        {"hdd", PythonJson::array({})},
        {"shares", PythonJson::array({})},
        {"transcoding", false},
        {"EX", ""},
        {"streams", PythonJson::array({})},
        {"timerpipzap", true},
        {"timerautoadjust", true},
        {"textinputsupport", true},
    }));
}

Reply powerState(Box& box, const HttpRequest& request) {
    // The firmware answers with the state it read before acting on newstate.
    const bool before = box.standby;
    // A missing or unreadable newstate leaves number false. The test is needed because toInt gives
    // 0 on failure, and 0 would toggle standby, so a plain status query would change the state.
    bool number = false;
    const int newState = request.parameter("newstate").trimmed().toInt(&number);
    // 0 toggles, 4 wakes the box and 5 sends it to standby; other numbers change nothing and are
    // answered alike.
    if (number && newState == 0)
        box.setStandby(!box.standby);
    else if (number && newState == 4)
        box.setStandby(false);
    else if (number && newState == 5)
        box.setStandby(true);
    // A box that is on and gets newstate=5 answers "instandby" false although it is now in
    // standby; a client must ask again to see the new state.
    return json(PythonJson::object({{"result", true}, {"instandby", before}}));
}

Reply notFound(const HttpRequest&) {
    return {404, "text/html",
            "<html><head><title>OpenWebif</title></head><body><h1>Error 404: Not found</h1><br>"
            "The requested page doesn't exist.</body></html>"};
}

// Gives the body only; frame adds the WWW-Authenticate header for every reply with status 401.
Reply unauthorized() {
    return {401, "text/html; charset=utf-8",
            "\n<html>\n  <head><title>401 - Unauthorized</title></head>\n  <body>\n"
            "    <h1>Unauthorized</h1>\n    <p>401 Authentication required</p>\n  </body>\n"
            "</html>\n"};
}

bool acceptsGzip(const HttpRequest& request) {
    // Takes gzip only as a whole word between commas, blanks or the ends: "gzip, deflate" matches,
    // "x-gzip" and "gzip;q=0.5" do not. The expression is compiled once and kept.
    static const QRegularExpression kGzip(QStringLiteral("(^|[\\s,])gzip($|[\\s,])"));
    return kGzip.match(QString::fromLatin1(request.header("accept-encoding"))).hasMatch();
}

// Twisted's error page, as OpenWebif answers a client outside its networks while its
// authentication is off.
Reply ipRejected() {
    return {403, "text/html; charset=utf-8",
            "\n<html>\n  <head><title>403 - Forbidden</title></head>\n  <body>\n"
            "    <h1>Forbidden</h1>\n    <p>403.6 IP address rejected</p>\n  </body>\n"
            "</html>\n"};
}

// Turns a reply into the bytes sent and sets keepOpen for the caller. It first settles how the
// client will find the end of the body, by length, by chunks or by the connection's close, since
// the headers and the body's framing both depend on that.
QByteArray frame(const Reply& reply, const HttpRequest& request, const ServerOptions&,
                 bool& keepOpen) {
    const bool http11 = request.version == "HTTP/1.1";
    const bool closeAsked = request.header("connection").toLower().contains("close");
    // HTTP/1.0 connections are closed after the answer, even if the client asks to keep them
    // alive.
    keepOpen = http11 && !closeAsked;
    // OpenWebif's 404 page is written, not returned, so Twisted sends it without a length; the
    // 401 page comes from the root, outside the gzip wrapper.
    const bool gzip =
        reply.status != 401 && request.path().startsWith("/api/") && acceptsGzip(request);
    // The length is left out for a 404 and for compressed answers. Such a body goes out chunked to
    // an HTTP/1.1 client.
    const bool withLength = reply.status != 404 && !gzip;
    const bool chunked = !withLength && http11;
    // Only HTTP/1.0 comes here, as it has no chunks; the end of the connection then marks the end
    // of the body, so it must not stay open.
    if (!withLength && !chunked)
        keepOpen = false;

    QByteArray out = request.version + ' ' + QByteArray::number(reply.status) + ' ' +
                     reasonPhrase(reply.status) + "\r\n";
    if (chunked)
        out += "Transfer-Encoding: chunked\r\n";
    if (http11 && closeAsked)
        out += "Connection: close\r\n";
    out += "Server: TwistedWeb/22.10.0\r\nDate: " + httpDate() + "\r\n";
    if (gzip)
        out += "Content-Encoding: gzip\r\n";
    if (reply.status == 401)
        out += "WWW-Authenticate: Basic realm=\"OpenWebif\"\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    // The uncompressed size is right here, because withLength excludes gzip and the body is then
    // sent as it is.
    if (withLength)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (!reply.setCookie.isEmpty())
        out += "Set-Cookie: " + reply.setCookie + "\r\n";
    out += "\r\n";

    // Compressed before it is framed, so that the chunk size below counts the compressed bytes and
    // the chunk marks stay outside the gzip data.
    const QByteArray body = gzip ? gzipped(reply.body) : reply.body;
    if (!chunked)
        return out + body;
    // The whole body is one chunk: its size in hexadecimal, the bytes, then the chunk of size 0
    // that ends the answer. A body of 300 bytes starts with "12c".
    return out + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
}

// Each handler takes the box and the request and returns a reply that frame later turns into
// bytes. "/grab" lies outside "/api/", so its pictures are never compressed there.
constexpr std::array kRoutes{
    WebKind::Route{"/api/remotecontrol", remoteControl},
    WebKind::Route{"/api/message", message},
    WebKind::Route{"/api/statusinfo", statusInfo},
    WebKind::Route{"/api/deviceinfo", deviceInfo},
    WebKind::Route{"/api/powerstate", powerState},
    WebKind::Route{"/api/getservices", services},
    WebKind::Route{"/api/epgnow", epgNow},
    WebKind::Route{"/api/zap", zap},
    WebKind::Route{"/api/getcurrent", current},
    WebKind::Route{"/api/vol", vol},
    WebKind::Route{"/grab", grab},
};

// enigma2's stream server takes "/" and the service reference, percent-decoded.
int streamChannel(const Box& box, const QByteArray& path) {
    // The slash is cut off before decoding, so "/1%3A0%3A1" is looked up as "1:0:1". A path
    // without a leading slash gives -1, the same negative index that zap treats as no channel.
    return path.startsWith('/') ? box.guide.indexOfRef(QByteArray::fromPercentEncoding(path.mid(1)))
                                : -1;
}

} // namespace

const WebKind& enigma2Web() {
    // Built on the first call and shared by all later ones, so the reference returned stays valid
    // until the program ends. The values are given by position: their order must follow the
    // members of WebKind, and a new member there needs its value at the same place here.
    static const WebKind kind{
        "enigma2",
        false,
        kRoutes,
        notFound,
        unauthorized,
        "",
        frame,
        8001,
        "HTTP/1.0 200 OK\r\nConnection: Close\r\nContent-Type: video/mpeg\r\nServer: "
        "streamserver\r\n\r\n",
        "HTTP/1.0 400 Bad Request\r\n\r\n",
        "HTTP/1.0 401 Authorization Required\r\nWWW-Authenticate: Basic "
        "realm=\"streamserver\"\r\n\r\n",
        streamChannel,
        "TWISTED_SESSION",
        "TWISTED_SECURE_SESSION",
        ipRejected,
    };
    return kind;
}

} // namespace boxsim
