#pragma once

#include <QObject>

#include <memory>

namespace kanalino {

// Turns the system's request to end the program into a signal on the GUI thread, so that it
// ends the program through the same close as a closed window.
// On Linux these are SIGTERM, SIGINT and SIGHUP: the handlers only write a byte into a socket
// pair whose other end the event loop watches. One instance at a time: a second one stays
// inactive, and the previous handlers come back when the active instance is destroyed.
// Windows has no such signals: there the request is a WM_CLOSE posted to the program's
// windows (taskkill without /F), taken before Qt's own handling. The end of the Windows session
// arrives as commitDataRequest, and a close by the task bar as the window's close event.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return watch_ != nullptr; }

signals:
    void terminationRequested();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace kanalino
