// Enigma2's web interface (OpenWebif on Twisted), /api/ JSON API: Python's json.dumps(indent=1)
// bodies, HTTP/1.1 kept alive, a session cookie, and /api/ answers gzip-compressed and chunked
// for a client that accepts gzip (OpenWebif wraps /api/ in Twisted's gzip encoder).

#include "EventLog.h"
#include "Gzip.h"
#include "KeyCodes.h"
#include "PythonJson.h"
#include "WebKind.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>

namespace boxsim {

namespace {

const QByteArray kJson("application/json; charset=utf-8");
const char* const kServiceRef = "1:0:19:283D:3FB:1:C00000:0:0:0:";

Reply json(const PythonJson& value) {
    return {200, kJson, value.dump()};
}

Reply result(bool ok, const QString& message) {
    return json(PythonJson::object({{"result", ok}, {"message", message}}));
}

// OpenWebif's check of mandatory parameters: present and not empty.
bool hasMandatory(const HttpRequest& request, const char* name, Reply& refusal) {
    bool found = false;
    const QByteArray value = request.parameter(name, &found);
    if (!found)
        refusal = result(false, QStringLiteral("Missing mandatory parameter '%1'").arg(name));
    else if (value.isEmpty())
        refusal = result(false, QStringLiteral("The parameter '%1' can't be empty").arg(name));
    return found && !value.isEmpty();
}

Reply remoteControl(Box& box, const HttpRequest& request) {
    Reply refusal;
    if (!hasMandatory(request, "command", refusal))
        return refusal;
    bool number = false;
    const int code = request.parameter("command").trimmed().toInt(&number);
    if (!number)
        return result(false, QStringLiteral("The parameter 'command' must be a number"));
    const QByteArray name = keyName(code);
    printEvent("key " + QByteArray::number(code) + (name.isEmpty() ? "" : " " + name));
    if (code == kPowerKey)
        box.setStandby(!box.standby);
    return result(true, QStringLiteral("RC command '%1' has been issued").arg(code));
}

Reply message(Box&, const HttpRequest& request) {
    Reply refusal;
    if (!hasMandatory(request, "text", refusal) || !hasMandatory(request, "type", refusal))
        return refusal;
    const QByteArray type = request.parameter("type");
    bool number = false;
    type.trimmed().toInt(&number);
    if (!number) // the Python 3 firmware prints the raw bytes' repr
        return result(
            false,
            QStringLiteral("type b'%1' is not a number").arg(QString::fromUtf8(escapeBytes(type))));
    printEvent("popup " + escapeText(QString::fromUtf8(request.parameter("text"))));
    return result(true, QStringLiteral("Message sent successfully!"));
}

Reply statusInfo(Box& box, const HttpRequest&) {
    // A box without EPG data; in standby it has stopped its service, which takes the service
    // reference and the station name out of the answer.
    PythonJson info = PythonJson::object({
        {"volume", 50},
        {"muted", false},
        {"transcoding", false},
        {"currservice_filename", ""},
        {"currservice_id", -1},
        {"currservice_name", "N/A"},
        {"currservice_begin", ""},
        {"currservice_end", ""},
        {"currservice_description", ""},
        {"currservice_fulldescription", "N/A"},
    });
    if (!box.standby) {
        info.append("currservice_serviceref", kServiceRef);
        info.append("currservice_station", box.channel);
    }
    info.append("inStandby", box.standby ? "true" : "false");
    info.append("isRecording", "false");
    info.append("Streaming_list", "");
    info.append("isStreaming", "false");
    return json(info);
}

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
    bool number = false;
    const int newState = request.parameter("newstate").trimmed().toInt(&number);
    if (number && newState == 0)
        box.setStandby(!box.standby);
    else if (number && newState == 4)
        box.setStandby(false);
    else if (number && newState == 5)
        box.setStandby(true);
    return json(PythonJson::object({{"result", true}, {"instandby", before}}));
}

Reply notFound(const HttpRequest&) {
    return {404, "text/html",
            "<html><head><title>OpenWebif</title></head><body><h1>Error 404: Not found</h1><br>"
            "The requested page doesn't exist.</body></html>"};
}

Reply unauthorized() {
    return {401, "text/html; charset=utf-8",
            "\n<html>\n  <head><title>401 - Unauthorized</title></head>\n  <body>\n"
            "    <h1>Unauthorized</h1>\n    <p>401 Authentication required</p>\n  </body>\n"
            "</html>\n"};
}

bool acceptsGzip(const HttpRequest& request) {
    static const QRegularExpression kGzip(QStringLiteral("(^|[\\s,])gzip($|[\\s,])"));
    return kGzip.match(QString::fromLatin1(request.header("accept-encoding"))).hasMatch();
}

QByteArray sessionCookie() {
    QByteArray uid;
    for (int i = 0; i < 8; ++i)
        uid +=
            QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
    return "TWISTED_SESSION=" + uid + "; Path=/";
}

QByteArray frame(const Reply& reply, const HttpRequest& request, const ServerOptions&,
                 bool& keepOpen) {
    const bool http11 = request.version == "HTTP/1.1";
    const bool closeAsked = request.header("connection").toLower().contains("close");
    keepOpen = http11 && !closeAsked;
    // OpenWebif's 404 page is written, not returned, so Twisted sends it without a length; the
    // 401 page comes from the root, outside the gzip wrapper.
    const bool gzip =
        reply.status != 401 && request.path().startsWith("/api/") && acceptsGzip(request);
    const bool withLength = reply.status != 404 && !gzip;
    const bool chunked = !withLength && http11;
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
    if (withLength)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (!request.header("cookie").contains("TWISTED_SESSION="))
        out += "Set-Cookie: " + sessionCookie() + "\r\n";
    out += "\r\n";

    const QByteArray body = gzip ? gzipped(reply.body) : reply.body;
    if (!chunked)
        return out + body;
    return out + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
}

constexpr std::array kRoutes{
    WebKind::Route{"/api/remotecontrol", remoteControl},
    WebKind::Route{"/api/message", message},
    WebKind::Route{"/api/statusinfo", statusInfo},
    WebKind::Route{"/api/deviceinfo", deviceInfo},
    WebKind::Route{"/api/powerstate", powerState},
};

} // namespace

const WebKind& enigma2Web() {
    static const WebKind kind{"enigma2", false, kRoutes, notFound, unauthorized, "", frame};
    return kind;
}

} // namespace boxsim
