#pragma once

#include "Box.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

namespace boxsim {

// The box's network card waiting for Wake-on-LAN: prints every datagram, as the MAC it wakes
// when it is a magic packet, and leaves standby when that MAC is the box's own.
class WakeListener : public QObject {
public:
    explicit WakeListener(Box& box);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return socket_.localPort(); }
    QString errorString() const { return socket_.errorString(); }

    // The MAC a datagram wakes ("00:11:22:33:44:55"), or an empty array when it is not exactly
    // a magic packet: 6 bytes FF, then one MAC 16 times.
    static QByteArray magicPacketMac(const QByteArray& datagram);

private:
    void read();

    Box& box_;
    QUdpSocket socket_;
};

} // namespace boxsim
