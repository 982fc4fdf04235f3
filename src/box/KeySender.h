#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kanalino {

// How a key went: empty when the box took it, else why not (the line the log view was given).
using KeySent = std::function<void(const QString& failure)>;
// Hands a key, by its name ("KEY_OK"), to the current box; `sent` (may be empty) is told how it
// went.
using KeyOutlet = std::function<void(const QString& keyName, const KeySent& sent)>;

// The only path of single key presses to the box, behind a repeat guard: the same key is not
// sent again until the guard time has ended, a different key always goes at once.
class KeySender : public QObject {
    Q_OBJECT
public:
    explicit KeySender(KeyOutlet send, QObject* parent = nullptr);

    // The guard time, TimeouT. A negative value cannot be a timer interval, so the guard then
    // keeps its 150 ms.
    void setTimeout(qint16 timeout);
    int guardTimeMs() const { return guardMs_; }

    // `sent` is told how it went; a key the guard holds back is not sent, and says so.
    void sendKey(const QString& keyName, const KeySent& sent = {});
    // The guard timer's tick: the same key may go again.
    void endGuardTime();

    const QString& lastKeySent() const { return lastKeySent_; }

signals:
    // A key command passed the guard (whether or not the box took it).
    void keySent();

private:
    friend class TestAccess;

    void restartGuard();
    void guardTick();

    KeyOutlet send_;
    QTimer guardTimer_;
    int guardMs_;
    QElapsedTimer lastSent_; // when the key that started the guard time anew went
    QString lastKeySent_;
};

} // namespace kanalino
