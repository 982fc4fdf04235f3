#include "box/PopupSender.h"

#include "box/FailureText.h"
#include "box/HttpFetch.h"
#include "text/HexEscape.h"
#include "text/Windows1252.h"

namespace kanalino {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

QByteArray encodePopupText(const QString& message) {
    return escapeBytes(toWindows1252(message), isUnreserved, "%");
}

QString popupUrl(const QString& host, const QString& message, quint16 port) {
    QString url = QStringLiteral("http://") + host;
    if (port != 80)
        url += QLatin1Char(':') + QString::number(port);
    return url + QStringLiteral("/control/message?popup=") +
           QString::fromLatin1(encodePopupText(message));
}

PopupSender::PopupSender(QString programFolder, quint16 port)
    : programFolder_(std::move(programFolder)), port_(port) {}

QString PopupSender::send(const QString& host, const QString& message) {
    QString failure;
    if (httpGetText(popupUrl(host, message, port_), programFolder_, &failure) ==
            QLatin1String("Error") &&
        failure.isEmpty())
        failure = QStringLiteral("the message did not reach %1").arg(hostAndPort(host, port_));
    return failure;
}

} // namespace kanalino
