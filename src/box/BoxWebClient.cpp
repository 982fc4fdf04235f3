#include "box/BoxWebClient.h"

#include "box/BoxRequests.h"
#include "box/FailureText.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace kanalino {

BoxWebClient::BoxWebClient(QObject* parent) : QObject(parent), manager_(this), bound_(this) {
    useBoxPolicy(manager_);
    bound_.setSingleShot(true);
    bound_.setTimerType(Qt::PreciseTimer);
    connect(&bound_, &QTimer::timeout, this, [this] {
        if (current_)
            current_->abort();
    });
}

BoxWebClient::~BoxWebClient() {
    clear();
}

void BoxWebClient::setAccess(WebAccess access) {
    access_ = std::move(access);
}

void BoxWebClient::clear() {
    waiting_.clear();
    currentDone_ = nullptr;
    if (current_) {
        QNetworkReply* reply = current_;
        current_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    bound_.stop();
}

QByteArray BoxWebClient::authorization() const {
    if (access_.user.isEmpty())
        return {};
    return "Basic " + (access_.user + u':' + access_.password).toUtf8().toBase64();
}

QString BoxWebClient::target() const {
    return hostAndPort(access_.host, access_.port);
}

QByteArray BoxWebClient::origin() const {
    QUrl box;
    box.setScheme(QStringLiteral("http"));
    box.setHost(access_.host);
    box.setPort(access_.port);
    return box.toEncoded();
}

BoxStatus BoxWebClient::statusOf(const Answer& failed) {
    return {failed.outcome == Answer::Outcome::LoginAsked ? BoxStatus::State::LoginAsked
                                                          : BoxStatus::State::Unreachable,
            {}};
}

bool BoxWebClient::get(const QByteArray& target, Done done, Limits limits) {
    if (waiting() >= kMostWaiting)
        return false;
    waiting_.push_back({target, std::move(done), limits});
    if (!busy())
        startNext();
    return true;
}

void BoxWebClient::startNext() {
    if (waiting_.empty())
        return;
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    currentDone_ = std::move(request.done);
    body_.clear();
    longest_ = request.limits.longest;
    tooLong_ = false;

    // The target's escapes go out as they are (QUrl keeps them); only the box is QUrl's to spell.
    const QUrl url = QUrl::fromEncoded(origin() + request.target, QUrl::TolerantMode);

    if (!url.isValid() || access_.host.isEmpty()) {
        Done done = std::exchange(currentDone_, nullptr);
        const QString failure =
            access_.host.isEmpty()
                ? QCoreApplication::translate("BoxWebClient", "no box address to send to")
                : QCoreApplication::translate("BoxWebClient", "%1 is not an address to send to")
                      .arg(target());
        // Ends on the next turn of the loop, as a transfer would.
        QMetaObject::invokeMethod(
            this,
            [this, done, failure] {
                if (done)
                    done({.outcome = Answer::Outcome::Failed, .failure = failure});
                if (!busy())
                    startNext();
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkReply* reply = manager_.get(boxRequest(url, authorization()));
    current_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        readSome(reply);
        if (body_.size() > longest_) {
            tooLong_ = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    bound_.start(request.limits.boundMs);
}

void BoxWebClient::readSome(QNetworkReply* reply) {
    // What has arrived, up to one byte past the bound; read(n) would allocate all n at once.
    const qint64 wanted = std::min(reply->bytesAvailable(), longest_ + 1 - body_.size());
    if (wanted > 0)
        body_ += reply->read(wanted);
}

void BoxWebClient::finish(QNetworkReply* reply) {
    bound_.stop();
    if (reply != current_)
        return;
    current_ = nullptr;
    reply->deleteLater();
    if (!tooLong_ && reply->isOpen())
        readSome(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString where = target();
    Answer answer;
    answer.status = status;
    if (tooLong_ || body_.size() > longest_) {
        answer.failure =
            QCoreApplication::translate("BoxWebClient", "%1 sent too long an answer").arg(where);
    } else if (status == kHttpUnauthorized) {
        answer.outcome = Answer::Outcome::LoginAsked;
        answer.failure = loginAskedText(where);
    } else if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        answer.outcome = Answer::Outcome::Answered;
        answer.body = std::move(body_);
    } else if (status == 0) {
        answer.failure = transferFailureText(reply->error(), where, reply->errorString());
    } else {
        answer.failure = answeredText(*reply, where);
    }
    body_.clear();
    Done done = std::exchange(currentDone_, nullptr);
    if (done)
        done(answer);
    if (!busy())
        startNext();
}

} // namespace kanalino
