#include "box/TelnetConnection.h"

#include "text/Windows1252.h"

namespace kanalino {

namespace {
const QByteArray kLineEnd("\r\n");
constexpr int kLoginStepMs = 500;
constexpr qint64 kReadBite = 64 * 1024;
} // namespace

TelnetConnection::TelnetConnection(quint16 port, QObject* parent)
    : QObject(parent), port_(port), socket_(this), loginTimer_(this) {
    loginTimer_.setInterval(kLoginStepMs);
    // A box that floods the connection is read in bounded bites: each bite is one short event,
    // so clicks and key lines in between are not held up, and the rest waits in the system.
    socket_.setReadBufferSize(kReadBite);
    connect(&loginTimer_, &QTimer::timeout, this, &TelnetConnection::performLoginStep);
    connect(&socket_, &QTcpSocket::readyRead, this, &TelnetConnection::readReceived);
}

void TelnetConnection::setAddressSource(std::function<QString()> address) {
    address_ = std::move(address);
}

void TelnetConnection::setPassword(const QString& password) {
    password_ = password;
}

void TelnetConnection::startLogin() {
    loginTimer_.start();
}

void TelnetConnection::performLoginStep() {
    switch (loginStep_) {
    case 0:
        // abort() rather than close(): a half-made attempt must not linger or flush old lines.
        socket_.abort();
        // connectToHost returns at once; a host name is resolved without blocking the loop.
        socket_.connectToHost(address_ ? address_() : QString(), port_);
        emit logged(QByteArrayLiteral("Client: connect") + kLineEnd);
        break;
    case 1:
        writeLine(QByteArrayLiteral("root") + kLineEnd);
        break;
    case 2:
        writeLine(ToWindows1252(password_) + kLineEnd);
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

bool TelnetConnection::writeLine(const QByteArray& line) {
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return false;
    const bool whole = socket_.write(line) == line.size();
    // Hand the line to the system now, so that a close right after it cannot discard it.
    socket_.flush();
    return whole;
}

void TelnetConnection::readReceived() {
    const QByteArray bytes = socket_.readAll();
    if (!bytes.isEmpty())
        emit logged(bytes);
}

} // namespace kanalino
