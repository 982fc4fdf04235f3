#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kanalino {

// What the scan's probes get back, read with bounded effort: every reader takes any bytes
// (anything may answer on a network) and says "nothing" rather than guess.

// The most of an answer a probe reads; the rest is never asked for.
inline constexpr qsizetype kProbeAnswerLimit = 4096;

// An HTTP answer as it came off the wire: its status and its body, the body cut to its
// Content-Length when it has one; `complete` once that many bytes (or the whole header block
// of a body-less status) are there.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    bool complete = false;
};
// Nothing until the status line and the header block have come.
std::optional<HttpAnswer> readHttpAnswer(const QByteArray& received);

// Reads what a telnet server sends first: answers each option it asks about with "no" (some
// servers hold the login prompt until their questions are answered), and sees "login:".
class TelnetGreeting {
public:
    // The bytes received next; returns the replies to send.
    QByteArray feed(const QByteArray& received);
    bool loginSeen() const { return loginSeen_; }

private:
    QByteArray text_;             // the printable text so far, bounded
    QByteArray pending_;          // an option command cut at the end of the last bytes
    qsizetype seen_ = 0;          // bytes taken in all
    bool subnegotiation_ = false; // between IAC SB and IAC SE
    bool loginSeen_ = false;
};

} // namespace kanalino
