#pragma once

#include "box/BoxStatus.h"
#include "box/Guide.h"
#include "core/BoxIdentity.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace kanalino {

class BoxWebClient;
struct BoxKind;

// What a kind's protocol is given by the box link it speaks for, as long as the link lives: the
// current box, whose address the address box may change at any time, and what every kind
// shares.
struct BoxSession {
    const BoxIdentity& box;
    const QString& password; // the telnet login's, and HTTP Basic authentication's
    BoxPorts ports;
    BoxWebClient& web;       // the one client of the box's web server, kept alive, keys in order
    const qint16& timeout;   // TimeouT, as it stands at each send
    QString temporaryFolder; // where a popup goes by way of a file, for a kind that sends so
};

// How the link speaks to the current box, one object per kind (kinds/<kind>/): keys by name,
// popups, the contact (a login, or status requests) and what the box says of itself. The link
// makes one for each box made current and drops it when another one is; nothing of one box
// outlives its protocol.
class BoxProtocol : public QObject {
    Q_OBJECT
public:
    // How a key or popup went: empty when the box took it, else the line the log view was
    // given for it (or why it never went).
    using Sent = std::function<void(const QString& failure)>;

    ~BoxProtocol() override = default;

    // Starts the contact: the login, or the status requests. Nothing goes to the box before.
    virtual void start() = 0;
    // Nothing more goes to the box: timers stopped, the connection dropped.
    virtual void stop() = 0;
    // The painted reset key: the login again, or the status asked now.
    virtual void contactAgain() = 0;
    // A key command past the repeat guard ("KEY_OK"); `sent` (may be empty) runs once it went
    // or failed, not at all when the protocol is dropped first.
    virtual void sendKey(const QString& keyName, const Sent& sent) = 0;
    // One step of a macro, past the repeat guard; most kinds send it as any key.
    virtual void sendMacroKey(const QString& keyName) { sendKey(keyName, {}); }
    // A text on the television; `sent` (may be empty) runs once the box has had it or it failed
    // (a kind that blocks runs it before returning), not at all when the protocol is dropped
    // first.
    virtual void sendPopup(const QString& text, const Sent& sent) = 0;
    // Someone looks (the window is shown or keyboard mode is on).
    virtual void setWatched(bool watched) { (void)watched; }
    // Reconnect=1: a lost connection is tried again by itself.
    virtual void setReconnect(bool reconnect) { (void)reconnect; }

    // The box's guide, where its firmware offers one: its bouquets, a bouquet's channels (with
    // what is on now where one request tells it), a zap. Each ends once in `done`, with the
    // value or why not ("the box does not offer a channel list"), not at all when the protocol
    // is dropped first.
    using BouquetsDone = std::function<void(const Outcome<QList<Bouquet>>& bouquets)>;
    using ChannelsDone = std::function<void(const Outcome<QList<Channel>>& channels)>;
    using ZapDone = std::function<void(const QString& failure)>; // empty: zapped
    using PictureDone = std::function<void(const Outcome<QByteArray>& image)>;
    virtual void askBouquets(BouquetsDone done);
    virtual void askChannels(const Bouquet& bouquet, ChannelsDone done);
    virtual void zap(const Channel& channel, ZapDone done);
    // The box's volume, 0 to 100, and its mute; the status tells them where the kind reads them.
    virtual void setVolume(int percent) { (void)percent; }
    virtual void setMuted(bool muted) { (void)muted; }
    // The address of the live stream of the channel `status` names; empty, and why not in
    // `why`, when the kind has none (or the channel is not known yet).
    virtual QString streamAddress(const BoxStatus& status, QString* why) const;
    // A picture of what the television shows, as the box encodes it (JPEG, PNG).
    virtual void askPicture(PictureDone done);

signals:
    // What the box sends, and a line for each failed connection, key or popup.
    void logged(const QByteArray& bytes);
    // What the box is now; `failure` says why it is red, told when the light turns.
    void statusSeen(const kanalino::BoxStatus& status, const QString& failure);
    // The box got through: a login, or its first answer.
    void answered();
    // A text of the program's own for the television ("kanalino bereit.").
    void announcementDue(const QString& text);
    void macLearned(const QString& mac);
    void nameLearned(const QString& name);

protected:
    BoxProtocol() = default;
};

} // namespace kanalino
