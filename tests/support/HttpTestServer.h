#pragma once

#include <QByteArray>
#include <QList>

class QTcpSocket;
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace kanalino::test {

// A minimal HTTP/1.0 server on 127.0.0.1 serving from its own thread, so that it can answer
// while the test's thread is blocked in a transfer. Qt's blocking socket calls on that thread
// keep it the same on Linux and Windows.
class HttpTestServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body = "ok";
        bool silent = false; // accept and read the request, never answer
    };
    // What a misbehaving box adds to its answer.
    struct Extras {
        QByteArray headers;     // whole header lines, each ending in CR LF
        qint64 fillerBytes = 0; // 'x' bytes streamed after the body, counted in Content-Length
    };

    explicit HttpTestServer(Reply reply);
    HttpTestServer(Reply reply, Extras extras);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    quint16 port() const { return port_; }
    // The request lines received so far ("GET /path HTTP/1.1").
    QList<QByteArray> requestLines() const;
    // Bytes of responses handed to the system so far, headers included.
    qint64 bytesSent() const { return bytesSent_; }

private:
    void serve(std::promise<quint16> listening);
    void handle(QTcpSocket* client);

    Reply reply_;
    Extras extras_;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    QList<QByteArray> requests_;
    std::atomic<bool> stop_ = false;
    std::atomic<qint64> bytesSent_ = 0;
    std::thread thread_;
};

} // namespace kanalino::test
