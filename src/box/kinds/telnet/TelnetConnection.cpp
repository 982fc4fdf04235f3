#include "box/kinds/telnet/TelnetConnection.h"

#include "box/FailureText.h"
#include "box/kinds/telnet/SocketWrite.h"
#include "text/Windows1252.h"

#include <QNetworkProxy>
#include <utility>

namespace kanalino {

namespace {
const QByteArray kLineEnd("\r\n");
constexpr int kLoginStepMs = 500;
constexpr qint64 kReadBite = 64 * 1024;
} // namespace

TelnetConnection::TelnetConnection(quint16 port, QObject* parent)
    : QObject(parent), port_(port), socket_(this), loginTimer_(this) {
    loginTimer_.setInterval(kLoginStepMs);
    // A box that floods the connection is read in bounded bites, one per turn of the event
    // loop: the socket stops reading once a bite waits in its buffer, and the bite is taken
    // only after everything else that is due (clicks, timers) has run. Taken at once, each
    // bite would let the next one in: Qt's Windows event loop hands out socket notifications
    // before the window's input and turns no further while one is pending, so a flood held
    // every click until the box fell silent.
    socket_.setReadBufferSize(kReadBite);
    // The box is on the local network, reached directly as its web server is; asking for the
    // system's proxy would load and start a proxy resolver for nothing.
    socket_.setProxy(QNetworkProxy::NoProxy);
    connect(&loginTimer_, &QTimer::timeout, this, &TelnetConnection::performLoginStep);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        if (readDue_)
            return;
        readDue_ = true;
        QMetaObject::invokeMethod(this, &TelnetConnection::readReceived, Qt::QueuedConnection);
    });
    // An attempt ended by the login's own restart (abort) raises no error: only the box, the
    // network or the name lookup are reported.
    connect(&socket_, &QAbstractSocket::errorOccurred, this, &TelnetConnection::reportFailure);
}

void TelnetConnection::setAddressSource(std::function<QString()> address) {
    address_ = std::move(address);
}

void TelnetConnection::setPasswordSource(std::function<QString()> password) {
    password_ = std::move(password);
}

void TelnetConnection::startLogin() {
    loginTimer_.start();
}

void TelnetConnection::performLoginStep() {
    switch (loginStep_) {
    case 0:
        // abort() rather than close(): a half-made attempt must not linger or flush old lines.
        socket_.abort();
        host_ = address_ ? address_() : QString();
        // connectToHost returns at once; a host name is resolved without blocking the loop.
        connecting_ = true;
        socket_.connectToHost(host_, port_);
        connecting_ = false;
        emit logged(QByteArrayLiteral("Client: connect") + kLineEnd);
        if (!earlyFailure_.isEmpty())
            emit logged(std::exchange(earlyFailure_, {}));
        break;
    case 1:
        // The login does not wait: a connection still being made misses the user name, and
        // with it the login, until the next restart. A failed one has said so already.
        if (socket_.state() == QAbstractSocket::HostLookupState ||
            socket_.state() == QAbstractSocket::ConnectingState)
            report(QStringLiteral("Client: login timed out, no connection to %1 within %2 ms")
                       .arg(hostAndPort(host_, port_))
                       .arg(kLoginStepMs));
        writeLine(QByteArrayLiteral("root") + kLineEnd);
        break;
    case 2:
        writeLine(toWindows1252(password_ ? password_() : QString()) + kLineEnd);
        loginTimer_.stop();
        emit announcementDue(QStringLiteral("kanalino bereit."));
        break;
    default:
        break;
    }
    ++loginStep_;
}

void TelnetConnection::restartLogin() {
    loginStep_ = 0;
    loginTimer_.start();
}

void TelnetConnection::stop() {
    loginTimer_.stop();
    socket_.abort();
}

bool TelnetConnection::writeLine(const QByteArray& line) {
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return false;
    // Straight to the system while nothing waits in the socket's own buffer: the socket's write
    // would switch its write notification on and off around the send, two wake-ups of the
    // event loop for every key. What the system does not take at once, and an error, go the
    // socket's way, behind what it holds already.
    qint64 sent = 0;
    if (socket_.bytesToWrite() == 0) {
        sent = sendWithoutWaiting(socket_.socketDescriptor(), line.constData(), line.size());
        if (sent == line.size())
            return true;
        sent = qMax<qint64>(sent, 0);
    }
    const qint64 rest = line.size() - sent;
    const bool whole = socket_.write(line.constData() + sent, rest) == rest;
    // Hand the line to the system now, so that a close right after it cannot discard it.
    socket_.flush();
    return whole;
}

void TelnetConnection::reportFailure(QAbstractSocket::SocketError error) {
    // What the box sent before it closed comes first.
    if (readDue_)
        readReceived();
    if (host_.isEmpty())
        report(QStringLiteral("Client: no box address to connect to"));
    else
        report(QStringLiteral("Client: ") +
               connectionFailureText(error, hostAndPort(host_, port_), socket_.errorString()));
}

void TelnetConnection::report(const QString& text) {
    const QByteArray line = warningLine(text);
    if (connecting_)
        earlyFailure_ += line;
    else
        emit logged(line);
}

void TelnetConnection::readReceived() {
    readDue_ = false;
    const QByteArray bytes = socket_.readAll();
    if (!bytes.isEmpty())
        emit logged(bytes);
}

} // namespace kanalino
