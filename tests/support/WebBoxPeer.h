#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <mutex>

namespace kanalino::test {

// A box's web server on 127.0.0.1, serving from its own thread (so that a transfer that blocks
// the test's thread still gets its answer): it records every
// request (its request line and its Authorization header) and answers HTTP/1.1, kept alive,
// with the body set for the request's target (by the longest matching start), "ok" else.
class WebBoxPeer {
public:
    struct Request {
        QByteArray line;          // "GET /control/rcem?KEY_OK HTTP/1.1"
        QByteArray authorization; // the header's value; empty without one
    };

    WebBoxPeer();
    ~WebBoxPeer();

    quint16 port() const { return port_; }
    void answer(const QByteArray& targetStart, const QByteArray& body, int status = 200);
    // Each answer leaves this many ms after its request came in.
    void setDelayMs(int ms);
    // Requests are read, never answered.
    void setSilent(bool silent);

    QList<Request> requests() const;
    QList<QByteArray> requestLines() const;

private:
    void read(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QByteArray& target);

    struct Answer {
        QByteArray body;
        int status = 200;
    };
    QThread thread_;
    QObject* context_ = nullptr; // lives in thread_
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    QMap<QByteArray, Answer> answers_;
    QList<Request> requests_;
    QMap<QTcpSocket*, QByteArray> pending_;
    int delayMs_ = 0;
    bool silent_ = false;
};

} // namespace kanalino::test
