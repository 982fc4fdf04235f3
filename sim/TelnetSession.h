#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace boxsim {

// The old box's telnet service: option negotiation and "login: ", the user name, "Password: ",
// the password (any is accepted), then a shell prompt that echoes every line. Lines end at LF.
// Lives as a child of its socket, which is deleted once the peer has gone.
class TelnetSession : public QObject {
public:
    explicit TelnetSession(QTcpSocket* socket);

private:
    void read();
    void handleLine(const QByteArray& line);
    void end();

    enum class State { User, Password, Shell };
    QTcpSocket* socket_;
    QByteArray buffer_;
    State state_ = State::User;
    bool ended_ = false;
};

} // namespace boxsim
