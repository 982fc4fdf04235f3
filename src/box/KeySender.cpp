#include "box/KeySender.h"

#include <QCoreApplication>

namespace kanalino {

namespace {
// The guard time until a TimeouT that can be a timer interval is set.
constexpr int kDefaultGuardMs = 150;
} // namespace

KeySender::KeySender(KeyOutlet send, QObject* parent)
    : QObject(parent), send_(std::move(send)), guardTimer_(this), guardMs_(kDefaultGuardMs) {
    guardTimer_.setSingleShot(true);
    connect(&guardTimer_, &QTimer::timeout, this, &KeySender::guardTick);
}

void KeySender::setTimeout(qint16 timeout) {
    if (timeout >= 0)
        guardMs_ = timeout;
}

void KeySender::sendKey(const QString& keyName, const KeySent& sent) {
    if (keyName == lastKeySent_) {
        if (sent)
            sent(QCoreApplication::translate(
                     "KeySender", "%1 was not sent: the same key went less than %2 ms ago")
                     .arg(keyName)
                     .arg(guardMs_));
        return;
    }
    // A lost key still starts the guard and counts as sent, as a delivered one does.
    if (send_)
        send_(keyName, sent);
    lastKeySent_ = keyName;
    restartGuard();
    emit keySent();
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
