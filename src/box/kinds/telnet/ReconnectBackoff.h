#pragma once

#include <QObject>
#include <QTimer>

#include <utility>

namespace kanalino {

// When a lost telnet connection is tried again: after 1, 2, 4, 8 and 16 s, then every 30 s,
// until a login gets through. Also says which of those attempts may speak in the log view: one
// at most every 30 s of waiting, so a box that stays away does not fill it.
class ReconnectBackoff : public QObject {
    Q_OBJECT
public:
    static constexpr int kLongestWaitMs = 30000;

    explicit ReconnectBackoff(QObject* parent = nullptr);

    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // The connection failed or ended: the next attempt is timed, unless one is timed already.
    void lost();
    // A login got through (or nothing more is to be tried: another box): no attempt is timed,
    // and the next loss starts from the shortest wait again.
    void succeeded();

    // An attempt of this object's is under way: from attemptDue until succeeded or lost.
    bool attempting() const { return attempting_; }
    // True once for an attempt under way that may write its failure to the log view; false for
    // every other line of it.
    bool takeLogTurn() { return std::exchange(logTurn_, false); }

    // The timed attempt, now (the timer's end; tests call it for each tick).
    void attemptNow();

    // The wait before the next attempt, in ms.
    int nextWaitMs() const;

signals:
    void attemptDue();

private:
    friend class TestAccess;

    QTimer timer_;
    bool enabled_ = false;
    bool attempting_ = false;
    bool logTurn_ = false;
    int failedAttempts_ = 0;
    int waitedSinceLogMs_ = 0; // waited since the failure last written to the log view
};

} // namespace kanalino
