#include "box/KeySender.h"

#include "box/KeyLine.h"

namespace kanalino {

namespace {
// The guard time until a TimeouT that can be a timer interval is set.
constexpr int kDefaultGuardMs = 150;
} // namespace

KeySender::KeySender(LineWriter write, QObject* parent)
    : QObject(parent), write_(std::move(write)), guardTimer_(this) {
    guardTimer_.setInterval(kDefaultGuardMs);
    connect(&guardTimer_, &QTimer::timeout, this, &KeySender::endGuardTime);
}

void KeySender::setTimeout(qint16 timeout) {
    timeout_ = timeout;
    if (timeout >= 0)
        guardTimer_.setInterval(timeout);
}

void KeySender::sendKey(const QString& keyName) {
    if (keyName == lastKeySent_)
        return;
    // A lost line still starts the guard and counts as sent, as a delivered one does.
    if (write_)
        write_(keyCommandLine(keyName, timeout_));
    lastKeySent_ = keyName;
    restartGuard();
    emit keySent();
}

void KeySender::endGuardTime() {
    lastKeySent_.clear();
    guardTimer_.stop();
}

void KeySender::restartGuard() {
    guardTimer_.stop();
    guardTimer_.start();
}

} // namespace kanalino
