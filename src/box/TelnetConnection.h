#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace kanalino {

// The one telnet connection to the box and its timed login. The login never waits for an
// answer: the 500 ms spacing of T_Connect is the only pacing.
class TelnetConnection : public QObject {
    Q_OBJECT
public:
    explicit TelnetConnection(quint16 port = 23, QObject* parent = nullptr);

    // The text of the address box, read at the moment of step 0.
    void setHostSource(std::function<QString()> host);
    // Kept only to be written on the wire.
    void setPassword(const QString& password);
    // Performs the ready announcement at the end of the login.
    void setAnnounce(std::function<void(const QString&)> announce);

    void Start();
    void T_Connect_Timer();
    void RestartConnection();
    // Writes one whole line when connected; otherwise drops it and returns false.
    bool SendData(const QByteArray& line);

    qint16 ConnectStep() const { return connectStep_; }
    QTimer& T_Connect() { return tConnect_; }
    QTcpSocket& Winsock1() { return winsock1_; }

signals:
    // "Client: connect" CR LF when an attempt starts, and every received chunk unchanged.
    void LogAppend(const QByteArray& bytes);

private:
    void Winsock1_DataArrival();

    quint16 port_;
    QTcpSocket winsock1_;
    QTimer tConnect_;
    qint16 connectStep_ = 0;
    std::function<QString()> host_;
    QString password_;
    std::function<void(const QString&)> announce_;
};

} // namespace kanalino
