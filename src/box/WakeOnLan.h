#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

namespace kanalino {

// 6 x FF, then the MAC's six bytes 16 times (102 bytes); empty when `mac` is not a MAC.
QByteArray magicPacket(const QString& mac);

// Where a magic packet for the box at `boxAddress` goes: the limited broadcast address, and
// the broadcast address of the local network the box is on, where there is one.
QList<QHostAddress> wakeTargets(const QString& boxAddress);

// Sends the packet by UDP to each target's `port`; false when it went to none.
bool sendMagicPacket(const QByteArray& packet, const QList<QHostAddress>& targets, quint16 port);

} // namespace kanalino
