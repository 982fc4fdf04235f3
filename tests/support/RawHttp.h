#pragma once

#include <QByteArray>
#include <QTcpSocket>

namespace kanalino::test {

// A web client that writes request bytes exactly as given and keeps every byte of the answer,
// for checking a server's wire format. Driven by the test's own event loop.
class RawHttpClient {
public:
    explicit RawHttpClient(quint16 port);

    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // True once the server has closed or reset the connection.
    bool closedByPeer() const { return closed_; }
    void send(const QByteArray& bytes) { socket_.write(bytes); }
    // Everything received so far.
    const QByteArray& received() const { return received_; }
    // Lets events run until the server closes the connection or timeoutMs pass; returns the
    // bytes received.
    QByteArray readUntilClosed(int timeoutMs = 5000);
    // Lets events run until received() holds count complete answers (ended by their
    // Content-Length or their last chunk) or timeoutMs pass; returns whether they came.
    bool waitForAnswers(int count, int timeoutMs = 5000);

private:
    QTcpSocket socket_;
    QByteArray received_;
    bool closed_ = false;
};

// Sends one request with "Connection: close" and returns the whole answer.
QByteArray rawGet(quint16 port, const QByteArray& target, const QByteArray& extraHeaders = {});

// Complete answers at the start of bytes, each as it came (head and body).
QList<QByteArray> splitAnswers(const QByteArray& bytes);

// An answer with the values that change from run to run (Date, Last-Modified, the session
// cookie) replaced by "*", so that it can be compared byte for byte.
QByteArray stableAnswer(QByteArray answer);

} // namespace kanalino::test
