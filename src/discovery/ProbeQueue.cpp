#include "discovery/ProbeQueue.h"

#include "discovery/LocalNetworks.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <utility>

namespace kanalino {

Probe::Probe(const ProbeRequest& request, ProbeQueue::Done done, QObject* parent)
    : QObject(parent), request_(request), done_(std::move(done)), socket_(new QTcpSocket(this)) {
    // Straight to the address: no proxy may carry a probe elsewhere.
    socket_->setProxy(QNetworkProxy::NoProxy);
    timer_.setSingleShot(true);
    timer_.setInterval(kProbeTimeoutMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        finish(connected_ ? ProbeResult::Outcome::Answered : ProbeResult::Outcome::Silent);
    });
    connect(socket_, &QTcpSocket::connected, this, &Probe::connected);
    connect(socket_, &QTcpSocket::readyRead, this, &Probe::readSome);
    connect(socket_, &QTcpSocket::errorOccurred, this, &Probe::failed);
}

Probe::~Probe() {
    abort();
}

void Probe::start() {
    timer_.start();
    socket_->connectToHost(QHostAddress(request_.address), request_.port);
}

void Probe::abort() {
    finished_ = true;
    timer_.stop();
    socket_->disconnect(this);
    socket_->abort();
}

void Probe::connected() {
    connected_ = true;
    if (request_.httpTarget.isEmpty())
        return;
    socket_->write("GET " + request_.httpTarget + " HTTP/1.0\r\nHost: " +
                   ipv4Text(request_.address).toLatin1() + "\r\nConnection: close\r\n\r\n");
}

void Probe::readSome() {
    const qint64 room = kProbeAnswerLimit - received_.size();
    const QByteArray bytes = socket_->read(qMax<qint64>(room, 0));
    if (request_.httpTarget.isEmpty()) {
        const QByteArray replies = greeting_.feed(bytes);
        if (!replies.isEmpty())
            socket_->write(replies);
        if (greeting_.loginSeen())
            return finish(ProbeResult::Outcome::Answered);
    }
    received_.append(bytes);
    const std::optional<HttpAnswer> answer = readHttpAnswer(received_);
    if (received_.size() >= kProbeAnswerLimit || (answer && answer->complete))
        finish(ProbeResult::Outcome::Answered);
}

void Probe::failed() {
    if (socket_->error() == QAbstractSocket::ConnectionRefusedError && !connected_)
        return finish(ProbeResult::Outcome::Refused);
    // A closed connection ends the answer; no route or no host: nobody there.
    finish(connected_ ? ProbeResult::Outcome::Answered : ProbeResult::Outcome::Silent);
}

void Probe::finish(ProbeResult::Outcome outcome) {
    if (finished_)
        return;
    ProbeResult result;
    result.outcome = outcome;
    if (outcome == ProbeResult::Outcome::Answered) {
        if (request_.httpTarget.isEmpty())
            result.loginSeen = greeting_.loginSeen();
        else
            result.http = readHttpAnswer(received_);
    }
    abort();
    emit ended(result);
}

ProbeQueue::ProbeQueue(QObject* parent) : QObject(parent) {}

ProbeQueue::~ProbeQueue() {
    cancel();
}

void ProbeQueue::add(const ProbeRequest& request, Done done, bool urgent) {
    if (urgent)
        waiting_.push_front({request, std::move(done)});
    else
        waiting_.push_back({request, std::move(done)});
    startWaiting();
}

void ProbeQueue::startWaiting() {
    // A probe that ends at once (an address refused at once) must not start the next one
    // inside this loop's own start.
    if (starting_)
        return;
    starting_ = true;
    while (!waiting_.empty() && running_.size() < kMostProbes) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        auto* probe = new Probe(next.request, std::move(next.done), this);
        running_.append(probe);
        mostRunning_ = qMax(mostRunning_, int(running_.size()));
        connect(probe, &Probe::ended, this,
                [this, probe](const ProbeResult& result) { ended(probe, result); });
        probe->start();
    }
    starting_ = false;
}

void ProbeQueue::ended(Probe* probe, const ProbeResult& result) {
    running_.removeOne(probe);
    const Done done = std::move(probe->done());
    probe->deleteLater();
    if (done)
        done(result); // may add probes, or cancel
    startWaiting();
    if (running_.isEmpty() && waiting_.empty())
        emit idle();
}

void ProbeQueue::cancel() {
    waiting_.clear();
    for (Probe* probe : std::exchange(running_, {})) {
        probe->abort();
        probe->deleteLater();
    }
}

} // namespace kanalino
