#include "box/kinds/telnet/PopupSender.h"

#include "box/FailureText.h"
#include "box/PopupText.h"
#include "box/kinds/telnet/TemporaryDownload.h"
#include "text/Windows1252.h"

#include <QCoreApplication>

namespace kanalino {

QByteArray popupUrl(const QString& host, const QString& message, quint16 port) {
    QByteArray url = QByteArrayLiteral("http://") + toWindows1252(host);
    // HTTP's own port goes unsaid, as a typed address would have it.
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
    if (!answer.failure.isEmpty())
        return answer.failure;
    return QCoreApplication::translate("PopupSender", "the message did not reach %1")
        .arg(hostAndPort(host, port_));
}

} // namespace kanalino
