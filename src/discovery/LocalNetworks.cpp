#include "discovery/LocalNetworks.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>

namespace kanalino {

namespace {

quint32 maskOf(int prefixLength) {
    return prefixLength <= 0 ? 0 : ~quint32(0) << (32 - std::min(prefixLength, 32));
}

const Ipv4Network kLoopback{0x7f000000, 8};   // 127.0.0.0/8
const Ipv4Network kLinkLocal{0xa9fe0000, 16}; // 169.254.0.0/16

} // namespace

bool Ipv4Network::contains(quint32 address) const {
    return (address & maskOf(prefixLength)) == base;
}

bool ScanPlan::isLocal(quint32 address) const {
    return std::any_of(networks.begin(), networks.end(),
                       [&](const Ipv4Network& network) { return network.contains(address); });
}

quint32 ipv4FromText(const QString& text, bool* ok) {
    QHostAddress address;
    const bool parsed = address.setAddress(text) &&
                        address.protocol() == QAbstractSocket::IPv4Protocol &&
                        text.count(u'.') == 3;
    if (ok)
        *ok = parsed;
    return parsed ? address.toIPv4Address() : 0;
}

QString ipv4Text(quint32 address) {
    return QHostAddress(address).toString();
}

ScanPlan planScan(const QList<InterfaceAddress>& interfaces) {
    ScanPlan plan;
    QList<quint32> own;
    for (const InterfaceAddress& entry : interfaces) {
        bool ok = false;
        const quint32 address = ipv4FromText(entry.address, &ok);
        if (!ok || !entry.up || entry.loopback || entry.prefixLength < 0 ||
            entry.prefixLength > 32 || kLoopback.contains(address) ||
            kLinkLocal.contains(address) || address == 0)
            continue;
        own.append(address);
        const Ipv4Network network{address & maskOf(entry.prefixLength), entry.prefixLength};
        if (!plan.networks.contains(network))
            plan.networks.append(network);

        const int scanned = std::max(entry.prefixLength, kWidestScanPrefix);
        const quint32 base = address & maskOf(scanned);
        const quint32 size = quint32(1) << (32 - scanned);
        // A /31 or /32 has no network or broadcast address of its own.
        const bool ends = scanned <= 30;
        // The broadcast address of the whole network, when the scanned part holds it.
        const quint32 broadcast = network.base | ~maskOf(entry.prefixLength);
        for (quint32 i = 0; i < size; ++i) {
            const quint32 candidate = base + i;
            if (ends && (candidate == network.base || candidate == broadcast))
                continue;
            plan.addresses.append(candidate);
        }
    }
    std::sort(plan.addresses.begin(), plan.addresses.end());
    plan.addresses.erase(std::unique(plan.addresses.begin(), plan.addresses.end()),
                         plan.addresses.end());
    plan.addresses.removeIf([&](quint32 address) { return own.contains(address); });
    return plan;
}

QList<InterfaceAddress> localInterfaceAddresses() {
    QList<InterfaceAddress> found;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            found.append({
                .address = entry.ip().toString(),
                .prefixLength = entry.prefixLength(),
                .loopback = flags.testFlag(QNetworkInterface::IsLoopBack),
                .up = flags.testFlag(QNetworkInterface::IsUp) &&
                      flags.testFlag(QNetworkInterface::IsRunning),
            });
        }
    }
    return found;
}

} // namespace kanalino
