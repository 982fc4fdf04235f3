#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace boxsim {

// A runaway process on the box: megabytes of shell output (text and control bytes).
struct FloodOptions {
    qint64 bytes = 0; // none: no flood
    QByteArray after; // the shell line that starts it; empty: the login
    QByteArray until; // the shell line that ends it early
};

// Plays the flood on one telnet connection, as fast as the client reads it, with only a little
// queued at a time: the simulator's memory stays small, and the echo of a key line is not held
// behind megabytes. Prints "telnet flood start" and "telnet flood end BYTES".
class TelnetFlood : public QObject {
public:
    TelnetFlood(QTcpSocket* socket, const FloodOptions& options);

    void loggedIn();
    void shellLine(const QByteArray& text);

private:
    void start();
    void topUp();

    QTcpSocket* socket_;
    FloodOptions options_;
    qint64 left_; // bytes still to send; -1 once the flood has ended
    qint64 sent_ = 0;
    QByteArray chunk_; // what is sent again and again; empty until the flood starts
};

} // namespace boxsim
