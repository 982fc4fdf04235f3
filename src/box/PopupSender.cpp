/*
 * Shows a message on the box by fetching one URL that carries the text in its query. The path runs
 * from PopupSender::send through popupUrl, which percent-encodes the message itself, so callers
 * pass plain text.
 */
#include "box/PopupSender.h"

#include "box/FailureText.h"
#include "box/TemporaryDownload.h"
#include "text/HexEscape.h"
#include "text/Windows1252.h"

namespace kanalino {

namespace {

// Written as ASCII ranges, so bytes from 0x80 up are escaped whatever the locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

QByteArray encodePopupText(const QString& message) {
    return escapeBytes(toWindows1252(message), isUnreserved, "%");
}

QByteArray encodePopupTextUtf8(const QString& message) {
    return escapeBytes(message.toUtf8(), isUnreserved, "%");
}

QByteArray popupUrl(const QString& host, const QString& message, quint16 port) {
    QByteArray url = QByteArrayLiteral("http://") + toWindows1252(host);
    if (port != 80)
        url += ':' + QByteArray::number(port);
    return url + QByteArrayLiteral("/control/message?popup=") + encodePopupText(message);
}

PopupSender::PopupSender(QString temporaryFolder, quint16 port)
    : temporaryFolder_(std::move(temporaryFolder)), port_(port) {}

QString PopupSender::send(const QString& host, const QString& message) {
    const Fetched<QString> answer =
        httpGetText({popupUrl(host, message, port_), {}}, temporaryFolder_);
    // Nobody reads the answer; only whether the box had the message counts.
    if (answer.body)
        return {};
    // A fetch can fail without giving a reason; the general sentence below keeps the result from
    // being empty, which would mean success.
    if (!answer.failure.isEmpty())
        return answer.failure;
    return QStringLiteral("the message did not reach %1").arg(hostAndPort(host, port_));
}

} // namespace kanalino
