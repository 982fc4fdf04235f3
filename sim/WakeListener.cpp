/*
 * Receives UDP datagrams, tests each for the magic packet layout, prints the result and wakes the
 * box on a matching MAC.
 */
#include "WakeListener.h"

#include "EventLog.h"

#include <QNetworkDatagram>

namespace boxsim {

WakeListener::WakeListener(Box& box) : box_(box) {
    connect(&socket_, &QUdpSocket::readyRead, this, [this] { read(); });
}

bool WakeListener::listen(const QHostAddress& address, quint16 port) {
    // Several simulators in one network share port 9, as several boxes on one LAN would.
    return socket_.bind(address, port,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

QByteArray WakeListener::magicPacketMac(const QByteArray& datagram) {
    constexpr qsizetype kMacLength = 6;
    // The size must be exactly 17 groups of 6, or 102 bytes, so a packet with a password appended
    // is refused.
    if (datagram.size() != kMacLength * 17 || datagram.left(kMacLength) != QByteArray(6, '\xFF'))
        return {};
    const QByteArray mac = datagram.mid(kMacLength, kMacLength);
    if (datagram.mid(kMacLength) != mac.repeated(16))
        return {};
    return mac.toHex(':');
}

void WakeListener::read() {
    // Drain the queue: QUdpSocket does not signal readyRead again while datagrams stay unread.
    while (socket_.hasPendingDatagrams()) {
        const QByteArray data = socket_.receiveDatagram().data();
        const QByteArray mac = magicPacketMac(data);
        if (mac.isEmpty()) {
            printEvent("udp " + data.toHex());
            continue;
        }
        printEvent("wol " + mac);
        // This compares text, so box_.mac must be lower case with colons, as toHex(':') writes it.
        if (mac == box_.mac)
            box_.setStandby(false);
    }
}

} // namespace boxsim
