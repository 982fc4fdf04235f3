#include "box/BoxLink.h"

#include "box/FailureText.h"

namespace kanalino {

BoxLink::BoxLink(const QString& temporaryFolder, Ports ports, QObject* parent)
    : QObject(parent), telnet_(ports.telnet),
      keys_([this](const QByteArray& line) { return telnet_.writeLine(line); }),
      macros_([this](const QByteArray& line) { return telnet_.writeLine(line); }),
      popup_(temporaryFolder, ports.http) {
    telnet_.setAddressSource([this] { return address_; });
    connect(&telnet_, &TelnetConnection::logged, this, &BoxLink::logged);
    connect(&telnet_, &TelnetConnection::announcementDue, this, &BoxLink::announce);
    connect(&keys_, &KeySender::keySent, this, &BoxLink::keySent);
}

void BoxLink::setAddress(const QString& address) {
    if (address == address_)
        return;
    address_ = address;
    emit addressChanged(address_);
}

void BoxLink::setTimeout(qint16 timeout) {
    keys_.setTimeout(timeout);
    macros_.setTimeout(timeout);
}

void BoxLink::sendPopup(const QString& message) {
    const QString failure = popup_.send(address_, message);
    if (!failure.isEmpty())
        emit logged(reportedLine(QStringLiteral("Popup: ") + failure));
}

void BoxLink::announce(const QString& text) {
    sendPopup(text);
    emit announced();
}

} // namespace kanalino
