#pragma once

#include <QObject>

#include <memory>

namespace kanalino {

// Turns the system's request to end the program into a signal on the GUI thread, so that it
// ends the program through the same close as a closed window.
// On Linux these are SIGTERM, SIGINT and SIGHUP: the handlers only write a byte into a socket
// pair whose other end the event loop watches. One instance at a time: a second one stays
// inactive, and the previous handlers come back when the active instance is destroyed.
// Windows has no such signals: the task bar and taskkill send WM_CLOSE, which Qt delivers as
// the window's close event, and the end of the session arrives as commitDataRequest; there the
// instance is always inactive.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool IsActive() const { return watch_ != nullptr; }

signals:
    void TerminationRequested();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace kanalino
