/*
 * Ties the current box's data to the protocol object that speaks to it, and passes results on as
 * signals. Keys, zaps, popups and macros go down to protocol_; its signals come back up, with
 * status passing through statusSeen() and setStatus() so that only changes are told. Changing the
 * box replaces the protocol, while the reconnect, watched and started settings are kept here and
 * applied to the new one. Web requests take host, port, login and pinned certificate from
 * webAccess(), which has to be handed to web_ again whenever one of these changes.
 */
#include "box/BoxLink.h"

#include "box/BoxKinds.h"
#include "box/FailureText.h"
#include "box/WakeOnLan.h"

#include <QCoreApplication>
#include <utility>

namespace kanalino {

namespace {
const QString kPowerKey = QStringLiteral("KEY_POWER");
} // namespace

BoxLink::BoxLink(const QString& temporaryFolder, BoxPorts ports, QObject* parent)
    : QObject(parent), kind_(&defaultBoxKind()), ports_(ports), temporaryFolder_(temporaryFolder),
      keys_([this](const QString& keyName, const KeySent& sent) {
          // protocol_ is looked up at each key press, so the sender keeps working after
          // openProtocol() has replaced the protocol. Macro keys go to the protocol directly, past
          // the repeat guard.
          protocol_->sendKey(keyName, sent);
      }),
      macros_([this](const QString& keyName, const KeySent&) { protocol_->sendMacroKey(keyName); }),
      session_{box_, password_, ports_, web_, timeout_, temporaryFolder_} {
    connect(&keys_, &KeySender::keySent, this, &BoxLink::keySent);
    connect(&web_, &BoxWebClient::certificateToDecide, this,
            [this](const QString& sha256, const QString& pinned) {
                // The light goes red by the request that failed; the line is told once here.
                log(QStringLiteral("Box: ") +
                    BoxWebClient::certificateText(web_.target(), sha256, pinned));
                emit certificateToDecide(box_.address, sha256, pinned);
            });
    openProtocol();
}

BoxLink::~BoxLink() {
    web_.clear();
    protocol_->stop();
}

void BoxLink::openProtocol() {
    // The protocol of the box before may be inside one of its own calls (a 401 that asked for
    // credentials): it is silenced and stopped now, and goes once that call has returned.
    if (protocol_) {
        protocol_->disconnect(this);
        protocol_->stop();
        // Released rather than reset, because reset would delete the object at once, perhaps
        // beneath its own running call; deleteLater() waits for the event loop.
        BoxProtocol* before = protocol_.release();
        before->setParent(this); // gone with the link at the latest
        before->deleteLater();
    }
    protocol_ = kind_->open(session_);
    BoxProtocol* protocol = protocol_.get();
    connect(protocol, &BoxProtocol::logged, this, &BoxLink::logged);
    connect(protocol, &BoxProtocol::statusSeen, this, &BoxLink::statusSeen);
    connect(protocol, &BoxProtocol::answered, this, &BoxLink::answered);
    connect(protocol, &BoxProtocol::announcementDue, this, &BoxLink::announce);
    connect(protocol, &BoxProtocol::macLearned, this, [this](const QString& mac) {
        // Stored before the signal goes out, so that a listener reading mac() already sees the new
        // value.
        box_.mac = mac;
        emit macLearned(mac);
    });
    connect(protocol, &BoxProtocol::nameLearned, this, [this](const QString& name) {
        box_.name = name;
        emit nameLearned(name);
    });
    // A fresh protocol knows nothing of earlier setReconnect() and setWatched() calls, so both are
    // repeated here.
    protocol->setReconnect(reconnect_);
    protocol->setWatched(watched_);
}

// The order counts: pending requests and the stream probe are dropped while the old box is still
// current, then the data, kind and web access change, and only then is the new protocol opened.
// Listeners hear of the new box before contact with it starts.
void BoxLink::setBox(const BoxIdentity& box, const QString& password) {
    // Compared before box_ is overwritten, or the two addresses would always match.
    const bool addressChanges = box.address != box_.address;
    web_.clear();
    streamProbe_.cancel();
    box_ = box;
    password_ = password;
    kind_ = &boxKindNamed(box_.kind);
    web_.setAccess(webAccess());
    openProtocol();
    // Back to the initial status, so that the last box's light is not shown for this one.
    setStatus({});
    if (addressChanges)
        emit addressChanged(box_.address);
    emit boxChanged();
    if (started_)
        protocol_->start();
}

// Unlike setBox(), this keeps the protocol, the status and the pending requests.
void BoxLink::setAddress(const QString& address) {
    if (address == box_.address)
        return;
    box_.address = address;
    web_.setAccess(webAccess());
    emit addressChanged(box_.address);
}

void BoxLink::setPassword(const QString& password) {
    password_ = password;
    web_.setAccess(webAccess());
}

WebAccess BoxLink::webAccess() const {
    const bool tls = box_.usesTls();
    // 443 for TLS, unless the address gives a port or a test moved the web port.
    constexpr quint16 kHttpsPort = 443;
    // A port in the address wins: 8443 there gives 8443. Without one, TLS gives 443 if the web
    // port is still the default; with the web port moved to 8080, TLS uses 8080 too.
    quint16 port = box_.givenWebPort();
    if (port == 0)
        port = tls && ports_.http == BoxPorts{}.http ? kHttpsPort : ports_.http;
    return {box_.host(), port, box_.user, password_, tls, box_.certSha256};
}

void BoxLink::acceptCertificate(const QString& address, const QString& sha256) {
    // A decision about a box no longer current is not this one's.
    if (sha256.isEmpty() || !box_.isAt(address))
        return;
    // The pin goes into box_ first, because webAccess() reads it from there two lines on.
    box_.certSha256 = BoxWebClient::storedPin(sha256);
    web_.acceptCertificate(sha256);
    web_.setAccess(webAccess());
    emit certificatePinned(box_.certSha256);
    protocol_->contactAgain();
}

void BoxLink::setTimeout(qint16 timeout) {
    timeout_ = timeout;
    keys_.setTimeout(timeout);
}

void BoxLink::setReconnect(bool reconnect) {
    reconnect_ = reconnect;
    protocol_->setReconnect(reconnect);
}

void BoxLink::setWatched(bool watched) {
    watched_ = watched;
    protocol_->setWatched(watched);
}

void BoxLink::start() {
    started_ = true;
    protocol_->start();
}

void BoxLink::contactAgain() {
    web_.askAgainAboutCertificate();
    protocol_->contactAgain();
}

// With no MAC known the wake is skipped silently, without the line wake() would log. The key
// itself is sent in every case.
void BoxLink::sendKey(const QString& keyName, const KeySent& sent) {
    // A box that cannot be reached may be asleep: the power key also tries to wake it.
    if (keyName == kPowerKey && status_.isRed() && !box_.mac.isEmpty())
        wake();
    keys_.sendKey(keyName, sent);
}

BoxLink::Woken BoxLink::wake() {
    const QByteArray packet = magicPacket(box_.mac);
    // This result stands when magicPacket() yields nothing; otherwise both fields are overwritten
    // below.
    Woken woken{false,
                QCoreApplication::translate("BoxLink", "Wake-on-LAN: no MAC of the box known")};
    if (!packet.isEmpty()) {
        const QList<QHostAddress> targets =
            wakeTargets_.isEmpty() ? wakeTargets(box_.host()) : wakeTargets_;
        woken.sent = sendMagicPacket(packet, targets, wakePort_);
        woken.line = woken.sent
                         ? QCoreApplication::translate("BoxLink", "Wake-on-LAN sent to ") + box_.mac
                         : QCoreApplication::translate(
                               "BoxLink", "Wake-on-LAN: the packet to %1 could not be sent")
                               .arg(box_.mac);
    }
    log(woken.line);
    return woken;
}

void BoxLink::setWakeTargets(QList<QHostAddress> targets, quint16 port) {
    wakeTargets_ = std::move(targets);
    wakePort_ = port;
}

void BoxLink::statusSeen(const BoxStatus& status, const QString& failure) {
    // A failure is told once, when the light turns to it, not at every request; a certificate
    // to decide on has told its own line.
    if (!failure.isEmpty() && status != status_ && !web_.certificatePending())
        log(QStringLiteral("Box: ") + failure);
    // Set last, since the check above needs the previous status: a second failure with an equal
    // status finds no difference and logs nothing.
    setStatus(status);
}

void BoxLink::setStatus(const BoxStatus& status) {
    // Repeated status answers stop here, so statusChanged means a real change.
    if (status == status_)
        return;
    status_ = status;
    emit statusChanged(status_);
}

void BoxLink::log(const QString& text) {
    emit logged(warningLine(text));
}

void BoxLink::zap(const Channel& channel, const BoxProtocol::ZapDone& done) {
    // `done` is captured by value, as the answer may come after zap() has returned. The failure
    // "x" is logged and handed on as the same line, "Box: x".
    protocol_->zap(channel, [this, done](const QString& failure) {
        const QString line = failure.isEmpty() ? QString() : QStringLiteral("Box: ") + failure;
        if (!line.isEmpty())
            log(line);
        if (done)
            done(line);
    });
}

void BoxLink::resolveStream(const StreamDone& done) {
    QString why;
    const QUrl address(streamAddress(&why));
    // Without an address there is nothing to probe, so `done` is called before this function
    // returns, with the protocol's reason.
    if (!address.isValid() || address.isEmpty())
        return done({}, why);
    streamProbe_.probe(address, [this, address, done](StreamProbe::Result result,
                                                      const QString& failure) {
        switch (result) {
        case StreamProbe::Result::Streams:
            return done(address, {});
        case StreamProbe::Result::AsksLogin: {
            // Both refusals come before the login is put into the address: first a missing user
            // name, then a host where the password may not travel unencrypted.
            if (box_.user.isEmpty())
                return done({}, QCoreApplication::translate(
                                    "BoxLink", "the box asks for a login to stream; give its user "
                                               "name in the login dialog or as BoxUser"));
            // The player would send the password in the clear, as a request would.
            if (!BoxWebClient::mayAuthenticateInClear(box_.host()))
                return done({}, QStringLiteral("the box asks for a login to stream, and its "
                                               "password does not go over plain HTTP outside the "
                                               "local network"));
            // A copy, because the captured address is const inside the lambda.
            QUrl withLogin = address;
            withLogin.setUserName(box_.user);
            withLogin.setPassword(password_);
            return done(withLogin, {});
        }
        case StreamProbe::Result::Refused:
            return done({}, failure);
        }
    });
}

void BoxLink::sendPopup(const QString& message, const KeySent& sent) {
    protocol_->sendPopup(message, sent);
}

void BoxLink::announce(const QString& text) {
    // The outcome is ignored: announced() follows a failed popup as well, so whoever waits for it
    // is not left hanging.
    protocol_->sendPopup(text, [this](const QString&) { emit announced(); });
}

} // namespace kanalino
