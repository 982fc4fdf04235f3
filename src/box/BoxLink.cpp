#include "box/BoxLink.h"

#include "box/FailureText.h"
#include "box/HttpFetch.h"
#include "box/KeyLine.h"
#include "box/WakeOnLan.h"

#include <QUrl>
#include <utility>

namespace kanalino {

namespace {
const QString kPowerKey = QStringLiteral("KEY_POWER");
const QByteArray kConnectLine("Client: connect\r\n");
constexpr qint16 kPasswordStep = 2; // the login's last step
} // namespace

BoxLink::BoxLink(const QString& temporaryFolder, Ports ports, QObject* parent)
    : QObject(parent), httpPort_(ports.http), telnet_(ports.telnet),
      keys_([this](const QByteArray& line) { return writeLine(line); }),
      macros_([this](const QByteArray& line) { return writeLine(line); }),
      popup_(temporaryFolder, ports.http), poller_(web_) {
    telnet_.setAddressSource([this] { return box_.address; });
    connect(&telnet_, &TelnetConnection::logged, this, &BoxLink::telnetLogged);
    connect(&telnet_, &TelnetConnection::announcementDue, this, &BoxLink::telnetLoginEnded);
    connect(&keys_, &KeySender::keySent, this, &BoxLink::keySent);

    // The old box's status is its connection's: logged in, or lost.
    connect(&telnet_.socket(), &QAbstractSocket::errorOccurred, this, [this] {
        setStatus({BoxStatus::State::Unreachable, {}});
        telnetLost();
    });
    connect(&telnet_.socket(), &QAbstractSocket::disconnected, this, [this] {
        if (!row_)
            setStatus({BoxStatus::State::Unreachable, {}});
        telnetLost();
    });
    connect(&telnet_.socket(), &QAbstractSocket::connected, this, [this] {
        if (!heldConnectLine_.isEmpty())
            emit logged(std::exchange(heldConnectLine_, {}));
    });
    connect(&reconnect_, &ReconnectBackoff::attemptDue, &telnet_, &TelnetConnection::restartLogin);

    connect(&poller_, &StatusPoller::statusSeen, this, &BoxLink::statusSeen);
    connect(&poller_, &StatusPoller::macLearned, this, [this](const QString& mac) {
        box_.mac = mac;
        emit macLearned(mac);
    });
}

BoxLink::~BoxLink() {
    // The socket's end says it is disconnected; by then the parts that would hear it are gone.
    telnet_.socket().disconnect(this);
}

void BoxLink::setBox(const BoxAccess& box) {
    const bool addressChanges = box.address != box_.address;
    web_.clear();
    poller_.stop();
    reconnect_.succeeded();
    heldConnectLine_.clear();
    box_ = box;
    row_ = httpKindRow(box_.kind);
    telnet_.setPassword(box_.password);
    web_.setAccess(webAccess());
    poller_.setKind(row_);
    poller_.setMacWanted(row_ && box_.mac.isEmpty());
    answered_ = false;
    setStatus({});
    if (addressChanges)
        emit addressChanged(box_.address);
    if (started_) {
        if (row_) {
            telnet_.socket().abort();
            poller_.start();
        } else {
            telnet_.restartLogin();
        }
    }
}

void BoxLink::setAddress(const QString& address) {
    if (address == box_.address)
        return;
    box_.address = address;
    web_.setAccess(webAccess());
    emit addressChanged(box_.address);
}

void BoxLink::setPassword(const QString& password) {
    box_.password = password;
    telnet_.setPassword(password);
    web_.setAccess(webAccess());
}

WebAccess BoxLink::webAccess() const {
    return {box_.address, httpPort_, box_.user, box_.password};
}

void BoxLink::sendKey(const QString& keyName) {
    // A box that cannot be reached may be asleep: the power key also tries to wake it.
    if (keyName == kPowerKey && status_.isRed() && !box_.mac.isEmpty())
        wake();
    keys_.sendKey(keyName);
}

void BoxLink::wake() {
    const QByteArray packet = magicPacket(box_.mac);
    if (packet.isEmpty()) {
        log(QStringLiteral("Wake-on-LAN: no MAC of the box known"));
        return;
    }
    const QList<QHostAddress> targets =
        wakeTargets_.isEmpty() ? wakeTargets(box_.address) : wakeTargets_;
    if (sendMagicPacket(packet, targets, wakePort_))
        log(QStringLiteral("Wake-on-LAN sent to ") + box_.mac);
    else
        log(QStringLiteral("Wake-on-LAN: the packet to %1 could not be sent").arg(box_.mac));
}

void BoxLink::setWakeTargets(QList<QHostAddress> targets, quint16 port) {
    wakeTargets_ = std::move(targets);
    wakePort_ = port;
}

void BoxLink::setTimeout(qint16 timeout) {
    keys_.setTimeout(timeout);
    macros_.setTimeout(timeout);
}

void BoxLink::start() {
    started_ = true;
    if (row_)
        poller_.start();
    else
        telnet_.startLogin();
}

void BoxLink::restartLogin() {
    if (row_)
        poller_.pollNow();
    else
        telnet_.restartLogin();
}

void BoxLink::telnetLogged(const QByteArray& bytes) {
    // An attempt of the reconnect's that has not got through speaks once at most, and only
    // when its turn has come: a box that stays away does not fill the log view.
    if (reconnect_.attempting() && telnet_.socket().state() != QAbstractSocket::ConnectedState) {
        if (bytes == kConnectLine)
            heldConnectLine_ = bytes;
        else if (reconnect_.takeLogTurn())
            emit logged(bytes);
        return;
    }
    emit logged(bytes);
}

void BoxLink::telnetLoginEnded(const QString& announcement) {
    const bool connected = telnet_.socket().state() == QAbstractSocket::ConnectedState;
    // An attempt of the reconnect's that did not get through tells the television nothing.
    if (connected || !reconnect_.attempting())
        announce(announcement);
    if (connected)
        setStatus({BoxStatus::State::Running, {}});
    if (row_ || !reconnect_.enabled())
        return;
    if (connected)
        reconnect_.succeeded();
    else if (telnet_.socket().state() == QAbstractSocket::UnconnectedState)
        reconnect_.lost();
    heldConnectLine_.clear();
}

void BoxLink::telnetLost() {
    // While the login's steps run, its own end tells whether it got through; its restart's
    // abort is no loss either.
    if (!row_ && telnet_.loginStep() > kPasswordStep)
        reconnect_.lost();
}

bool BoxLink::writeLine(const QByteArray& line) {
    if (!row_)
        return telnet_.writeLine(line);
    sendWebKey(keyNameOfLine(line));
    return true;
}

void BoxLink::sendWebKey(const QString& keyName) {
    const QByteArray target = row_->keyTarget(keyName);
    if (target.isEmpty()) {
        log(QStringLiteral("Box: a %1 box has no key %2").arg(QLatin1String(row_->name), keyName));
        return;
    }
    const BoxKindRow* row = row_;
    const bool queued = web_.get(target, [this, row, keyName](const BoxWebClient::Answer& answer) {
        if (row != row_)
            return;
        if (answer.outcome == BoxWebClient::Answer::Outcome::Answered) {
            if (!row->tookIt(answer.body))
                log(QStringLiteral("Box: %1 did not take %2").arg(web_.target(), keyName));
            // The status light follows the box into standby and out of it.
            if (keyName == kPowerKey)
                poller_.pollNow();
            return;
        }
        log(QStringLiteral("Box: ") + answer.failure);
        setStatus({answer.outcome == BoxWebClient::Answer::Outcome::LoginAsked
                       ? BoxStatus::State::LoginAsked
                       : BoxStatus::State::Unreachable,
                   {}});
    });
    if (!queued)
        log(QStringLiteral("Box: %1 dropped, %2 key commands are waiting for %3")
                .arg(keyName)
                .arg(BoxWebClient::kMostWaiting)
                .arg(web_.target()));
}

void BoxLink::statusSeen(const BoxStatus& status, const QString& failure) {
    // A failure is told once, when the light turns to it, not at every request.
    if (!failure.isEmpty() && status != status_)
        log(QStringLiteral("Box: ") + failure);
    setStatus(status);
    if (!answered_ && !status.isRed() && status.state != BoxStatus::State::Unknown) {
        answered_ = true;
        announce(QStringLiteral("kanalino bereit."));
    }
}

void BoxLink::setStatus(const BoxStatus& status) {
    if (status == status_)
        return;
    status_ = status;
    emit statusChanged(status_);
}

void BoxLink::log(const QString& text) {
    emit logged(reportedLine(text));
}

void BoxLink::sendPopup(const QString& message) {
    QString failure;
    if (!row_) {
        failure = popup_.send(box_.address, message);
    } else {
        QUrl box;
        box.setScheme(QStringLiteral("http"));
        box.setHost(box_.address);
        box.setPort(httpPort_);
        const Fetched<QByteArray> answer =
            httpGet({box.toEncoded() + row_->popupTarget(message), {}}, web_.authorization());
        if (answer.status == kHttpUnauthorized) {
            // As a key command's 401: the box's words, and the light says it.
            log(QStringLiteral("Box: ") + loginAskedText(hostAndPort(box_.address, httpPort_)));
            setStatus({BoxStatus::State::LoginAsked, {}});
            return;
        }
        if (!answer.body)
            failure = answer.failure;
        else if (!row_->tookIt(*answer.body))
            failure = QStringLiteral("%1 did not take the message")
                          .arg(hostAndPort(box_.address, httpPort_));
    }
    if (!failure.isEmpty())
        emit logged(reportedLine(QStringLiteral("Popup: ") + failure));
}

void BoxLink::announce(const QString& text) {
    sendPopup(text);
    emit announced();
}

} // namespace kanalino
