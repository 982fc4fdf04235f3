#include "box/StatusPoller.h"

#include "box/BoxAnswers.h"

namespace kanalino {

using Outcome = BoxWebClient::Answer::Outcome;

StatusPoller::StatusPoller(BoxWebClient& web, QObject* parent)
    : QObject(parent), web_(web), timer_(this) {
    timer_.setInterval(kIdleIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &StatusPoller::pollNow);
}

void StatusPoller::setKind(const BoxKindRow* row) {
    row_ = row;
    // Requests of the kind before are forgotten with it (the web client was cleared).
    asking_ = false;
    channelId_.clear();
    channelName_.clear();
    if (!row_)
        stop();
}

void StatusPoller::setWatched(bool watched) {
    const int interval = watched ? kWatchedIntervalMs : kIdleIntervalMs;
    if (interval == timer_.interval())
        return;
    // A running timer keeps its phase only when slowing down; speeding up starts a fresh one.
    timer_.setInterval(interval);
}

void StatusPoller::start() {
    if (row_)
        pollNow();
}

void StatusPoller::stop() {
    timer_.stop();
}

void StatusPoller::pollNow() {
    if (!row_)
        return;
    timer_.start();
    if (asking_)
        return;
    const BoxKindRow* row = row_;
    const bool queued = web_.get(row->statusTarget, [this,
                                                     row](const BoxWebClient::Answer& answer) {
        if (row != row_)
            return;
        if (answer.outcome != Outcome::Answered)
            return failed(answer);
        const auto status = row->statusOf(answer.body);
        if (!status)
            return seen({BoxStatus::State::Unknown, {}},
                        QStringLiteral("%1 gave an answer that is no status").arg(web_.target()));
        if (status->state == BoxStatus::State::Running && *row->channelIdTarget)
            return askChannel(*status);
        seen(*status, {});
    });
    asking_ = queued;
}

void StatusPoller::askChannel(BoxStatus status) {
    const BoxKindRow* row = row_;
    const bool queued =
        web_.get(row->channelIdTarget, [this, row, status](const BoxWebClient::Answer& answer) {
            if (row != row_)
                return;
            if (answer.outcome != Outcome::Answered)
                return failed(answer);
            const QByteArray id = neutrinoChannelId(answer.body);
            if (id.isEmpty() || id == channelId_) {
                BoxStatus known = status;
                known.channel = id.isEmpty() ? QString() : channelName_;
                return seen(known, {});
            }
            const bool listed = web_.get(row->channelListTarget,
                                         [this, row, status, id](const BoxWebClient::Answer& list) {
                                             if (row != row_)
                                                 return;
                                             if (list.outcome != Outcome::Answered)
                                                 return failed(list);
                                             channelId_ = id;
                                             channelName_ = neutrinoChannelName(list.body, id);
                                             BoxStatus named = status;
                                             named.channel = channelName_;
                                             seen(named, {});
                                         });
            if (!listed)
                seen(status, {});
        });
    // Keys fill the queue: the state is known, the name waits for the next round.
    if (!queued)
        seen(status, {});
}

void StatusPoller::failed(const BoxWebClient::Answer& answer) {
    seen({answer.outcome == Outcome::LoginAsked ? BoxStatus::State::LoginAsked
                                                : BoxStatus::State::Unreachable,
          {}},
         answer.failure);
}

void StatusPoller::seen(const BoxStatus& status, const QString& failure) {
    asking_ = false;
    emit statusSeen(status, failure);
    if (macWanted_ && !status.isRed() && status.state != BoxStatus::State::Unknown)
        askMac();
}

void StatusPoller::askMac() {
    macWanted_ = false;
    const BoxKindRow* row = row_;
    const bool queued = web_.get(row->infoTarget, [this, row](const BoxWebClient::Answer& answer) {
        if (row != row_)
            return;
        if (answer.outcome != Outcome::Answered) {
            macWanted_ = true; // asked again after the next answer
            return;
        }
        const QString mac = row->macOf(answer.body);
        if (!mac.isEmpty())
            emit macLearned(mac);
    });
    if (!queued)
        macWanted_ = true;
}

} // namespace kanalino
