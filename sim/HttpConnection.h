#pragma once

#include "Box.h"
#include "WebKind.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace boxsim {

struct WebSettings {
    const WebKind* kind = nullptr;
    ServerOptions server;
    bool authenticate = false;
    QByteArray user;
    QByteArray password;
    int delayMs = 0;       // each answer waits this long after its request
    bool silent = false;   // read requests, never answer
    int forcedStatus = 0;  // every answer gets this status (0: the kind's own)
    bool rejectIp = false; // every client is outside the box's networks (the kind's refusal)
    bool tls = false;      // the web server speaks TLS
};

// One web client: reads its requests (bounded in size and in answers waiting), prints them,
// and sends the kind's answers in order, each after the configured delay. Lives as a child of
// its socket, which is deleted once the peer has gone.
class HttpConnection : public QObject {
public:
    HttpConnection(QTcpSocket* socket, Box& box, const WebSettings& settings);

private:
    enum class Parse { Complete, Incomplete, Oversized };
    void read();
    Parse takeRequest(HttpRequest& request);
    void handle(const HttpRequest& request);
    Reply answer(const HttpRequest& request);
    bool authorized(const QByteArray& authorization) const;
    // The value of the kind's session cookie in the request; empty without one.
    QByteArray sessionOf(const HttpRequest& request) const;
    // The session cookie's name, as the server speaks TLS or not; null: the kind has none.
    const char* sessionName() const;
    void flush();

    struct Pending {
        QDeadlineTimer due;
        QByteArray bytes;
        bool keepOpen;
    };
    QTcpSocket* socket_;
    Box& box_;
    const WebSettings& settings_;
    QByteArray buffer_;
    QList<Pending> pending_;
    QTimer timer_;
    bool closing_ = false; // the last answer is queued; later bytes are dropped
};

} // namespace boxsim
