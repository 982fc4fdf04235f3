#pragma once

#include "box/BoxKind.h"
#include "box/BoxProtocol.h"
#include "box/BoxStatus.h"
#include "box/BoxWebClient.h"
#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/StreamProbe.h"
#include "core/BoxIdentity.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace kanalino {

// Everything that talks to the box: key commands behind the repeat guard, the two macros and
// popup messages, all to the one current box, which lives here alone, by the protocol of its
// kind; and what the box's status is.
class BoxLink : public QObject {
    Q_OBJECT
public:
    // temporaryFolder holds a popup's temporary file while it is sent, for a kind that sends so.
    BoxLink(const QString& temporaryFolder, BoxPorts ports, QObject* parent = nullptr);
    ~BoxLink() override;

    // Makes another box current (or the same one with other credentials); once started, the
    // contact starts for it at once. Nothing more goes to the one before.
    void setBox(const BoxIdentity& box, const QString& password);
    const BoxIdentity& box() const { return box_; }
    const BoxKind& kind() const { return *kind_; }
    const QString& mac() const { return box_.mac; }

    // Where the box is; the next connection and every request use it.
    void setAddress(const QString& address);
    const QString& address() const { return box_.address; }
    void setPassword(const QString& password);
    const QString& password() const { return password_; }
    // The repeat-guard time, and the number at the end of every key and macro line.
    void setTimeout(qint16 timeout);
    // Reconnect=1: a connection that fails or drops is tried again by itself.
    void setReconnect(bool reconnect);
    // Someone looks (the window is shown or keyboard mode is on): the status is asked more often.
    void setWatched(bool watched);

    // The contact with the box: the login, or the status requests.
    void start();
    // The painted reset key: the login again, or a status request now (a certificate refused
    // before is asked about again).
    void contactAgain();
    // The certificate certificateToDecide() named for the box at `address` is accepted: pinned
    // for it, and the requests go out. Ignored once another box is current.
    void acceptCertificate(const QString& address, const QString& sha256);
    // `sent` (may be empty) is told how the key went: empty when the box took it, else the
    // line the log view was given, or why the repeat guard held it back.
    void sendKey(const QString& keyName, const KeySent& sent = {});
    // The magic packet to the box's MAC ("Wake-on-LAN sent to 00:11:22:33:44:55"): whether it
    // went, and the line the log view was given.
    struct Woken {
        bool sent;
        QString line;
    };
    Woken wake();
    // Where wake() sends to; by default port 9 of the broadcast addresses (tests use loopback).
    void setWakeTargets(QList<QHostAddress> targets, quint16 port);
    void startRecordMacro() { macros_.startRecordMacro(); }
    void startScartMacro() { macros_.startScartMacro(); }
    // A failure is logged ("Popup: ..."), nothing more. Blocks for a kind whose popups always
    // did; otherwise the window goes on at once.
    void sendPopup(const QString& message, const KeySent& sent = {});
    // A text of the program's own on the television: the end of the login ("kanalino
    // bereit."), a keyboard-mode switch. Sent as a popup, then announced once it has gone.
    void announce(const QString& text);
    // A key command's guard time ends now, as after a switch of keyboard mode, which is none.
    void endGuardTime() { keys_.endGuardTime(); }
    int guardTimeMs() const { return keys_.guardTimeMs(); }

    const BoxStatus& status() const { return status_; }

    // The current box's guide, by its kind (BoxProtocol); a refused zap is one line of the log
    // view ("Box: Service 'x' is blocked by parental Control").
    void askBouquets(BoxProtocol::BouquetsDone done) { protocol_->askBouquets(std::move(done)); }
    void askChannels(const Bouquet& bouquet, BoxProtocol::ChannelsDone done) {
        protocol_->askChannels(bouquet, std::move(done));
    }
    // `done` (may be empty) is told how it went: empty when the box zapped, else the line the
    // log view was given.
    void zap(const Channel& channel, const BoxProtocol::ZapDone& done = {});
    void setVolume(int percent) { protocol_->setVolume(percent); }
    void setMuted(bool muted) { protocol_->setMuted(muted); }
    // The live stream of the channel shown; empty, and why not, when there is none.
    QString streamAddress(QString* why) const { return protocol_->streamAddress(status_, why); }
    // The address a player is given for it, once the box's stream port has said it streams it:
    // with the user and password in it only when that port asks for a login. Empty, and why
    // not, when it will not stream.
    using StreamDone = std::function<void(const QUrl& address, const QString& failure)>;
    void resolveStream(const StreamDone& done);
    void askPicture(BoxProtocol::PictureDone done) { protocol_->askPicture(std::move(done)); }

signals:
    // What the connection shows, and a line for each failed connection, key or popup.
    void logged(const QByteArray& bytes);
    void addressChanged(const QString& address);
    // Another box was made current (or the same one with other credentials): what was asked of
    // the one before will not be answered.
    void boxChanged();
    // An announcement's popup send has ended.
    void announced();
    void keySent();
    void statusChanged(const kanalino::BoxStatus& status);
    // The box told its MAC (asked only while none is known).
    void macLearned(const QString& mac);
    // The box told what it calls itself (asked only while no name is known).
    void nameLearned(const QString& name);
    // The box's web server showed a TLS certificate that is not the pinned one (`pinned` empty:
    // none was); nothing goes to it until acceptCertificate().
    void certificateToDecide(const QString& address, const QString& sha256, const QString& pinned);
    // A certificate was pinned for the current box.
    void certificatePinned(const QString& sha256);
    // The current box answered: a telnet login got through, or a box of an HTTP kind answered
    // its first status request since it became current.
    void answered();

private:
    friend class TestAccess;

    void openProtocol();
    void statusSeen(const BoxStatus& status, const QString& failure);
    void setStatus(const BoxStatus& status);
    void log(const QString& text);
    WebAccess webAccess() const;

    BoxIdentity box_;
    QString password_;
    const BoxKind* kind_;
    BoxPorts ports_;
    QString temporaryFolder_;
    qint16 timeout_ = 300;
    bool reconnect_ = false;
    bool watched_ = false;
    bool started_ = false;
    BoxStatus status_;
    KeySender keys_;
    KeyMacros macros_;
    BoxWebClient web_;
    BoxSession session_;
    std::unique_ptr<BoxProtocol> protocol_;
    StreamProbe streamProbe_;
    QList<QHostAddress> wakeTargets_; // empty: the box's broadcast addresses
    quint16 wakePort_ = 9;
};

} // namespace kanalino
