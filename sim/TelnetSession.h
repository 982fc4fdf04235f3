#pragma once

#include "TelnetFlood.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace boxsim {

// The old box's telnet service: option negotiation and "login: ", the user name, "Password: ",
// the password (any is accepted), then a shell prompt that echoes every line. Lines end at LF.
// With a FloodOptions, the shell floods the connection as a runaway process would.
// Lives as a child of its socket, which is deleted once the peer has gone.
class TelnetSession : public QObject {
public:
    TelnetSession(QTcpSocket* socket, const FloodOptions& flood);

private:
    void read();
    void handleLine(const QByteArray& line);
    void end();

    enum class State { User, Password, Shell };
    QTcpSocket* socket_;
    QByteArray buffer_;
    State state_ = State::User;
    bool ended_ = false;
    TelnetFlood* flood_;
};

} // namespace boxsim
