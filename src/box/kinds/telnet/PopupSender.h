#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// "http://" host "/control/message?popup=" and the message in Windows-1252, in the bytes that go
// out; the host is used as typed (in Windows-1252, as the whole URL).
QByteArray popupUrl(const QString& host, const QString& message, quint16 port);

// Shows a message on the television through the box's web server, by way of a temporary file,
// as the box's popups were always sent. Nothing waits for the box's answer beyond the transfer
// itself.
class PopupSender {
public:
    // temporaryFolder holds the send's temporary file while it runs.
    PopupSender(QString temporaryFolder, quint16 port);

    // Blocks until the transfer has ended. Empty when the box took the message, otherwise why
    // not, in plain words ("connection refused by 192.168.1.20:80").
    QString send(const QString& host, const QString& message);

private:
    QString temporaryFolder_;
    quint16 port_;
};

} // namespace kanalino
