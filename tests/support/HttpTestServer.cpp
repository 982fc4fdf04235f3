/*
 * Gives every connection the same configured reply, served from a thread that the object owns. The
 * constructor waits until that thread has its port, so the port is settled before a test can ask
 * for it. The thread takes one client at a time: it notes the request line under the mutex, then
 * writes head, body and filler with blocking calls. The destructor raises the stop flag and joins,
 * so the members outlive the thread's use of them.
 */
#include "HttpTestServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace kanalino::test {

namespace {

// How often the serving thread looks whether it is asked to stop.
constexpr int kStopCheckMs = 20;

} // namespace

HttpTestServer::HttpTestServer(Reply reply) : HttpTestServer(std::move(reply), Extras{}) {}

HttpTestServer::HttpTestServer(Reply reply, Extras extras)
    : reply_(std::move(reply)), extras_(std::move(extras)) {
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    // The thread starts in the constructor's body, when all members already exist. A promise can
    // only be moved, and moving it on out of the capture needs a mutable lambda.
    thread_ = std::thread(
        [this, listening = std::move(listening)]() mutable { serve(std::move(listening)); });
    // Blocks until serve() has reported; 0 means that listening failed and the thread is ending.
    port_ = port.get();
}

HttpTestServer::~HttpTestServer() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

QList<QByteArray> HttpTestServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::serve(std::promise<quint16> listening) {
    // Everything lives and dies on this thread, as Qt's sockets require.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        listening.set_value(0);
        return;
    }
    listening.set_value(server.serverPort());
    // Destroying a socket would close its connection, so silent clients are kept here. Declared
    // after the server, their parent, they are destroyed before it and not deleted twice.
    std::vector<std::unique_ptr<QTcpSocket>> heldOpen;
    while (!stop_) {
        if (!server.waitForNewConnection(kStopCheckMs))
            continue;
        while (QTcpSocket* client = server.nextPendingConnection()) {
            std::unique_ptr<QTcpSocket> owned(client);
            handle(client);
            if (reply_.silent)
                heldOpen.push_back(std::move(owned));
        }
    }
}

void HttpTestServer::handle(QTcpSocket* client) {
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        // The two seconds hold for one wait, not for the whole request. A client that stalls or
        // hangs up ends the loop, and what has come so far is used.
        if (client->bytesAvailable() == 0 && !client->waitForReadyRead(2000))
            break;
        request += client->readAll();
    }
    {
        std::lock_guard lock(mutex_);
        requests_.append(request.left(request.indexOf("\r\n")));
    }
    if (reply_.silent)
        return;
    const QByteArray head =
        "HTTP/1.0 " + QByteArray::number(reply_.status) +
        " Test\r\nContent-Length: " + QByteArray::number(reply_.body.size() + extras_.fillerBytes) +
        "\r\nConnection: close\r\n" + extras_.headers + "\r\n";
    auto sendAll = [&](const QByteArray& bytes) {
        if (client->write(bytes) != bytes.size())
            return false;
        while (client->bytesToWrite() > 0) {
            // One wait may send only part of the buffer, so the count grows by the difference:
            // 5000 bytes pending before and 2000 after add 3000.
            const qint64 before = client->bytesToWrite();
            if (!client->waitForBytesWritten(2000))
                return false;
            bytesSent_ += before - client->bytesToWrite();
        }
        return client->state() == QAbstractSocket::ConnectedState;
    };
    // The filler is streamed in chunks, so a huge answer never sits in this process's memory.
    bool open = sendAll(head + reply_.body);
    const QByteArray filler(64 * 1024, 'x');
    // With 100000 filler bytes the chunks are 65536 and 34464 bytes. A client that has gone makes
    // sendAll() false and ends the stream early.
    for (qint64 left = extras_.fillerBytes; open && left > 0; left -= filler.size())
        open = sendAll(left >= filler.size() ? filler : filler.left(left));
    client->disconnectFromHost();
    // The socket may already be unconnected here, a state in which waitForDisconnected() must not
    // be called.
    if (client->state() != QAbstractSocket::UnconnectedState)
        client->waitForDisconnected(2000);
}

} // namespace kanalino::test
