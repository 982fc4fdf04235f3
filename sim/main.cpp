// kanalino-boxsim: a stand-in for the set-top box on the local network, for tests and demos.
//
// --kind telnet (the default) is the old box: a telnet shell and /control/message, answered as
// always. --kind neutrino and --kind enigma2 are today's boxes, driven over their firmware's
// web API. `--help` lists the options; docs/box-simulator.md says what each kind answers and
// every line the simulator prints.
//
// Standard output: one line per event, flushed at once, fields separated by one space, the
// first one "ready" with the ports of the services that listen:
//   ready telnet=PORT http=PORT [wol=PORT]   (neutrino, enigma2: ready http=PORT wol=PORT
//                                             stream=PORT)
//   telnet connect | telnet line TEXT | telnet password TEXT | telnet disconnect
//   http METHOD TARGET                       a web request line
//   http authorization VALUE                 its Authorization header, when it has one
//   http oversized                           a request too large; the connection is closed
//   http cookie VALUE                        its Cookie header, when it has one
//   auth refused                             answered 401 (with --user)
//   ip rejected                              answered 403 "IP address rejected" (--reject-ip)
//   tls failed TEXT                          a TLS handshake (--tls-cert) did not complete
//   popup TEXT                               a popup or message the box shows
//   key NAME | key CODE [NAME]               a remote key (neutrino | enigma2)
//   standby on | standby off                 the box went into or out of standby
//   zap NAME                                 the box shows another channel
//   volume N | mute on | mute off            its volume or mute changed
//   screenshot NAME                          Neutrino wrote a picture to /tmp/NAME.png
//   stream PATH | stream refused PATH        a request on the stream port, answered or not
//   wol MAC | udp HEX                        a datagram on the Wake-on-LAN port
//   telnet flood start | telnet flood end BYTES   a flood (--flood-mb) began | ended
// With --event-times every line begins with the time in milliseconds since 1970 and a space.
// In a TEXT a line's CR LF ending is removed; a bare LF ending stays as \x0A. Bytes outside
// printable ASCII (and in popup texts, control characters) are written as \xNN with two
// upper-case hex digits, and a backslash as \\.
// Errors go to standard error; a bad option ends the program with status 2, a port that cannot
// be bound with status 1.

#include "Box.h"
#include "EventLog.h"
#include "HttpConnection.h"
#include "StreamServer.h"
#include "TelnetSession.h"
#include "WakeListener.h"
#include "WebKind.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace boxsim;

namespace {

struct Options {
    const WebKind* kind = nullptr;
    bool oldBox = true;
    QHostAddress address;
    QHostAddress wakeAddress;
    std::optional<quint16> telnetPort;
    quint16 httpPort = 80;
    std::optional<quint16> wakePort;
    std::optional<quint16> streamPort;
    QByteArray streamCredentials;
    QSslConfiguration tls; // its certificate and key; none: plain HTTP
    WebSettings web;
    Box box;
    FloodOptions flood;
};

bool parsePort(const QString& text, quint16& port) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = static_cast<quint16>(value);
    return true;
}

// "00:11:22:33:44:55" or with '-' between the bytes, in either case; lower case with ':' back.
QByteArray parseMac(const QString& text) {
    QByteArray hex = text.toLatin1();
    hex.replace(':', "").replace('-', "");
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (hex.size() != 12 || bytes.size() != 6 || bytes.toHex() != hex.toLower())
        return {};
    return bytes.toHex(':');
}

bool fail(const char* what) {
    std::fprintf(stderr, "kanalino-boxsim: bad option value: %s\n", what);
    return false;
}

bool readOptions(const QCoreApplication& app, Options& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays the set-top box for Kanalino."));
    parser.addHelpOption();
    const QCommandLineOption kind(
        QStringLiteral("kind"),
        QStringLiteral("The kind of box: telnet (the old box, the default) or one whose web API "
                       "alone drives it; --kinds lists them."),
        QStringLiteral("KIND"), QStringLiteral("telnet"));
    const QCommandLineOption kinds(QStringLiteral("kinds"),
                                   QStringLiteral("Lists the kinds, one a line, and ends."));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address every service listens on."),
                                    QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption telnetPort(
        QStringLiteral("telnet-port"),
        QStringLiteral("Telnet port (default 23; the web kinds open it only when given)."),
        QStringLiteral("N"));
    const QCommandLineOption httpPort(QStringLiteral("http-port"),
                                      QStringLiteral("Web server port."), QStringLiteral("N"),
                                      QStringLiteral("80"));
    const QCommandLineOption wakePort(
        QStringLiteral("wol-port"),
        QStringLiteral("Wake-on-LAN UDP port (default 9 for the web kinds, off for telnet)."),
        QStringLiteral("N"));
    const QCommandLineOption wakeListen(
        QStringLiteral("wol-listen"),
        QStringLiteral("Address of the Wake-on-LAN port (default: --listen; 0.0.0.0 also "
                       "receives broadcasts)."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Ask for HTTP Basic authentication."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("The password --user needs."),
                                      QStringLiteral("PASSWORD"));
    const QCommandLineOption mac(QStringLiteral("mac"), QStringLiteral("The box's MAC."),
                                 QStringLiteral("MAC"), QStringLiteral("00:11:22:33:44:55"));
    const QCommandLineOption channel(QStringLiteral("channel"),
                                     QStringLiteral("The channel the box shows."),
                                     QStringLiteral("NAME"), QStringLiteral("Das Erste HD"));
    const QCommandLineOption standby(QStringLiteral("standby"),
                                     QStringLiteral("Start in standby."));
    const QCommandLineOption channels(
        QStringLiteral("channels"),
        QStringLiteral("N channels in two bouquets, with programmes (default: three, none)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption locked(
        QStringLiteral("locked"),
        QStringLiteral("enigma2: the parental lock keeps the box from this channel."),
        QStringLiteral("NAME"));
    const QCommandLineOption noScreenshot(
        QStringLiteral("no-screenshot"),
        QStringLiteral("The firmware cannot take a picture of the television."));
    const QCommandLineOption streamPort(
        QStringLiteral("stream-port"),
        QStringLiteral("Stream port (default the kind's: 8001, 31339; 0 picks a free one)."),
        QStringLiteral("N"));
    const QCommandLineOption streamLogin(
        QStringLiteral("stream-login"),
        QStringLiteral("enigma2: the stream port asks for --user and --password too."));
    const QCommandLineOption delay(QStringLiteral("delay-ms"),
                                   QStringLiteral("Answer each web request N ms late."),
                                   QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption silent(QStringLiteral("http-silent"),
                                    QStringLiteral("Never answer web requests."));
    const QCommandLineOption status(QStringLiteral("http-status"),
                                    QStringLiteral("Status of every web answer."),
                                    QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption keepAlive(
        QStringLiteral("keep-alive"),
        QStringLiteral("neutrino: keep connections (the firmware closes each one)."));
    const QCommandLineOption flood(
        QStringLiteral("flood-mb"),
        QStringLiteral("After the telnet login, send N MB of shell output as fast as it is read."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption floodAfter(QStringLiteral("flood-after"),
                                        QStringLiteral("The shell line that starts the flood."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption floodUntil(QStringLiteral("flood-until"),
                                        QStringLiteral("The shell line that ends the flood early."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption tlsCert(
        QStringLiteral("tls-cert"),
        QStringLiteral("The web server speaks TLS with this certificate (PEM); needs --tls-key."),
        QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"),
                                    QStringLiteral("The private key of --tls-cert (PEM)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption rejectIp(
        QStringLiteral("reject-ip"),
        QStringLiteral("enigma2: refuse every web client as outside the box's networks (403)."));
    const QCommandLineOption eventTimes(
        QStringLiteral("event-times"),
        QStringLiteral("Begin every event line with the time in ms since 1970."));
    parser.addOptions({kind,       kinds,   listen,       telnetPort, httpPort,    wakePort,
                       wakeListen, user,    password,     mac,        channel,     standby,
                       channels,   locked,  noScreenshot, streamPort, streamLogin, delay,
                       silent,     status,  keepAlive,    flood,      floodAfter,  floodUntil,
                       eventTimes, tlsCert, tlsKey,       rejectIp});
    parser.process(app);
    setEventTimes(parser.isSet(eventTimes));

    if (parser.isSet(kinds)) {
        for (const QByteArray& name : webKindNames())
            std::printf("%s\n", name.constData());
        std::exit(0);
    }
    options.kind = webKindNamed(parser.value(kind).toLatin1());
    if (!options.kind)
        return fail("--kind");
    options.oldBox = options.kind->telnetByDefault;

    options.address = QHostAddress(parser.value(listen));
    options.wakeAddress =
        parser.isSet(wakeListen) ? QHostAddress(parser.value(wakeListen)) : options.address;
    if (options.address.isNull() || options.wakeAddress.isNull())
        return fail("address");
    quint16 port = 0;
    if (parser.isSet(telnetPort) || options.oldBox) {
        if (!parsePort(parser.isSet(telnetPort) ? parser.value(telnetPort) : QStringLiteral("23"),
                       port))
            return fail("--telnet-port");
        options.telnetPort = port;
    }
    if (!parsePort(parser.value(httpPort), options.httpPort))
        return fail("--http-port");
    if (parser.isSet(wakePort) || !options.oldBox) {
        if (!parsePort(parser.isSet(wakePort) ? parser.value(wakePort) : QStringLiteral("9"), port))
            return fail("--wol-port");
        options.wakePort = port;
    }

    WebSettings& web = options.web;
    web.kind = options.kind;
    web.server.keepAlive = parser.isSet(keepAlive);
    web.authenticate = parser.isSet(user);
    web.user = parser.value(user).toUtf8();
    web.password = parser.value(password).toUtf8();
    web.silent = parser.isSet(silent);
    web.rejectIp = parser.isSet(rejectIp);
    if (parser.isSet(tlsCert) != parser.isSet(tlsKey))
        return fail("--tls-cert and --tls-key go together");
    if (parser.isSet(tlsCert)) {
        QFile certFile(parser.value(tlsCert));
        QFile keyFile(parser.value(tlsKey));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return fail("--tls-cert, --tls-key: not readable");
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
        if (key.isNull()) {
            keyFile.seek(0);
            key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
        }
        if (certificate.isNull() || key.isNull())
            return fail("--tls-cert, --tls-key: no certificate and key in PEM");
        options.tls = QSslConfiguration::defaultConfiguration();
        options.tls.setLocalCertificate(certificate);
        options.tls.setPrivateKey(key);
        options.tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        web.tls = true;
    }
    bool ok = false;
    web.delayMs = parser.value(delay).toInt(&ok);
    if (!ok || web.delayMs < 0)
        return fail("--delay-ms");
    const int forced = parser.value(status).toInt(&ok);
    if (!ok || forced < 100 || forced > 599)
        return fail("--http-status");
    web.forcedStatus = forced == 200 ? 0 : forced;
    const qint64 floodMb = parser.value(flood).toLongLong(&ok);
    if (!ok || floodMb < 0 || floodMb > 1024 * 1024)
        return fail("--flood-mb");
    options.flood.bytes = floodMb * 1024 * 1024;
    options.flood.after = parser.value(floodAfter).toLatin1();
    options.flood.until = parser.value(floodUntil).toLatin1();

    options.box.mac = parseMac(parser.value(mac));
    if (options.box.mac.isEmpty())
        return fail("--mac");
    const int channelCount = parser.value(channels).toInt(&ok);
    if (!ok || channelCount < 0 || channelCount > 100000)
        return fail("--channels");
    options.box.guide = Guide::make(parser.value(channel), channelCount);
    options.box.standby = parser.isSet(standby);
    options.box.locked = parser.value(locked);
    options.box.screenshots = !parser.isSet(noScreenshot);
    if (options.kind->streamPort != 0) {
        port = options.kind->streamPort;
        if (parser.isSet(streamPort) && !parsePort(parser.value(streamPort), port))
            return fail("--stream-port");
        options.streamPort = port;
    }
    if (parser.isSet(streamLogin))
        options.streamCredentials = web.user + ':' + web.password;
    options.box.address = options.address.toString().toLatin1();
    return true;
}

bool listenOrSay(QTcpServer& server, const QHostAddress& address, quint16 port,
                 const char* service) {
    if (server.listen(address, port))
        return true;
    std::fprintf(stderr, "kanalino-boxsim: %s: %s\n", service, qPrintable(server.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    if (!readOptions(app, options))
        return 2;

    QByteArray ready("ready");
    QTcpServer telnet;
    if (options.telnetPort) {
        if (!listenOrSay(telnet, options.address, *options.telnetPort, "telnet"))
            return 1;
        QObject::connect(&telnet, &QTcpServer::newConnection, &telnet, [&telnet, &options] {
            while (QTcpSocket* socket = telnet.nextPendingConnection())
                new TelnetSession(socket, options.flood);
        });
        ready += " telnet=" + QByteArray::number(telnet.serverPort());
    }

    // With a certificate the web server speaks TLS; a connection is handed on once its
    // handshake is done.
    QSslServer https;
    QTcpServer plain;
    QTcpServer& http = options.tls.localCertificate().isNull() ? plain : https;
    if (&http == &https) {
        https.setSslConfiguration(options.tls);
        QObject::connect(&https, &QSslServer::errorOccurred, &https,
                         [](QSslSocket* socket, QAbstractSocket::SocketError) {
                             printEvent("tls failed " +
                                        escapeBytes(socket->errorString().toUtf8()));
                         });
    }
    if (!listenOrSay(http, options.address, options.httpPort, "http"))
        return 1;
    QObject::connect(&http, &QTcpServer::pendingConnectionAvailable, &http, [&http, &options] {
        while (QTcpSocket* socket = http.nextPendingConnection())
            new HttpConnection(socket, options.box, options.web);
    });
    ready += " http=" + QByteArray::number(http.serverPort());

    WakeListener wake(options.box);
    if (options.wakePort) {
        if (!wake.listen(options.wakeAddress, *options.wakePort)) {
            std::fprintf(stderr, "kanalino-boxsim: wol: %s\n", qPrintable(wake.errorString()));
            return 1;
        }
        ready += " wol=" + QByteArray::number(wake.port());
    }

    StreamServer stream(options.box, *options.kind, options.streamCredentials);
    if (options.streamPort) {
        if (!stream.listen(options.address, *options.streamPort)) {
            std::fprintf(stderr, "kanalino-boxsim: stream: %s\n", qPrintable(stream.errorString()));
            return 1;
        }
        ready += " stream=" + QByteArray::number(stream.port());
    }

    printEvent(ready);
    return app.exec();
}
