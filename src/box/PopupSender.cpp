#include "box/PopupSender.h"

#include "app/Cp1252.h"
#include "box/HttpFetch.h"

namespace kanalino {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

QByteArray EncodePopupText(const QString& message) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (char ch : ToCp1252(message)) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            encoded.append(ch);
        } else {
            encoded.append('%');
            encoded.append(kHex[c >> 4]);
            encoded.append(kHex[c & 0x0F]);
        }
    }
    return encoded;
}

QString PopupUrl(const QString& host, const QString& message, quint16 port) {
    QString url = QStringLiteral("http://") + host;
    if (port != 80)
        url += QLatin1Char(':') + QString::number(port);
    return url + QStringLiteral("/control/message?popup=") +
           QString::fromLatin1(EncodePopupText(message));
}

PopupSender::PopupSender(QString programFolder, quint16 port)
    : programFolder_(std::move(programFolder)), port_(port) {}

void PopupSender::Send(const QString& host, const QString& message) {
    (void)HttpGetText(PopupUrl(host, message, port_), programFolder_);
}

} // namespace kanalino
