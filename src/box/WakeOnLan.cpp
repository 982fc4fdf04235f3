/*
 * Wakes a box over the network: one function builds the packet from its MAC, one collects the
 * broadcast addresses, and one sends the packet to each of them.
 */
#include "box/WakeOnLan.h"

#include "box/AnswerReading.h"

#include <QNetworkInterface>
#include <QUdpSocket>

namespace kanalino {

QByteArray magicPacket(const QString& mac) {
    QString normal = normalisedMac(mac);
    if (normal.isEmpty())
        return {};
    const QByteArray bytes = QByteArray::fromHex(normal.remove(u':').toLatin1());
    QByteArray packet(6, char(0xFF));
    for (int i = 0; i < 16; ++i)
        packet += bytes;
    return packet;
}

QList<QHostAddress> wakeTargets(const QString& boxAddress) {
    QList<QHostAddress> targets{QHostAddress(QHostAddress::Broadcast)};
    const QHostAddress box(boxAddress);
    // A host name does not parse as an address, so it gets the limited broadcast only, as an IPv6
    // address does.
    if (box.protocol() != QAbstractSocket::IPv4Protocol)
        return targets;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol &&
                !entry.broadcast().isNull() && box.isInSubnet(entry.ip(), entry.prefixLength()) &&
                !targets.contains(entry.broadcast()))
                targets.append(entry.broadcast());
    return targets;
}

bool sendMagicPacket(const QByteArray& packet, const QList<QHostAddress>& targets, quint16 port) {
    QUdpSocket socket;
    bool sent = false;
    // The write stands left of the ||, so each target is still tried after an earlier success; one
    // datagram sent whole is enough for true.
    for (const QHostAddress& target : targets)
        sent = socket.writeDatagram(packet, target, port) == packet.size() || sent;
    return sent;
}

} // namespace kanalino
