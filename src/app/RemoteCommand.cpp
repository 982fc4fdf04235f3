/*
 * Turns commands and their replies into lines of text and back. Fields are parted by single spaces
 * and lines end with a line feed, so each text is percent-encoded first and can contain neither.
 * The parsing side takes no line on faith: a request that breaks the form gives none, and a reply
 * that does leaves the reader broken for good. A reply may arrive in pieces, so its reader keeps
 * the unfinished tail between calls.
 */
#include "app/RemoteCommand.h"

#include <array>

namespace kanalino {

namespace {

using Action = RemoteCommand::Action;

struct ActionWord {
    Action action;
    const char* word;
};

// The actions' words on the channel.
constexpr std::array kActionWords{
    ActionWord{Action::None, "none"},       ActionWord{Action::Key, "key"},
    ActionWord{Action::Message, "message"}, ActionWord{Action::Channel, "channel"},
    ActionWord{Action::Wake, "wake"},       ActionWord{Action::Show, "show"},
    ActionWord{Action::Quit, "quit"},       ActionWord{Action::Status, "status"},
};

const QByteArray kCommandWord = "command";
const QByteArray kNone = "-";
const QByteArray kExitWord = "exit";

// A dash of the text is encoded too: a lone "-" is the word for none.
QByteArray encoded(const QString& text) {
    // An empty text still fills its field, which keeps the field count fixed. A text of "-"
    // becomes "%2D" and so stays distinct from none.
    return text.isEmpty() ? kNone : text.toUtf8().toPercentEncoding({}, kNone);
}

// A text of the channel, or none when it is not percent-encoded UTF-8.
std::optional<QString> decoded(const QByteArray& field) {
    if (field == kNone)
        return QString();
    // The encoder writes printable ASCII only, so a raw space, control character or byte above
    // 0x7E means the field did not come from it.
    for (const char c : field)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(field);
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 replaces bad bytes instead of failing: "%FF" becomes U+FFFD, which encodes back to
    // three other bytes, and the comparison catches it.
    if (text.toUtf8() != bytes) // not UTF-8
        return std::nullopt;
    return text;
}

QByteArray chopped(QByteArray line) {
    if (line.endsWith('\n'))
        line.chop(1);
    return line;
}

} // namespace

QByteArray requestLine(const CommandRequest& request) {
    const RemoteCommand& command = request.command;
    QByteArray word;
    for (const ActionWord& row : kActionWords)
        if (row.action == command.action)
            word = row.word;
    // The key "A B" with no box and a takeBy of 5000 gives "command key A%20B - 5000".
    return kCommandWord + ' ' + word + ' ' + encoded(command.argument) + ' ' +
           encoded(command.box) + ' ' + QByteArray::number(request.takeBy) + '\n';
}

std::optional<CommandRequest> requestOfLine(const QByteArray& line) {
    if (line.size() > kLongestCommandRequest)
        return std::nullopt;
    // A doubled or trailing space yields an extra empty field, so the count below refuses it.
    const QList<QByteArray> fields = chopped(line).split(' ');
    if (fields.size() != 5 || fields[0] != kCommandWord)
        return std::nullopt;
    // Only the number's form is checked here; comparing it with the clock is left to the caller.
    bool number = false;
    const qint64 takeBy = fields[4].toLongLong(&number);
    if (!number || takeBy < 0)
        return std::nullopt;
    RemoteCommand command;
    bool known = false;
    for (const ActionWord& row : kActionWords)
        if (fields[1] == row.word) {
            command.action = row.action;
            known = true;
        }
    const std::optional<QString> argument = decoded(fields[2]);
    const std::optional<QString> box = decoded(fields[3]);
    if (!known || !argument || !box)
        return std::nullopt;
    command.argument = *argument;
    command.box = *box;
    return CommandRequest{command, takeBy};
}

QByteArray replyBytes(const CommandReply& reply) {
    QByteArray bytes;
    for (const CommandReply::Line& line : reply.lines)
        bytes += (line.error ? "2 " : "1 ") + encoded(line.text) + '\n';
    return bytes + kExitWord + ' ' + QByteArray::number(reply.exitCode) + '\n';
}

CommandReplyReader::State CommandReplyReader::add(const QByteArray& bytes) {
    // Bytes after the exit line break the reply whether they came with it or later: how they
    // are cut must not decide it.
    if (state_ == State::Complete && !bytes.isEmpty())
        return state_ = State::Broken;
    if (state_ != State::Reading)
        return state_;
    // Counts all bytes ever received, since pending_ shrinks as lines are taken out and could not
    // hold the limit.
    read_ += bytes.size();
    if (read_ > kLongestCommandReply)
        return state_ = State::Broken;
    pending_ += bytes;
    qsizetype end = 0;
    while (state_ == State::Reading && (end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end);
        // The line must leave pending_ before readLine runs, which takes whatever is still there
        // as bytes after the exit line.
        pending_.remove(0, end + 1);
        readLine(line);
    }
    return state_;
}

void CommandReplyReader::readLine(const QByteArray& line) {
    const qsizetype space = line.indexOf(' ');
    const QByteArray head = line.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
    if (head == kExitWord) {
        bool ok = false;
        const int code = rest.toInt(&ok);
        if (!ok || code < 0 || code > 255) {
            state_ = State::Broken;
            return;
        }
        reply_.exitCode = code;
        state_ = pending_.isEmpty() ? State::Complete : State::Broken;
        return;
    }
    const std::optional<QString> text = decoded(rest);
    if ((head != "1" && head != "2") || !text) {
        state_ = State::Broken;
        return;
    }
    reply_.lines.push_back({head == "2", *text});
}

} // namespace kanalino
