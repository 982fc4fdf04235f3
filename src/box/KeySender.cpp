#include "box/KeySender.h"

#include "box/KeyLine.h"

namespace kanalino {

namespace {
// The guard time until a TimeouT that can be a timer interval is set.
constexpr int kDefaultGuardMs = 150;
// More key names than the remote has: only a caller inventing names could reach it.
constexpr qsizetype kMaxLinesKept = 64;
} // namespace

KeySender::KeySender(LineWriter write, QObject* parent)
    : QObject(parent), write_(std::move(write)), guardTimer_(this), guardMs_(kDefaultGuardMs) {
    guardTimer_.setSingleShot(true);
    connect(&guardTimer_, &QTimer::timeout, this, &KeySender::guardTick);
}

void KeySender::setTimeout(qint16 timeout) {
    timeout_ = timeout;
    lines_.clear();
    if (timeout >= 0)
        guardMs_ = timeout;
}

void KeySender::sendKey(const QString& keyName) {
    if (keyName == lastKeySent_)
        return;
    // A lost line still starts the guard and counts as sent, as a delivered one does.
    if (write_)
        write_(lineFor(keyName));
    lastKeySent_ = keyName;
    restartGuard();
    emit keySent();
}

const QByteArray& KeySender::lineFor(const QString& keyName) {
    auto line = lines_.constFind(keyName);
    if (line == lines_.cend()) {
        if (lines_.size() >= kMaxLinesKept)
            lines_.clear();
        line = lines_.insert(keyName, keyCommandLine(keyName, timeout_));
    }
    return *line;
}

void KeySender::endGuardTime() {
    lastKeySent_.clear();
    guardTimer_.stop();
}

// The guard time runs from the last key sent. A running guard timer is not restarted for each
// key, two calls into the event dispatcher on every key; its tick waits out what is left.
void KeySender::restartGuard() {
    lastSent_.start();
    if (!guardTimer_.isActive())
        guardTimer_.start(guardMs_);
}

void KeySender::guardTick() {
    // Within the slack a timer of this length may fire early anyway (one twentieth): over.
    const qint64 left = guardMs_ - lastSent_.elapsed();
    if (left > guardMs_ / 20) {
        guardTimer_.start(static_cast<int>(left));
        return;
    }
    endGuardTime();
}

} // namespace kanalino
