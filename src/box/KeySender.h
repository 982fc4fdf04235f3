#pragma once

#include "box/LineWriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kanalino {

// The only path of single key presses to the box, behind a repeat guard: the same key is not
// sent again until the guard time has ended, a different key always goes at once.
class KeySender : public QObject {
    Q_OBJECT
public:
    explicit KeySender(LineWriter write, QObject* parent = nullptr);

    // The number at the end of every line and the guard time. A negative value cannot be a
    // timer interval, so the guard then keeps its 150 ms.
    void setTimeout(qint16 timeout);
    qint16 timeout() const { return timeout_; }
    int guardTimeMs() const { return guardMs_; }

    void sendKey(const QString& keyName);
    // The guard timer's tick: the same key may go again.
    void endGuardTime();

    const QString& lastKeySent() const { return lastKeySent_; }
    QTimer& guardTimer() { return guardTimer_; }

signals:
    // A key command passed the guard (whether or not the connection took its line).
    void keySent();

private:
    void restartGuard();
    void guardTick();
    // The line of a key, built at its first send for the TimeouT of the time.
    const QByteArray& lineFor(const QString& keyName);

    LineWriter write_;
    QTimer guardTimer_;
    int guardMs_;
    QElapsedTimer lastSent_; // when the key that started the guard time anew went
    QString lastKeySent_;
    QHash<QString, QByteArray> lines_;
    qint16 timeout_ = 300;
};

} // namespace kanalino
