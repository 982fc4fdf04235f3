/*
 * Times the attempts to reconnect with one single-shot timer. lost() starts it, its end runs
 * attemptNow(), and the owner answers attemptDue with succeeded() or another lost().
 */
#include "box/kinds/telnet/ReconnectBackoff.h"

#include <algorithm>

namespace kanalino {

namespace {
constexpr int kFirstWaitMs = 1000;
} // namespace

ReconnectBackoff::ReconnectBackoff(QObject* parent) : QObject(parent), timer_(this) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ReconnectBackoff::attemptNow);
}

void ReconnectBackoff::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_)
        succeeded();
}

int ReconnectBackoff::nextWaitMs() const {
    // 1, 2, 4, 8, 16 s, then the longest wait for good; the shift stops before it could overflow.
    if (failedAttempts_ >= 5)
        return kLongestWaitMs;
    return std::min(kFirstWaitMs << failedAttempts_, kLongestWaitMs);
}

void ReconnectBackoff::lost() {
    if (!enabled_ || timer_.isActive())
        return;
    // Only a failed attempt lengthens the wait; the first loss of a working connection still waits
    // 1 s.
    if (attempting_)
        ++failedAttempts_;
    attempting_ = false;
    logTurn_ = false;
    timer_.start(nextWaitMs());
}

void ReconnectBackoff::succeeded() {
    timer_.stop();
    attempting_ = false;
    logTurn_ = false;
    failedAttempts_ = 0;
    waitedSinceLogMs_ = 0;
}

void ReconnectBackoff::attemptNow() {
    timer_.stop();
    waitedSinceLogMs_ += timer_.interval();
    // The first five waits add up to 31 s, so the fifth attempt is the first with a log turn.
    logTurn_ = waitedSinceLogMs_ >= kLongestWaitMs;
    if (logTurn_)
        waitedSinceLogMs_ = 0;
    attempting_ = true;
    emit attemptDue();
}

} // namespace kanalino
