#pragma once

#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/PopupSender.h"
#include "box/TelnetConnection.h"

#include <QObject>
#include <QString>

namespace kanalino {

// Everything that talks to the box: the telnet connection and its login, key commands behind
// the repeat guard, the two macros and popup messages, all to the one current address, which
// lives here alone.
class BoxLink : public QObject {
    Q_OBJECT
public:
    struct Ports {
        quint16 telnet = 23;
        quint16 http = 80;
    };

    // temporaryFolder holds the popup's temporary file while it is sent.
    BoxLink(const QString& temporaryFolder, Ports ports, QObject* parent = nullptr);

    // Where the box is; the next connection and every popup use it.
    void setAddress(const QString& address);
    const QString& address() const { return address_; }
    void setPassword(const QString& password) { telnet_.setPassword(password); }
    // The repeat-guard time, and the number at the end of every key and macro line.
    void setTimeout(qint16 timeout);

    void startLogin() { telnet_.startLogin(); }
    void restartLogin() { telnet_.restartLogin(); }
    void sendKey(const QString& keyName) { keys_.sendKey(keyName); }
    void startRecordMacro() { macros_.startRecordMacro(); }
    void startScartMacro() { macros_.startScartMacro(); }
    // Blocks until the transfer has ended; a failure is logged ("Popup: ..."), nothing more.
    void sendPopup(const QString& message);
    // A text of the program's own on the television: the end of the login ("kanalino
    // bereit."), a keyboard-mode switch. Sent as a popup, then announced.
    void announce(const QString& text);

    TelnetConnection& telnet() { return telnet_; }
    KeySender& keySender() { return keys_; }
    KeyMacros& macros() { return macros_; }

signals:
    // What the connection shows, and a line for each failed connection or popup.
    void logged(const QByteArray& bytes);
    void addressChanged(const QString& address);
    // An announcement's popup send has ended.
    void announced();
    void keySent();

private:
    QString address_;
    TelnetConnection telnet_;
    KeySender keys_;
    KeyMacros macros_;
    PopupSender popup_;
};

} // namespace kanalino
