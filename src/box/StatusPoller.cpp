#include "box/StatusPoller.h"

#include <utility>

namespace kanalino {

StatusPoller::StatusPoller(std::function<bool()> ask, QObject* parent)
    : QObject(parent), ask_(std::move(ask)), timer_(this) {
    timer_.setInterval(kIdleIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &StatusPoller::pollNow);
}

void StatusPoller::setWatched(bool watched) {
    const int interval = watched ? kWatchedIntervalMs : kIdleIntervalMs;
    // setInterval restarts an active timer either way (Qt 6.4), a full interval from now: only
    // a change of the interval may move the next question.
    if (interval != timer_.interval())
        timer_.setInterval(interval);
}

void StatusPoller::pollNow() {
    timer_.start();
    if (asking_)
        return;
    asking_ = ask_();
}

} // namespace kanalino
