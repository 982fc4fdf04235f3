/*
 * Runs an HTTP server on a thread of its own while the test's thread scripts and inspects it.
 * Bytes go from readyRead to read(), which cuts them into requests and records them, and then
 * through a timer to reply(), which looks up the scripted answer at the moment of sending. The
 * sockets and pending_ belong to the server thread and need no lock. The script, the settings and
 * the recorded requests are shared with the test and guarded by mutex_.
 */
#include "support/WebBoxPeer.h"

#include <QPointer>
#include <QTimer>

namespace kanalino::test {

WebBoxPeer::WebBoxPeer() {
    thread_.start();
    context_ = new QObject;
    context_->moveToThread(&thread_);
    // The server is created inside the thread, so its sockets and their signals live there too.
    // Blocking until that is done makes port_ valid when the constructor returns.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            server_ = new QTcpServer(context_);
            server_->listen(QHostAddress::LocalHost);
            port_ = server_->serverPort();
            QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
                while (QTcpSocket* socket = server_->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [this, socket] { read(socket); });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                        pending_.remove(socket);
                        socket->deleteLater();
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

WebBoxPeer::~WebBoxPeer() {
    // Deleting the context takes the server and its sockets along as children. It must happen on
    // their own thread and before quit(), because the blocking call needs a running event loop.
    QMetaObject::invokeMethod(
        context_, [this] { delete context_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void WebBoxPeer::answer(const QByteArray& targetStart, const QByteArray& body, int status) {
    const std::lock_guard lock(mutex_);
    answers_[targetStart] = {body, status};
}

void WebBoxPeer::setDelayMs(int ms) {
    const std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

void WebBoxPeer::setSilent(bool silent) {
    const std::lock_guard lock(mutex_);
    silent_ = silent;
}

QList<WebBoxPeer::Request> WebBoxPeer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

QList<QByteArray> WebBoxPeer::requestLines() const {
    QList<QByteArray> lines;
    for (const Request& request : requests())
        lines.append(request.line);
    return lines;
}

void WebBoxPeer::read(QTcpSocket* socket) {
    QByteArray& bytes = pending_[socket];
    bytes += socket->readAll();
    // One read may bring half a request or several: complete ones are cut off at their blank line,
    // and the rest waits in pending_ for more bytes. Requests must have no body.
    for (qsizetype end = bytes.indexOf("\r\n\r\n"); end >= 0; end = bytes.indexOf("\r\n\r\n")) {
        const QList<QByteArray> lines = bytes.left(end).split('\n');
        bytes.remove(0, end + 4);
        Request request{lines.value(0).trimmed(), {}};
        for (const QByteArray& line : lines.mid(1))
            if (line.toLower().startsWith("authorization:"))
                request.authorization = line.mid(14).trimmed();
        const QByteArray target = request.line.split(' ').value(1);
        int delay = 0;
        {
            // The request is recorded before the silence check, so a silent peer still lists what
            // it received.
            const std::lock_guard lock(mutex_);
            requests_.append(request);
            if (silent_)
                continue;
            delay = delayMs_;
        }
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(delay, socket, [this, guarded, target] {
            if (guarded)
                reply(guarded, target);
        });
    }
}

void WebBoxPeer::reply(QTcpSocket* socket, const QByteArray& target) {
    Answer answer{"ok", 200};
    {
        const std::lock_guard lock(mutex_);
        // Starting at -1 lets an empty start match as well. With "/" and "/api/" set,
        // "/api/message" takes the second, as 5 beats 1.
        qsizetype longest = -1;
        for (auto it = answers_.cbegin(); it != answers_.cend(); ++it)
            if (target.startsWith(it.key()) && it.key().size() > longest) {
                longest = it.key().size();
                answer = it.value();
            }
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) +
                      (answer.status == 401 ? " Unauthorized" : " OK") + "\r\n";
    if (answer.status == 401)
        head += "WWW-Authenticate: Basic realm=\"box\"\r\n";
    head += "Content-Type: text/plain\r\nConnection: keep-alive\r\nContent-Length: " +
            QByteArray::number(answer.body.size()) + "\r\n\r\n";
    socket->write(head + answer.body);
}

} // namespace kanalino::test
