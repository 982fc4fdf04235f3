#include "box/TelnetConnection.h"

#include "app/Cp1252.h"

namespace kanalino {

namespace {
const QByteArray kLineEnd("\r\n");
constexpr qint64 kReadBite = 64 * 1024;
} // namespace

TelnetConnection::TelnetConnection(quint16 port, QObject* parent)
    : QObject(parent), port_(port), winsock1_(this), tConnect_(this) {
    tConnect_.setInterval(500);
    // A box that floods the connection is read in bounded bites: each bite is one short event,
    // so clicks and key lines in between are not held up, and the rest waits in the system.
    winsock1_.setReadBufferSize(kReadBite);
    connect(&tConnect_, &QTimer::timeout, this, &TelnetConnection::T_Connect_Timer);
    connect(&winsock1_, &QTcpSocket::readyRead, this, &TelnetConnection::Winsock1_DataArrival);
}

void TelnetConnection::setHostSource(std::function<QString()> host) {
    host_ = std::move(host);
}

void TelnetConnection::setPassword(const QString& password) {
    password_ = password;
}

void TelnetConnection::setAnnounce(std::function<void(const QString&)> announce) {
    announce_ = std::move(announce);
}

void TelnetConnection::Start() {
    tConnect_.start();
}

void TelnetConnection::T_Connect_Timer() {
    switch (connectStep_) {
    case 0:
        // abort() rather than close(): a half-made attempt must not linger or flush old lines.
        winsock1_.abort();
        // connectToHost returns at once; a host name is resolved without blocking the loop.
        winsock1_.connectToHost(host_ ? host_() : QString(), port_);
        emit LogAppend(QByteArrayLiteral("Client: connect") + kLineEnd);
        break;
    case 1:
        SendData(QByteArrayLiteral("root") + kLineEnd);
        break;
    case 2:
        SendData(ToCp1252(password_) + kLineEnd);
        tConnect_.stop();
        if (announce_)
            announce_(QStringLiteral("kanalino bereit."));
        break;
    default:
        break;
    }
    ++connectStep_;
}

void TelnetConnection::RestartConnection() {
    connectStep_ = 0;
    tConnect_.start();
}

bool TelnetConnection::SendData(const QByteArray& line) {
    if (winsock1_.state() != QAbstractSocket::ConnectedState)
        return false;
    const bool whole = winsock1_.write(line) == line.size();
    // Hand the line to the system now, so that a close right after it cannot discard it.
    winsock1_.flush();
    return whole;
}

void TelnetConnection::Winsock1_DataArrival() {
    const QByteArray bytes = winsock1_.readAll();
    if (!bytes.isEmpty())
        emit LogAppend(bytes);
}

} // namespace kanalino
