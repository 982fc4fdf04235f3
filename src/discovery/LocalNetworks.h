#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kanalino {

// One IPv4 address of one of the machine's interfaces, as the system tells it.
struct InterfaceAddress {
    QString address;      // dotted IPv4; anything else is not scanned
    int prefixLength = 0; // of its network, 0 to 32
    bool loopback = false;
    bool up = true; // the interface is up and running
};

// An IPv4 network as base address and prefix length.
struct Ipv4Network {
    quint32 base = 0;
    int prefixLength = 32;

    bool contains(quint32 address) const;
    friend bool operator==(const Ipv4Network&, const Ipv4Network&) = default;
};

// What a scan may ask: the local IPv4 networks (loopback and link-local left out) and, of each,
// the addresses to ask, at most a /24: a larger network only in the /24 around the machine's
// own address. The machine's own addresses, and a network's own and broadcast addresses, are
// not asked. Nothing outside.
struct ScanPlan {
    QList<Ipv4Network> networks; // where an announced box may be asked
    QList<quint32> addresses;    // ascending, each once

    bool isLocal(quint32 address) const;
};

// The largest network scanned whole; a larger one is scanned in its part of this size.
inline constexpr int kWidestScanPrefix = 24;

ScanPlan planScan(const QList<InterfaceAddress>& interfaces);

// The machine's interfaces' IPv4 addresses, from QNetworkInterface.
QList<InterfaceAddress> localInterfaceAddresses();

// "192.168.1.20" → its number; nullopt-like 0 with ok false for anything else.
quint32 ipv4FromText(const QString& text, bool* ok);
QString ipv4Text(quint32 address);

} // namespace kanalino
