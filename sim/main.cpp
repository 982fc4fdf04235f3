// kanalino-boxsim: a stand-in for the set-top box on the local network, for tests and demos.
//
// Options:
//   --telnet-port N   telnet service port (default 23; 0 picks a free port)
//   --http-port N     web server port (default 80; 0 picks a free port)
//   --listen ADDRESS  address both services listen on (default 127.0.0.1, so that a test
//                     peer is never reachable from the network; pass 0.0.0.0 for a demo box)
//   --http-silent     accept web requests and read them, but never answer
//   --http-status N   answer every web request with status N (default 200)
//
// Telnet: on connect the box sends option negotiation (IAC WILL ECHO, IAC WILL SUPPRESS-GO-
// AHEAD) and "login: "; the first line is the user name, then "Password: ", the second line
// is the password (any is accepted), then a shell prompt "root@box:~# ". Every later line is
// echoed back followed by CR LF and the prompt. Lines end at LF.
//
// Web: GET /control/message?popup=TEXT shows TEXT: percent-decoded, Windows-1252 to Unicode.
// Any other target is answered with 404.
//
// Standard output: one line per event, flushed at once, fields separated by one space:
//   ready telnet=PORT http=PORT     once, when both services listen
//   telnet connect                  a telnet client connected
//   telnet line TEXT                a line received (the user name and every shell line)
//   telnet password TEXT            the password line; printed in full, this is a test peer
//   telnet disconnect               the telnet client went away
//   http METHOD TARGET              a web request line
//   popup TEXT                      the decoded text of a popup request (UTF-8)
// In a TEXT a line's CR LF ending is removed; a bare LF ending stays as \x0A. Bytes outside
// printable ASCII (and in popup texts, control characters) are written as \xNN with two
// upper-case hex digits, and a backslash as \\.
// Errors go to standard error; a port that cannot be bound ends the program with status 1.

#include "text/HexEscape.h"
#include "text/Windows1252.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

namespace {

void printEvent(const QByteArray& event) {
    std::fwrite(event.constData(), 1, static_cast<size_t>(event.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray hex(unsigned char value) {
    QByteArray out("\\x");
    kanalino::appendHex(out, value);
    return out;
}

QByteArray escapeBytes(const QByteArray& bytes) {
    QByteArray out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\')
            out.append("\\\\");
        else if (c >= 0x20 && c < 0x7F)
            out.append(ch);
        else
            out.append(hex(c));
    }
    return out;
}

QByteArray escapeText(const QString& text) {
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\')
            out.append(QStringLiteral("\\\\"));
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out.append(QString::fromLatin1(hex(static_cast<unsigned char>(u))));
        else
            out.append(ch);
    }
    return out.toUtf8();
}

// Strips the CR LF ending of a received line; a bare LF is kept so that it shows.
QByteArray lineText(QByteArray line) {
    if (line.endsWith("\r\n"))
        line.chop(2);
    return escapeBytes(line);
}

// Lives as a child of its socket, which is deleted once the peer has gone.
class TelnetSession : public QObject {
public:
    explicit TelnetSession(QTcpSocket* socket) : QObject(socket), socket_(socket) {
        printEvent("telnet connect");
        socket_->write(QByteArray("\xFF\xFB\x01\xFF\xFB\x03", 6));
        socket_->write("login: ");
        connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] {
            printEvent("telnet disconnect");
            socket_->deleteLater();
        });
    }

private:
    void read() {
        buffer_ += socket_->readAll();
        qsizetype end;
        while ((end = buffer_.indexOf('\n')) >= 0) {
            const QByteArray line = buffer_.left(end + 1);
            buffer_.remove(0, end + 1);
            handleLine(line);
        }
    }

    void handleLine(const QByteArray& line) {
        static const QByteArray kPrompt("root@box:~# ");
        switch (state_) {
        case State::User:
            printEvent("telnet line " + lineText(line));
            socket_->write("Password: ");
            state_ = State::Password;
            break;
        case State::Password:
            printEvent("telnet password " + lineText(line));
            socket_->write("\r\nWelcome to the box\r\n" + kPrompt);
            state_ = State::Shell;
            break;
        case State::Shell:
            printEvent("telnet line " + lineText(line));
            socket_->write(line.endsWith("\r\n") ? line : line + "\r\n");
            socket_->write(kPrompt);
            break;
        }
    }

    enum class State { User, Password, Shell };
    QTcpSocket* socket_;
    QByteArray buffer_;
    State state_ = State::User;
};

struct HttpOptions {
    bool silent = false;
    int status = 200;
};

QByteArray statusLine(int status) {
    const char* reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 500 ? "Internal Server Error"
                                         : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
}

class HttpSession : public QObject {
public:
    HttpSession(QTcpSocket* socket, const HttpOptions& options)
        : QObject(socket), socket_(socket), options_(options) {
        connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    }

private:
    void read() {
        buffer_ += socket_->readAll();
        if (handled_ || !buffer_.contains("\r\n\r\n"))
            return;
        handled_ = true;
        const QList<QByteArray> request = buffer_.left(buffer_.indexOf("\r\n")).split(' ');
        const QByteArray method = request.value(0);
        const QByteArray target = request.value(1);
        printEvent("http " + escapeBytes(method) + ' ' + escapeBytes(target));

        int status = 404;
        const qsizetype query = target.indexOf('?');
        const QByteArray path = query >= 0 ? target.left(query) : target;
        if (method == "GET" && path == "/control/message") {
            status = 200;
            for (const QByteArray& pair : target.mid(query + 1).split('&')) {
                if (pair.startsWith("popup=")) {
                    const QByteArray raw = QByteArray::fromPercentEncoding(pair.mid(6));
                    printEvent("popup " + escapeText(kanalino::fromWindows1252(raw)));
                    break;
                }
            }
        }
        if (options_.silent)
            return;
        if (options_.status != 200)
            status = options_.status;
        const QByteArray body = status == 200 ? QByteArray("ok\n") : QByteArray("error\n");
        socket_->write(statusLine(status) + "Content-Type: text/plain\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket_->disconnectFromHost();
    }

    QTcpSocket* socket_;
    HttpOptions options_;
    QByteArray buffer_;
    bool handled_ = false;
};

bool parsePort(const QString& text, quint16& port) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = static_cast<quint16>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays the set-top box for Kanalino."));
    parser.addHelpOption();
    const QCommandLineOption telnetPortOption(QStringLiteral("telnet-port"),
                                              QStringLiteral("Telnet port."), QStringLiteral("N"),
                                              QStringLiteral("23"));
    const QCommandLineOption httpPortOption(QStringLiteral("http-port"),
                                            QStringLiteral("Web server port."), QStringLiteral("N"),
                                            QStringLiteral("80"));
    const QCommandLineOption listenOption(QStringLiteral("listen"),
                                          QStringLiteral("Address to listen on."),
                                          QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption silentOption(QStringLiteral("http-silent"),
                                          QStringLiteral("Never answer web requests."));
    const QCommandLineOption statusOption(QStringLiteral("http-status"),
                                          QStringLiteral("Status of every web answer."),
                                          QStringLiteral("N"), QStringLiteral("200"));
    parser.addOptions({telnetPortOption, httpPortOption, listenOption, silentOption, statusOption});
    parser.process(app);

    quint16 telnetPort = 0;
    quint16 httpPort = 0;
    HttpOptions httpOptions;
    bool statusOk = false;
    httpOptions.status = parser.value(statusOption).toInt(&statusOk);
    httpOptions.silent = parser.isSet(silentOption);
    const QHostAddress address(parser.value(listenOption));
    if (!parsePort(parser.value(telnetPortOption), telnetPort) ||
        !parsePort(parser.value(httpPortOption), httpPort) || address.isNull() || !statusOk ||
        httpOptions.status < 100 || httpOptions.status > 599) {
        std::fprintf(stderr, "kanalino-boxsim: bad option value\n");
        return 2;
    }

    QTcpServer telnet;
    QTcpServer http;
    if (!telnet.listen(address, telnetPort)) {
        std::fprintf(stderr, "kanalino-boxsim: telnet: %s\n", qPrintable(telnet.errorString()));
        return 1;
    }
    if (!http.listen(address, httpPort)) {
        std::fprintf(stderr, "kanalino-boxsim: http: %s\n", qPrintable(http.errorString()));
        return 1;
    }
    QObject::connect(&telnet, &QTcpServer::newConnection, &telnet, [&telnet] {
        while (QTcpSocket* socket = telnet.nextPendingConnection())
            new TelnetSession(socket);
    });
    QObject::connect(&http, &QTcpServer::newConnection, &http, [&http, httpOptions] {
        while (QTcpSocket* socket = http.nextPendingConnection())
            new HttpSession(socket, httpOptions);
    });
    printEvent("ready telnet=" + QByteArray::number(telnet.serverPort()) +
               " http=" + QByteArray::number(http.serverPort()));
    return app.exec();
}
