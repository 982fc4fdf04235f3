/*
 * Gives tests a TCP server on loopback, and the waiting that drives it, without threads.
 * Accepting, reading and noticing a close all happen in signal handlers, so nothing is recorded
 * until the test runs events, for example through waitUntil. The handlers fill one heap record per
 * connection, which the query methods read by index.
 */
#include "LoopbackPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkInterface>

namespace kanalino::test {

// The condition is tested before the deadline, so one that already holds gives true without
// running events, even with a timeout of 0.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents can leave deleteLater() objects alive until an outer event loop regains
        // control, which a test body may not have; this deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QHostAddress nonLoopbackAddress() {
    QHostAddress address;
    for (const QHostAddress& candidate : QNetworkInterface::allAddresses())
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback())
            address = candidate;
    return address;
}

quint16 unusedTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

LoopbackTcpPeer::LoopbackTcpPeer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto* connection = new Connection{socket, {}, true};
            connections_.append(connection);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [connection] { connection->bytes += connection->socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket,
                             [connection] { connection->open = false; });
        }
    });
}

LoopbackTcpPeer::~LoopbackTcpPeer() {
    for (Connection* connection : connections_) {
        // The handlers go first, so that the disconnected signal from abort() no longer reaches a
        // record about to be deleted. The sockets themselves are children of server_ and end with
        // it.
        connection->socket->disconnect();
        connection->socket->abort();
        delete connection;
    }
}

// An index past the end gives an empty array; a negative one is not allowed.
QByteArray LoopbackTcpPeer::received(int connection) const {
    return connection < connections_.size() ? connections_[connection]->bytes : QByteArray();
}

bool LoopbackTcpPeer::isOpen(int connection) const {
    return connection < connections_.size() && connections_[connection]->open;
}

void LoopbackTcpPeer::send(const QByteArray& bytes) {
    if (!connections_.isEmpty()) {
        connections_.last()->socket->write(bytes);
        connections_.last()->socket->flush();
    }
}

void LoopbackTcpPeer::closeLatest() {
    if (!connections_.isEmpty())
        connections_.last()->socket->disconnectFromHost();
}

} // namespace kanalino::test
