#pragma once

#include "box/KeyboardModeFlags.h"
#include "box/LineWriter.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace kanalino {

// The only path of single key presses to the box, behind a repeat guard: the same key is not
// sent again until T_Prell has ended the guard time, a different key always goes at once.
class KeySender : public QObject {
    Q_OBJECT
public:
    KeySender(LineWriter write, KeyboardModeFlags& flags, QObject* parent = nullptr);

    // The number at the end of every line and the guard time. A negative value cannot be a
    // timer interval, so T_Prell then keeps its 150 ms.
    void SetTimeouT(qint16 timeout);
    qint16 TimeouT() const { return timeout_; }

    void SendKeyCommand(const QString& key);
    void T_Prell_Timer();
    // Keyboard mode has seen Scroll Lock down: any key passes the guard next.
    void MarkKeyboardMode();

    const QString& LastKeySent() const { return lastKeySent_; }
    QTimer& T_Prell() { return tPrell_; }

private:
    void RestartGuard();

    LineWriter write_;
    KeyboardModeFlags& flags_;
    QTimer tPrell_;
    QString lastKeySent_;
    qint16 timeout_ = 300;
};

} // namespace kanalino
