#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace kanalino {

// The one telnet connection to the box and its timed login: connect, user name, password, each
// on its own tick of the 500 ms login timer. The login never waits for an answer: the spacing
// is the only pacing.
class TelnetConnection : public QObject {
    Q_OBJECT
public:
    explicit TelnetConnection(quint16 port, QObject* parent = nullptr);

    // The box's address, asked at the moment of connecting.
    void setAddressSource(std::function<QString()> address);
    // The password, asked at the moment of writing its line; only ever written on the wire.
    void setPasswordSource(std::function<QString()> password);

    void startLogin();
    // One tick of the login timer: the next login step.
    void performLoginStep();
    // The whole login again from the next tick, the connection included.
    void restartLogin();
    // The login stopped and the connection dropped, without a word.
    void stop();
    // Writes one whole line when connected; otherwise drops it and returns false.
    bool writeLine(const QByteArray& line);

    // 0: connect next, 1: user name next, 2: password next, 3 and on: done.
    qint16 loginStep() const { return loginStep_; }
    QTcpSocket& socket() { return socket_; }

signals:
    // "Client: connect" CR LF when an attempt starts, every received chunk unchanged, and one
    // line in plain words when the connection fails or ends ("Client: connection refused by
    // 192.168.1.20:23").
    void logged(const QByteArray& bytes);
    // The login lines are written: time to tell the television.
    void announcementDue(const QString& text);

private:
    friend class TestAccess;

    void readReceived();
    void reportFailure(QAbstractSocket::SocketError error);
    void report(const QString& text);

    quint16 port_;
    QTcpSocket socket_;
    QTimer loginTimer_;
    qint16 loginStep_ = 0;
    std::function<QString()> address_;
    std::function<QString()> password_;
    QString host_;            // of the latest attempt
    bool connecting_ = false; // inside connectToHost
    QByteArray earlyFailure_; // a failure reported inside it, logged after "Client: connect"
    bool readDue_ = false;    // a bite of received bytes waits for the next turn of the loop
};

} // namespace kanalino
