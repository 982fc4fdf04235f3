#include "core/BoxIdentity.h"

namespace kanalino {

namespace {

const QLatin1String kHttps("https://");

// What follows "https://", without a trailing '/'; the whole address when it has no scheme.
QStringView authorityOf(const QString& address) {
    QStringView rest(address);
    rest = rest.trimmed();
    if (!rest.startsWith(kHttps, Qt::CaseInsensitive))
        return rest;
    rest = rest.mid(kHttps.size());
    if (rest.endsWith(u'/'))
        rest.chop(1);
    return rest;
}

// Where the port of "host:port" or "[address]:port" begins (its colon), -1 without one. A bare
// IPv6 address has colons but no port.
qsizetype portColon(QStringView authority) {
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon < 0)
        return -1;
    if (authority.startsWith(u'['))
        return authority.indexOf(u']') == colon - 1 ? colon : -1;
    return authority.indexOf(u':') == colon ? colon : -1;
}

} // namespace

bool BoxIdentity::isAt(const QString& other) const {
    return address.compare(other, Qt::CaseInsensitive) == 0;
}

QString BoxIdentity::host() const {
    QStringView authority = authorityOf(address);
    if (authority.size() == address.size())
        return address; // no scheme: the address as it is, whatever it holds
    const qsizetype colon = portColon(authority);
    if (colon >= 0)
        authority = authority.left(colon);
    if (authority.startsWith(u'[') && authority.endsWith(u']'))
        authority = authority.mid(1, authority.size() - 2);
    return authority.toString();
}

quint16 BoxIdentity::givenWebPort() const {
    const QStringView authority = authorityOf(address);
    if (authority.size() == address.size())
        return 0;
    const qsizetype colon = portColon(authority);
    if (colon < 0)
        return 0;
    bool ok = false;
    const uint port = authority.mid(colon + 1).toUInt(&ok);
    return ok && port <= 65535 ? static_cast<quint16>(port) : 0;
}

bool BoxIdentity::usesTls() const {
    return QStringView(address).trimmed().startsWith(kHttps, Qt::CaseInsensitive) ||
           scheme.trimmed().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace kanalino
