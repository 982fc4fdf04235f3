#pragma once

#include "box/BoxKind.h"
#include "box/BoxStatus.h"
#include "box/BoxWebClient.h"
#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/PopupSender.h"
#include "box/ReconnectBackoff.h"
#include "box/StatusPoller.h"
#include "box/TelnetConnection.h"

#include <QHostAddress>
#include <QList>

#include <QObject>
#include <QString>

namespace kanalino {

// Which box, and how to reach it: what switching to another box changes, all at once.
struct BoxAccess {
    QString address;
    BoxKind kind = BoxKind::Telnet;
    QString user;     // HTTP Basic authentication's user name; none when empty
    QString password; // the telnet login's, and HTTP Basic authentication's
    QString mac;      // "00:11:22:33:44:55"; empty until the box tells it
};

// Everything that talks to the box: the telnet connection and its login, or the web server of
// a box of an HTTP kind; key commands behind the repeat guard, the two macros and popup
// messages, all to the one current box, which lives here alone; and what the box's status is.
class BoxLink : public QObject {
    Q_OBJECT
public:
    struct Ports {
        quint16 telnet = 23;
        quint16 http = 80;
    };

    // temporaryFolder holds the popup's temporary file while it is sent.
    BoxLink(const QString& temporaryFolder, Ports ports, QObject* parent = nullptr);
    ~BoxLink() override;

    // Makes another box current (or the same one with other credentials); once started, the
    // login or the status request starts for it at once. Nothing more goes to the one before.
    void setBox(const BoxAccess& box);
    BoxKind kind() const { return box_.kind; }
    const QString& mac() const { return box_.mac; }

    // Where the box is; the next connection and every popup use it.
    void setAddress(const QString& address);
    const QString& address() const { return box_.address; }
    void setPassword(const QString& password);
    // The repeat-guard time, and the number at the end of every key and macro line.
    void setTimeout(qint16 timeout);
    // Reconnect=1: a telnet connection that fails or drops is tried again by itself.
    void setReconnect(bool reconnect) { reconnect_.setEnabled(reconnect); }
    // Someone looks (the window is shown or keyboard mode is on): the status is asked more often.
    void setWatched(bool watched) { poller_.setWatched(watched); }

    // The telnet login, or the status polling of an HTTP kind.
    void start();
    void startLogin() { telnet_.startLogin(); }
    // The painted reset key: the login again, or a status request now.
    void restartLogin();
    void sendKey(const QString& keyName);
    // The magic packet to the box's MAC ("Wake-on-LAN sent to 00:11:22:33:44:55").
    void wake();
    // Where wake() sends to; by default port 9 of the broadcast addresses (tests use loopback).
    void setWakeTargets(QList<QHostAddress> targets, quint16 port);
    void startRecordMacro() { macros_.startRecordMacro(); }
    void startScartMacro() { macros_.startScartMacro(); }
    // Blocks until the transfer has ended; a failure is logged ("Popup: ..."), nothing more.
    void sendPopup(const QString& message);
    // A text of the program's own on the television: the end of the login ("kanalino
    // bereit."), a keyboard-mode switch. Sent as a popup, then announced.
    void announce(const QString& text);

    const BoxStatus& status() const { return status_; }

    TelnetConnection& telnet() { return telnet_; }
    KeySender& keySender() { return keys_; }
    KeyMacros& macros() { return macros_; }
    BoxWebClient& web() { return web_; }
    StatusPoller& statusPoller() { return poller_; }
    ReconnectBackoff& reconnectBackoff() { return reconnect_; }

signals:
    // What the connection shows, and a line for each failed connection, key or popup.
    void logged(const QByteArray& bytes);
    void addressChanged(const QString& address);
    // An announcement's popup send has ended.
    void announced();
    void keySent();
    void statusChanged(const kanalino::BoxStatus& status);
    // The box told its MAC (asked only while none is known).
    void macLearned(const QString& mac);

private:
    bool writeLine(const QByteArray& line);
    void telnetLogged(const QByteArray& bytes);
    void telnetLoginEnded(const QString& announcement);
    void telnetLost();
    void sendWebKey(const QString& keyName);
    void statusSeen(const BoxStatus& status, const QString& failure);
    void setStatus(const BoxStatus& status);
    void log(const QString& text);
    WebAccess webAccess() const;

    BoxAccess box_;
    quint16 httpPort_;
    const BoxKindRow* row_ = nullptr; // nullptr: the old box, by telnet
    bool started_ = false;
    bool answered_ = false; // the current box of an HTTP kind has answered a status request
    BoxStatus status_;
    TelnetConnection telnet_;
    KeySender keys_;
    KeyMacros macros_;
    PopupSender popup_;
    BoxWebClient web_;
    StatusPoller poller_;
    ReconnectBackoff reconnect_;
    QByteArray heldConnectLine_;      // an attempt's "Client: connect", shown once it gets through
    QList<QHostAddress> wakeTargets_; // empty: the box's broadcast addresses
    quint16 wakePort_ = 9;
};

} // namespace kanalino
