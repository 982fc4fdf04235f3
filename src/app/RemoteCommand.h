#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kanalino {

// What a later start of the program asks of the running copy: one thing, on the box `box`
// names first where it names one.
struct RemoteCommand {
    enum class Action { None, Key, Message, Channel, Wake, Show, Quit, Status };

    Action action = Action::None;
    QString argument; // the key's name, the message, or the channel's name
    QString box;      // a known box's name or an address to make current first; empty: none

    friend bool operator==(const RemoteCommand&, const RemoteCommand&) = default;
};

// What the running copy answers a command: its lines for standard output and standard error,
// in order, and the exit status the command's process ends with.
struct CommandReply {
    struct Line {
        bool error;
        QString text;
        friend bool operator==(const Line&, const Line&) = default;
    };
    QList<Line> lines;
    int exitCode = 0;

    void say(const QString& text) { lines.push_back({false, text}); }
    void fail(const QString& text, int code = 1) {
        lines.push_back({true, text});
        exitCode = code;
    }
    friend bool operator==(const CommandReply&, const CommandReply&) = default;
};

// Sends a command's reply back, once.
using CommandReplier = std::function<void(const CommandReply& reply)>;

// The longest request line the running copy reads: a message of the message box's greatest
// length, each character three bytes of UTF-8 and each byte three of percent-encoding.
inline constexpr qsizetype kLongestCommandRequest = 32767 * 9 + 1024;
// The longest reply the command's process reads.
inline constexpr qsizetype kLongestCommandReply = 64 * 1024;

// A command as the single-instance channel carries it, with the time (ms since 1970, UTC) by
// which the running copy must have taken it: later, the one who asked has given up, and the
// command is not carried out.
struct CommandRequest {
    RemoteCommand command;
    qint64 takeBy = 0;
    friend bool operator==(const CommandRequest&, const CommandRequest&) = default;
};

// The request line: "command <action> <argument> <box> <take by>\n", the two texts
// percent-encoded UTF-8 ("-" for none).
QByteArray requestLine(const CommandRequest& request);
// A request line read back (with or without its line end); none when it is not one.
std::optional<CommandRequest> requestOfLine(const QByteArray& line);

// A reply on the channel: "1 <text>\n" for standard output, "2 <text>\n" for standard error
// (percent-encoded UTF-8), then "exit <code>\n".
QByteArray replyBytes(const CommandReply& reply);

// Reads a reply as its bytes come; complete once the exit line came, broken when the bytes
// cannot be one (too long, a line of another shape, anything after the exit line), however
// they are cut.
class CommandReplyReader {
public:
    enum class State { Reading, Complete, Broken };

    State add(const QByteArray& bytes);
    State state() const { return state_; }
    const CommandReply& reply() const { return reply_; }

private:
    void readLine(const QByteArray& line);

    QByteArray pending_;
    qsizetype read_ = 0;
    CommandReply reply_;
    State state_ = State::Reading;
};

} // namespace kanalino
