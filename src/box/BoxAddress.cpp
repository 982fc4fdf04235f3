#include "box/BoxAddress.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace kanalino {

namespace {

constexpr qsizetype kLongestName = 253;
constexpr qsizetype kLongestLabel = 63;
constexpr qsizetype kLongestPort = 5;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allOf(QStringView text, bool (*test)(QChar)) {
    return std::all_of(text.begin(), text.end(), test);
}

// Four decimal numbers of 0 to 255. Qt's own reading also takes "192.168.1" (as 192.168.0.1)
// and "1" (0.0.0.1), which a person typing an address never means.
bool isFullIpv4(QStringView text) {
    const QList<QStringView> parts = text.split(u'.');
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](QStringView part) {
               return !part.isEmpty() && part.size() <= 3 && allOf(part, isDigit) &&
                      part.toInt() <= 255;
           });
}

bool isIpv6(const QString& text) {
    QHostAddress address;
    return text.contains(u':') && address.setAddress(text) &&
           address.protocol() == QAbstractSocket::IPv6Protocol;
}

bool isNameCharacter(QChar c) {
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'-' || c == u'_';
}

// Parts of letters, digits, '-' and '_' between dots (one at the end allowed), no part
// beginning or ending with '-', and not all numbers (that would be a broken IPv4 address).
AddressFault nameFault(QStringView text) {
    QStringView name = text.endsWith(u'.') ? text.chopped(1) : text;
    if (name.size() > kLongestName)
        return AddressFault::TooLong;
    const QList<QStringView> labels = name.split(u'.');
    for (QStringView label : labels) {
        if (label.size() > kLongestLabel)
            return AddressFault::TooLong;
        if (label.isEmpty() || !allOf(label, isNameCharacter) || label.startsWith(u'-') ||
            label.endsWith(u'-'))
            return AddressFault::Malformed;
    }
    const bool numbers = std::all_of(labels.begin(), labels.end(),
                                     [](QStringView label) { return allOf(label, isDigit); });
    return numbers ? AddressFault::Malformed : AddressFault::None;
}

// "host:port" or "[address]:port", the port all digits.
bool hasPort(const QString& text) {
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return false;
    const QStringView port = QStringView(text).mid(colon + 1);
    if (port.isEmpty() || port.size() > kLongestPort || !allOf(port, isDigit))
        return false;
    const QStringView host = QStringView(text).left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        return true;
    return !host.contains(u':') && !host.isEmpty();
}

AddressFault plainFault(const QString& text);

// What follows "https://": a host as everywhere, an IPv6 address in brackets, then a port of 1
// to 65535 if any, then a '/' at most.
AddressFault httpsFault(QString rest) {
    if (rest.endsWith(u'/'))
        rest.chop(1);
    if (rest.isEmpty())
        return AddressFault::Malformed;
    if (rest.contains(u'/'))
        return AddressFault::WebAddress;
    QString host = rest;
    if (hasPort(rest)) {
        const qsizetype colon = rest.lastIndexOf(u':');
        const uint port = QStringView(rest).mid(colon + 1).toUInt();
        if (port == 0 || port > 65535)
            return AddressFault::Malformed;
        host = rest.left(colon);
    }
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.mid(1, host.size() - 2);
        return isIpv6(host) ? AddressFault::None : AddressFault::Malformed;
    }
    if (isIpv6(host))
        return AddressFault::Malformed; // its colons would read as a port: brackets, please
    return plainFault(host);
}

} // namespace

AddressFault addressFault(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return AddressFault::Empty;
    const QLatin1String https("https://");
    if (text.startsWith(https, Qt::CaseInsensitive)) {
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
            return AddressFault::Blank;
        return httpsFault(text.mid(https.size()));
    }
    return plainFault(text);
}

namespace {

AddressFault plainFault(const QString& text) {
    if (text.contains(QLatin1String("://")) || text.contains(u'/'))
        return AddressFault::WebAddress;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        return AddressFault::Blank;
    if (isIpv6(text))
        return AddressFault::None;
    if (hasPort(text))
        return AddressFault::Port;
    if (text.size() > kLongestName + 1)
        return AddressFault::TooLong;
    if (allOf(text, [](QChar c) { return isDigit(c) || c == u'.'; }))
        return isFullIpv4(text) ? AddressFault::None : AddressFault::Malformed;
    return nameFault(text);
}

} // namespace

} // namespace kanalino
