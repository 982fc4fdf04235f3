/*
 * Answers a single HTTP request per socket on the stream port, taking the reply bytes and the
 * channel lookup from the WebKind. The constructor loads the stream once and connects
 * newConnection; listen() then opens the port, and serve() wires up each accepted socket. What a
 * connection has received and whether it was answered live on the socket as dynamic properties, so
 * they go away with it. The box and the kind are held by reference and must outlive the server.
 */
#include "StreamServer.h"

#include "EventLog.h"

#include <QFile>
#include <QTcpSocket>

namespace boxsim {

namespace {
constexpr qsizetype kLongestRequest = 8 * 1024;
} // namespace

StreamServer::StreamServer(Box& box, const WebKind& kind, QByteArray credentials, QObject* parent)
    : QObject(parent), box_(box), kind_(kind), credentials_(std::move(credentials)) {
    QFile file(QStringLiteral(":/sim/stream.ts"));
    // If the resource cannot be opened, stream_ stays empty and a granted request gets the header
    // alone.
    if (file.open(QIODevice::ReadOnly))
        stream_ = file.readAll();
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

bool StreamServer::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void StreamServer::serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (socket->property("answered").toBool())
            return socket->readAll(), void();
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        // A request may arrive in pieces; it is kept until the empty line or until 8192 bytes,
        // when it is handled as it stands.
        if (!request.contains("\r\n\r\n") && request.size() < kLongestRequest) {
            socket->setProperty("request", request);
            return;
        }
        socket->setProperty("answered", true);
        // "GET /id=5 HTTP/1.0" gives "/id=5"; a line without a second word gives an empty path.
        const QList<QByteArray> words = request.left(request.indexOf('\n')).trimmed().split(' ');
        const QByteArray path = words.value(1);
        QByteArray authorization;
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("authorization:"))
                authorization = line.mid(14).trimmed();
        const bool loggedIn = credentials_.isEmpty() ||
                              (authorization.left(6).toLower() == "basic " &&
                               QByteArray::fromBase64(authorization.mid(6)) == credentials_);
        const int channel = kind_.streamChannel ? kind_.streamChannel(box_, path) : -1;
        // The login is tested first, so an unknown channel without a login still gets the login
        // answer.
        if (!loggedIn) {
            printEvent("stream refused " + escapeBytes(path));
            socket->write(kind_.streamLoginAsked);
        } else if (channel < 0 || box_.standby) {
            printEvent("stream refused " + escapeBytes(path));
            socket->write(kind_.streamRefused);
        } else {
            printEvent("stream " + escapeBytes(path));
            socket->write(kind_.streamHeader + stream_);
        }
        socket->disconnectFromHost();
    });
}

} // namespace boxsim
