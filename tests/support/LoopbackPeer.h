#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace kanalino::test {

// Lets the event loop run until condition holds or timeoutMs have passed; returns condition().
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// A loopback port on which nothing listens (connections to it are refused).
quint16 unusedTcpPort();

// An IPv4 address of this machine other than loopback, for a peer that Qt would reach through
// a proxy (it sends no loopback traffic through one); null when there is none.
QHostAddress nonLoopbackAddress();

// A TCP peer on 127.0.0.1 that records what every accepted connection sends, driven by the
// test's own event loop.
class LoopbackTcpPeer {
public:
    LoopbackTcpPeer();
    ~LoopbackTcpPeer();

    quint16 port() const { return server_.serverPort(); }
    // Connections in order of acceptance; those closed by the client stay listed.
    int connectionCount() const { return static_cast<int>(connections_.size()); }
    QByteArray received(int connection) const;
    bool isOpen(int connection) const;
    // Writes to the connection accepted last.
    void send(const QByteArray& bytes);
    void closeLatest();

private:
    struct Connection {
        QTcpSocket* socket = nullptr;
        QByteArray bytes;
        bool open = true;
    };
    QTcpServer server_;
    QList<Connection*> connections_;
};

} // namespace kanalino::test
