#include "TelnetSession.h"

#include "EventLog.h"

#include <QTcpSocket>

namespace boxsim {

namespace {
// A line longer than any shell line ends the session, so that a peer that never sends LF
// cannot make the simulator buffer without bound.
constexpr qsizetype kMaxLine = 4096;
} // namespace

TelnetSession::TelnetSession(QTcpSocket* socket, const FloodOptions& flood)
    : QObject(socket), socket_(socket), flood_(new TelnetFlood(socket, flood)) {
    printEvent("telnet connect");
    socket_->write(QByteArray("\xFF\xFB\x01\xFF\xFB\x03", 6));
    socket_->write("login: ");
    connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { end(); });
    // Under Wine a peer's reset comes as an error, not always followed by disconnected().
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { end(); });
}

void TelnetSession::end() {
    if (ended_)
        return;
    ended_ = true;
    printEvent("telnet disconnect");
    socket_->deleteLater();
}

void TelnetSession::read() {
    buffer_ += socket_->readAll();
    qsizetype end;
    while ((end = buffer_.indexOf('\n')) >= 0) {
        const QByteArray line = buffer_.left(end + 1);
        buffer_.remove(0, end + 1);
        handleLine(line);
    }
    if (buffer_.size() > kMaxLine) {
        buffer_.clear();
        socket_->disconnectFromHost();
    }
}

void TelnetSession::handleLine(const QByteArray& line) {
    static const QByteArray kPrompt("root@box:~# ");
    switch (state_) {
    case State::User:
        printEvent("telnet line " + lineText(line));
        socket_->write("Password: ");
        state_ = State::Password;
        break;
    case State::Password:
        printEvent("telnet password " + lineText(line));
        socket_->write("\r\nWelcome to the box\r\n" + kPrompt);
        state_ = State::Shell;
        flood_->loggedIn();
        break;
    case State::Shell:
        printEvent("telnet line " + lineText(line));
        socket_->write(line.endsWith("\r\n") ? line : line + "\r\n");
        socket_->write(kPrompt);
        flood_->shellLine(line.endsWith("\r\n") ? line.chopped(2) : line);
        break;
    }
}

} // namespace boxsim
