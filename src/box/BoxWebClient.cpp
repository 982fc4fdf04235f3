/*
 * Works through a queue of GETs to the box, one transfer at a time. startNext() takes the front
 * request, checks address, pending certificate and password, and hands it to the network manager;
 * the reply's signals then feed readSome() and end in finish(), which sorts the result, calls the
 * request's callback and starts the next. A request stopped by the checks ends through failSoon()
 * instead. Body, flags and seen certificate belong to the transfer under way and are shared
 * members, so startNext() must not run while a reply is current. Session cookies are kept per
 * origin and sent in place of the password.
 */
#include "box/BoxWebClient.h"

#include "box/BoxRequests.h"
#include "box/FailureText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

namespace kanalino {

namespace {

constexpr int kHttpForbidden = 403;
// The longest session cookie kept; a box's is a few dozen bytes.
constexpr qsizetype kLongestSession = 4096;

// The ends of names that stay on the local network: a name without a dot ("dreambox") is one
// too. Any other name may lead anywhere, so it counts as outside.
constexpr std::array kLocalNameEnds{".local",    ".lan",         ".home.arpa",
                                    ".internal", ".localdomain", ".fritz.box"};

} // namespace

BoxWebClient::BoxWebClient(QObject* parent) : QObject(parent), manager_(this), bound_(this) {
    useBoxPolicy(manager_);
    bound_.setSingleShot(true);
    // A coarse timer may be off by about 5 %, which is 100 ms on a bound of 2000.
    bound_.setTimerType(Qt::PreciseTimer);
    // Aborting makes the reply emit finished(), so a request out of time ends in finish() like any
    // other and its callback still runs.
    connect(&bound_, &QTimer::timeout, this, [this] {
        if (current_)
            current_->abort();
    });
}

// Detaches and aborts the reply while the members are still there for its handlers.
BoxWebClient::~BoxWebClient() {
    clear();
}

// A change of user or password alone leaves a pending certificate pending, as the certificate does
// not depend on them.
void BoxWebClient::setAccess(WebAccess access) {
    // Another box, or another pin: the certificate is asked about anew.
    if (access.host != access_.host || access.port != access_.port || access.tls != access_.tls ||
        access.pinnedSha256 != access_.pinnedSha256)
        undecided_.clear();
    access_ = std::move(access);
}

void BoxWebClient::clear() {
    waiting_.clear();
    currentDone_ = nullptr;
    if (current_) {
        QNetworkReply* reply = current_;
        current_ = nullptr;
        // abort() emits finished() at once. Were the reply still connected, finish() would run in
        // the middle of clearing, so it is cut off first.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    bound_.stop();
}

// Judges an address by its range and a name by its spelling alone; the name is not resolved.
bool BoxWebClient::mayAuthenticateInClear(const QString& host) {
    QHostAddress address;
    if (address.setAddress(host)) {
        bool mapped = false;
        const QHostAddress v4(address.toIPv4Address(&mapped));
        if (mapped || address.protocol() == QAbstractSocket::IPv4Protocol) {
            const QHostAddress& ip = mapped ? v4 : address;
            return ip.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8"))) ||
                   ip.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12"))) ||
                   ip.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16"))) ||
                   ip.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8"))) ||
                   ip.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")));
        }
        return address.isLoopback() ||
               address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("fc00::/7"))) ||
               address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("fe80::/10")));
    }
    QString name = host.trimmed().toLower();
    // The closing dot of a fully qualified name would hide a local one: "dreambox." contains a
    // dot, "dreambox" does not.
    if (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty())
        return false;
    if (!name.contains(u'.') || name == QLatin1String("localhost"))
        return true;
    // Each end begins with a dot, so it matches whole labels only: "box.lan" is local, "boxlan"
    // with another ending is not, and "myfritz.box" does not pass for ".fritz.box".
    return std::any_of(kLocalNameEnds.begin(), kLocalNameEnds.end(),
                       [&name](const char* end) { return name.endsWith(QLatin1String(end)); });
}

QString BoxWebClient::fingerprintOf(const QByteArray& der) {
    return QString::fromLatin1(
        QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}

// Tells the two forms apart by shape. 32 bytes are 64 hex digits but 44 characters of Base64, and
// a colon is not in the Base64 alphabet. Hex has to be tried first, because hex digits are valid
// Base64 too and 64 of them would decode to 48 bytes.
QByteArray BoxWebClient::digestOf(const QString& pin) {
    constexpr qsizetype kDigest = 32;
    const QByteArray text = pin.trimmed().toLatin1();
    QByteArray digest;
    if (text.contains(':') || text.size() == 2 * kDigest) {
        const QByteArray hex = QByteArray(text).replace(':', "");
        // fromHex() skips characters that are not hex digits instead of failing, so a mistyped pin
        // has to be caught before it.
        const bool allHex = std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        if (allHex)
            digest = QByteArray::fromHex(hex);
    } else {
        const auto decoded =
            QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            digest = *decoded;
    }
    // One check for both forms: a decoding that failed or gave another length becomes empty, which
    // showsPinned() takes as no pin.
    return digest.size() == kDigest ? digest : QByteArray();
}

QString BoxWebClient::storedPin(const QString& pin) {
    return QString::fromLatin1(digestOf(pin).toBase64());
}

QString BoxWebClient::shownFingerprint(const QString& pin) {
    return QString::fromLatin1(digestOf(pin).toHex(':').toUpper());
}

QString BoxWebClient::certificateText(const QString& where, const QString& seen,
                                      const QString& pinned) {
    if (pinned.isEmpty())
        return QCoreApplication::translate(
                   "BoxWebClient",
                   "%1 shows a certificate not accepted yet (SHA-256 %2); nothing is "
                   "sent until it is")
            .arg(where, seen);
    return QCoreApplication::translate(
               "BoxWebClient", "%1 shows another certificate (SHA-256 %2) than the one accepted "
                               "(SHA-256 %3); nothing is sent until it is accepted")
        .arg(where, seen, pinned);
}

// Only the fingerprint now pending is taken, so an answer that comes after the access has changed
// does nothing. The pin is held here in its "AB:CD:..." form, which digestOf() reads as well as
// Base64.
void BoxWebClient::acceptCertificate(const QString& sha256) {
    if (sha256.isEmpty() || sha256 != undecided_)
        return;
    access_.pinnedSha256 = sha256;
    undecided_.clear();
    if (!busy())
        startNext();
}

void BoxWebClient::askAgainAboutCertificate() {
    undecided_.clear();
}

// Lower case, so that a host typed in different cases shares one session; http and https to the
// same host have separate ones.
QString BoxWebClient::sessionKey() const {
    return QString::fromLatin1(origin()).toLower();
}

QByteArray BoxWebClient::heldSession() const {
    // A session belongs to the credentials that opened it.
    const auto held = sessions_.constFind(sessionKey());
    // After a change of user or password the old cookie is passed over, and the next request sends
    // the new password.
    if (held == sessions_.constEnd() || held->authorization != authorization())
        return {};
    return held->cookie;
}

QByteArray BoxWebClient::authorization() const {
    if (access_.user.isEmpty())
        return {};
    return "Basic " + (access_.user + u':' + access_.password).toUtf8().toBase64();
}

QString BoxWebClient::target() const {
    return hostAndPort(access_.host, access_.port);
}

// QUrl puts the brackets around an IPv6 host, which joining the strings by hand would miss.
QByteArray BoxWebClient::origin() const {
    QUrl box;
    box.setScheme(access_.tls ? QStringLiteral("https") : QStringLiteral("http"));
    box.setHost(access_.host);
    box.setPort(access_.port);
    return box.toEncoded();
}

// A refused certificate also counts as unreachable here; only a request for a login has a state of
// its own.
BoxStatus BoxWebClient::statusOf(const Answer& failed) {
    return {failed.outcome == Answer::Outcome::LoginAsked ? BoxStatus::State::LoginAsked
                                                          : BoxStatus::State::Unreachable,
            {}};
}

// The request under way is not counted: with eight waiting behind it, nine are held and the tenth
// is refused. A request repeated by finish() goes in past this check.
bool BoxWebClient::get(const QByteArray& target, Done done, Limits limits) {
    if (waiting() >= kMostWaiting)
        return false;
    waiting_.push_back({target, std::move(done), limits});
    if (!busy())
        startNext();
    return true;
}

// Queued, so that get() has returned before its callback runs. The callback is copied into the
// call, and the call is dropped if the client is destroyed first. It also has to start the next
// request: no reply exists here whose finish() would do it, and the queue would stand still.
void BoxWebClient::failSoon(const Done& done, Answer::Outcome outcome, const QString& failure) {
    // Ends on the next turn of the loop, as a transfer would.
    QMetaObject::invokeMethod(
        this,
        [this, done, outcome, failure] {
            if (done)
                done({.outcome = outcome, .failure = failure});
            if (!busy())
                startNext();
        },
        Qt::QueuedConnection);
}

void BoxWebClient::startNext() {
    if (waiting_.empty())
        return;
    currentRequest_ = std::move(waiting_.front());
    waiting_.pop_front();
    const Request& request = currentRequest_;
    // The callback is moved out on its own; target and limits stay in currentRequest_ for finish()
    // to repeat the request after a lost session.
    currentDone_ = std::move(currentRequest_.done);
    body_.clear();
    longest_ = request.limits.longest;
    tooLong_ = false;
    seenCertificate_.clear();

    // The target's escapes go out as they are (QUrl keeps them); only the box is QUrl's to spell.
    const QUrl url = QUrl::fromEncoded(origin() + request.target, QUrl::TolerantMode);

    if (!url.isValid() || access_.host.isEmpty()) {
        failSoon(
            std::exchange(currentDone_, nullptr), Answer::Outcome::Failed,
            access_.host.isEmpty()
                ? QCoreApplication::translate("BoxWebClient", "no box address to send to")
                : QCoreApplication::translate("BoxWebClient", "%1 is not an address to send to")
                      .arg(target()));
        return;
    }
    // Each waiting request comes through here and fails in turn, without a connection and without
    // the signal being emitted again.
    if (!undecided_.isEmpty()) {
        failSoon(std::exchange(currentDone_, nullptr), Answer::Outcome::CertificateAsked,
                 QCoreApplication::translate("BoxWebClient",
                                             "nothing goes to %1 until its certificate is accepted")
                     .arg(target()));
        return;
    }
    // Cookie or password, not both. A repeated request has withoutSession set and goes with the
    // password, so a second 401 is reported as a login asked for instead of being repeated without
    // end.
    const QByteArray session = request.withoutSession ? QByteArray() : heldSession();
    const QByteArray password = session.isEmpty() ? authorization() : QByteArray();
    if (!password.isEmpty() && !access_.tls && !mayAuthenticateInClear(access_.host)) {
        failSoon(std::exchange(currentDone_, nullptr), Answer::Outcome::Failed,
                 QCoreApplication::translate(
                     "BoxWebClient", "%1 is outside the local network: its password does not go "
                                     "there over plain HTTP; use https://%2")
                     .arg(target(),
                          access_.host.contains(u':') ? u'[' + access_.host + u']' : access_.host));
        return;
    }
    sentSession_ = !session.isEmpty();
    sentPassword_ = !password.isEmpty();

    QNetworkRequest outgoing = boxRequest(url, password);
    if (sentSession_)
        outgoing.setRawHeader("Cookie", session);
    QNetworkReply* reply = manager_.get(outgoing);
    // Set before the handlers are connected, since showsPinned() and finish() compare their reply
    // with it.
    current_ = reply;
    if (access_.tls) {
        // Qt stops at a certificate it cannot verify unless told to go on, and says so before
        // a byte of the request is written; a verified one is checked once the handshake is
        // done, also before the request. Either way only the pinned certificate goes on.
        connect(reply, &QNetworkReply::sslErrors, this,
                [this, reply](const QList<QSslError>& errors) {
                    if (showsPinned(reply, errors))
                        reply->ignoreSslErrors(errors);
                });
        connect(reply, &QNetworkReply::encrypted, this, [this, reply] {
            if (!showsPinned(reply))
                reply->abort();
        });
    }
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        readSome(reply);
        if (body_.size() > longest_) {
            // Set before abort(), which runs finish() at once: the flag is what makes it report
            // too long an answer rather than an aborted transfer.
            tooLong_ = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    // Runs over the whole request, connecting and handshake included; data that arrives does not
    // extend it.
    bound_.start(request.limits.boundMs);
}

bool BoxWebClient::showsPinned(QNetworkReply* reply, const QList<QSslError>& errors) {
    QSslCertificate peer = reply->sslConfiguration().peerCertificate();
    // Where the reply's configuration holds no peer certificate, the first one named by an error
    // is used.
    for (const QSslError& error : errors) {
        if (!peer.isNull())
            break;
        peer = error.certificate();
    }
    if (peer.isNull())
        return false;
    const QString seen = fingerprintOf(peer.toDer());
    // Compared as bytes, because the pin may be Base64 while the seen one is hex with colons. An
    // empty digest must not match, or a missing pin would accept a certificate.
    const QByteArray pinned = digestOf(access_.pinnedSha256);
    if (!pinned.isEmpty() && digestOf(seen) == pinned)
        return true;
    if (reply == current_)
        seenCertificate_ = seen;
    return false;
}

// Several cookies become one header value, such as "a=1; b=2". With no cookie, or too long a one,
// nothing is stored and the password goes with the next request as well.
void BoxWebClient::keepSession(QNetworkReply* reply) {
    const auto cookies =
        reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    QByteArray session;
    for (const QNetworkCookie& cookie : cookies) {
        if (!session.isEmpty())
            session += "; ";
        session += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    if (!session.isEmpty() && session.size() <= kLongestSession)
        sessions_.insert(sessionKey(), {authorization(), session});
}

void BoxWebClient::readSome(QNetworkReply* reply) {
    // What has arrived, up to one byte past the bound; read(n) would allocate all n at once.
    const qint64 wanted = std::min(reply->bytesAvailable(), longest_ + 1 - body_.size());
    if (wanted > 0)
        body_ += reply->read(wanted);
}

void BoxWebClient::finish(QNetworkReply* reply) {
    bound_.stop();
    // A reply that is no longer the current one must not touch the state of its successor.
    if (reply != current_)
        return;
    current_ = nullptr;
    reply->deleteLater();
    // Takes what arrived after the last readyRead(), before the body is judged.
    if (!tooLong_ && reply->isOpen())
        readSome(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString where = target();
    if (status == kHttpUnauthorized && sentSession_) {
        // The box has forgotten the session: the same request once more with the password.
        sessions_.remove(sessionKey());
        Request again = std::move(currentRequest_);
        again.done = std::exchange(currentDone_, nullptr);
        again.withoutSession = true;
        // At the front, so the repeated request keeps its place before those asked later. Its
        // callback has not run yet and travels along.
        waiting_.push_front(std::move(again));
        body_.clear();
        startNext();
        return;
    }
    Answer answer;
    answer.status = status;
    // Comes first because a handshake stopped over the certificate also looks like a failed
    // transfer. Status 0 confirms that no HTTP answer came.
    if (!seenCertificate_.isEmpty() && status == 0) {
        answer.outcome = Answer::Outcome::CertificateAsked;
        const QString pinned = shownFingerprint(access_.pinnedSha256);
        answer.failure = certificateText(where, seenCertificate_, pinned);
        // Set before the signal, so that a receiver finds the certificate pending and
        // acceptCertificate() recognises its fingerprint.
        undecided_ = seenCertificate_;
        emit certificateToDecide(undecided_, pinned);
    } else if (tooLong_ || body_.size() > longest_) {
        answer.failure =
            QCoreApplication::translate("BoxWebClient", "%1 sent too long an answer").arg(where);
    } else if (status == kHttpUnauthorized) {
        answer.outcome = Answer::Outcome::LoginAsked;
        answer.failure = loginAskedText(where);
    } else if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        // Cookies are kept only from an answer to the password; those sent in reply to a session
        // leave the stored one as it is.
        if (sentPassword_)
            keepSession(reply);
        answer.outcome = Answer::Outcome::Answered;
        answer.body = std::move(body_);
    } else if (status == kHttpForbidden && body_.contains("IP address rejected")) {
        // OpenWebif without authentication answers a client outside its networks so.
        answer.failure =
            QCoreApplication::translate("BoxWebClient", "%1 accepts only its own network")
                .arg(where);
    } else if (status == 0) {
        answer.failure = transferFailureText(reply->error(), where, reply->errorString());
    } else {
        answer.failure = answeredText(*reply, where);
    }
    body_.clear();
    // Taken out of the member first: the callback may call get(), which starts a request at once
    // and overwrites currentDone_ while the callback is still running.
    Done done = std::exchange(currentDone_, nullptr);
    if (done)
        done(answer);
    // Checked again, since the callback may already have started the next one.
    if (!busy())
        startNext();
}

} // namespace kanalino
