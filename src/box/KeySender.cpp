#include "box/KeySender.h"

#include "box/KeyLine.h"

namespace kanalino {

namespace {
constexpr int kDesignGuardInterval = 150;
}

KeySender::KeySender(LineWriter write, KeyboardModeFlags& flags, QObject* parent)
    : QObject(parent), write_(std::move(write)), flags_(flags), tPrell_(this) {
    tPrell_.setInterval(kDesignGuardInterval);
    connect(&tPrell_, &QTimer::timeout, this, &KeySender::T_Prell_Timer);
}

void KeySender::SetTimeouT(qint16 timeout) {
    timeout_ = timeout;
    if (timeout >= 0)
        tPrell_.setInterval(timeout);
}

void KeySender::SendKeyCommand(const QString& key) {
    if (key == lastKeySent_)
        return;
    // A lost line still starts the guard and ends one-key keyboard mode, as a sent one does.
    if (write_)
        write_(KeyCommandLine(key, timeout_));
    lastKeySent_ = key;
    RestartGuard();
    if (!flags_.KeyboardModeLatched)
        flags_.KeyboardModeActive = false;
}

void KeySender::T_Prell_Timer() {
    lastKeySent_.clear();
    tPrell_.stop();
}

void KeySender::MarkKeyboardMode() {
    lastKeySent_ = QStringLiteral("Keyboardmode");
    RestartGuard();
}

void KeySender::RestartGuard() {
    tPrell_.stop();
    tPrell_.start();
}

} // namespace kanalino
