#pragma once

#include <QObject>

#include <signal.h>

class QSocketNotifier;

namespace kanalino {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the GUI thread, so that a termination
// by the system ends the program through the same close as a closed window. The handlers
// only write a byte into a socket pair; the other end is watched by the event loop.
// One instance at a time: a second one stays inactive. The previous handlers come back
// when the active instance is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool IsActive() const { return active_; }

signals:
    void TerminationRequested();

private:
    void OnReadable();

    bool active_ = false;
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
};

} // namespace kanalino
