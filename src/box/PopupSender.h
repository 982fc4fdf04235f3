#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// The message as Windows-1252 bytes, unreserved characters kept, every other byte as %XX.
QByteArray encodePopupText(const QString& message);
// The same for boxes that read the popup text as UTF-8: every character is kept, as its UTF-8
// bytes; half of a surrogate pair, which is no character, becomes "?" as in Windows-1252.
QByteArray encodePopupTextUtf8(const QString& message);

// "http://" host "/control/message?popup=" and the encoded message, in the bytes that go out;
// the host is used as typed (in Windows-1252, as the whole URL).
QByteArray popupUrl(const QString& host, const QString& message, quint16 port = 80);

// Shows a message on the television through the box's web server. Nothing waits for the
// box's answer beyond the transfer itself.
class PopupSender {
public:
    // temporaryFolder holds the send's temporary file while it runs.
    explicit PopupSender(QString temporaryFolder, quint16 port = 80);

    // Blocks until the transfer has ended. Empty when the box took the message, otherwise why
    // not, in plain words ("connection refused by 192.168.1.20:80").
    QString send(const QString& host, const QString& message);

private:
    QString temporaryFolder_;
    quint16 port_;
};

} // namespace kanalino
