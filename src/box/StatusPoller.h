#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kanalino {

// When a box of an HTTP kind is asked how it is: every 5 s while someone looks (the window is
// shown or keyboard mode is on), every 60 s otherwise, and once on demand (after a key that
// changes power). A new question waits for the last one's end, so the box is never asked more
// often.
class StatusPoller : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchedIntervalMs = 5000;
    static constexpr int kIdleIntervalMs = 60000;

    // `ask` puts the question; false when it could not go out (it is asked again at the next
    // round). Once it went, its end is told by answered().
    explicit StatusPoller(std::function<bool()> ask, QObject* parent = nullptr);

    void setWatched(bool watched);
    // Starts polling with a question now.
    void start() { pollNow(); }
    void stop() { timer_.stop(); }
    // A question now (unless one is under way), and the next one a full interval later.
    void pollNow();
    // The question under way has ended: the next may go.
    void answered() { asking_ = false; }
    bool asking() const { return asking_; }

private:
    friend class TestAccess;

    std::function<bool()> ask_;
    QTimer timer_;
    bool asking_ = false;
};

} // namespace kanalino
