#pragma once

#include "Box.h"
#include "WebKind.h"

#include <QObject>
#include <QTcpServer>

namespace boxsim {

// The box's stream port: a GET of a channel's stream address is answered, as the firmware's
// stream server answers it, with a short MPEG transport stream (sim/assets/stream.ts), then the
// connection closes. Prints "stream PATH" for each request, "stream refused PATH" for one of no
// channel or without the login asked for.
class StreamServer : public QObject {
public:
    StreamServer(Box& box, const WebKind& kind, QByteArray credentials, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

private:
    void serve(QTcpSocket* socket);

    Box& box_;
    const WebKind& kind_;
    QByteArray credentials_; // "user:password" the port asks for; empty: none
    QTcpServer server_;
    QByteArray stream_;
};

} // namespace boxsim
