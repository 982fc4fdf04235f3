#include "app/CommandLine.h"
#include "app/RemoteCommand.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kanalino;

namespace {

using Action = RemoteCommand::Action;
using Kind = CommandLine::Kind;

struct LineCase {
    QStringList arguments;
    Kind kind;
    RemoteCommand command; // for a command
    const char* text;      // what the text holds, for the others
};

const QString kLongMessage(32768, u'x');

const LineCase kLines[] = {
    {{}, Kind::Start, {}, ""},
    // Qt's own options for a program with windows start it as before.
    {{"-platform", "offscreen"}, Kind::Start, {}, ""},
    {{"--style=fusion", "-reverse"}, Kind::Start, {}, ""},
    {{"--key", "OK"}, Kind::Command, {Action::Key, "KEY_OK", {}}, ""},
    {{"--key=ok"}, Kind::Command, {Action::Key, "KEY_OK", {}}, ""},
    {{"--key", "KEY_volumeup"}, Kind::Command, {Action::Key, "KEY_VOLUMEUP", {}}, ""},
    {{"--message", "a & b"}, Kind::Command, {Action::Message, "a & b", {}}, ""},
    {{"--channel", " arte "}, Kind::Command, {Action::Channel, "arte", {}}, ""},
    {{"--box", "Küche", "--key", "1"}, Kind::Command, {Action::Key, "KEY_1", "Küche"}, ""},
    {{"--box", "192.168.1.20"}, Kind::Command, {Action::None, {}, "192.168.1.20"}, ""},
    {{"--wake"}, Kind::Command, {Action::Wake, {}, {}}, ""},
    {{"--show"}, Kind::Command, {Action::Show, {}, {}}, ""},
    {{"--quit"}, Kind::Command, {Action::Quit, {}, {}}, ""},
    {{"--status", "-platform", "xcb"}, Kind::Command, {Action::Status, {}, {}}, ""},
    {{"--help"}, Kind::Print, {}, "--message <TEXT>"},
    {{"--version"}, Kind::Print, {}, "Kanalino 1.5.62"},
    {{"--list-keys"}, Kind::Print, {}, "VOLUMEUP      Volume up\n"},
    {{"--bogus"}, Kind::UsageError, {}, "kanalino: Unknown option 'bogus'."},
    {{"--key"}, Kind::UsageError, {}, "Missing value after '--key'."},
    {{"--key", "EXIT"}, Kind::UsageError, {}, "there is no key 'EXIT'; the keys are: 1 2 3"},
    {{"--key", "OK", "--key", "UP"}, Kind::UsageError, {}, "--key may be given once"},
    {{"--wake", "--show"}, Kind::UsageError, {}, "--wake --show cannot be given together"},
    {{"--message", "  "}, Kind::UsageError, {}, "--message needs a value"},
    {{"--message", kLongMessage},
     Kind::UsageError,
     {},
     "at most 32767 characters; this one has 32768"},
    {{"OK"}, Kind::UsageError, {}, "unexpected argument 'OK'"},
};

TEST(CommandLine, EachArgumentListIsAStartAPrintAUsageErrorOrACommand) {
    for (const LineCase& c : kLines) {
        const std::string what = c.arguments.join(u' ').left(60).toStdString();
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.kind, c.kind) << what << ": " << line.text.toStdString();
        if (c.kind == Kind::Command) {
            EXPECT_EQ(line.command, c.command) << what;
        }
        EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.text)))
            << what << ": " << line.text.toStdString();
    }
}

TEST(CommandLine, EveryKeyOfTheRemoteIsNamedAsTheListSaysIt) {
    const QString list = readCommandLine({QStringLiteral("--list-keys")}).text;
    for (const QString& row : list.split(u'\n', Qt::SkipEmptyParts)) {
        const QString name = row.section(u' ', 0, 0);
        EXPECT_EQ(keyNamed(name), QStringLiteral("KEY_") + name) << name.toStdString();
    }
    EXPECT_EQ(list.count(u'\n'), 26);
    EXPECT_EQ(keyNamed(QStringLiteral("POWERX")), QString());
    EXPECT_EQ(keyNamed(QStringLiteral("KEY_")), QString());
}

// The channel's words: a request read back is the command sent, and what is no request of
// this program's is none.
TEST(CommandRequests, ReadBackAsSentAndNothingElseReads) {
    const CommandRequest requests[] = {
        {{Action::Message, QString::fromUtf8("a b\n%20 ü \u20ac\t-"), QStringLiteral("Küche")}, 1},
        {{Action::Key, QStringLiteral("KEY_OK"), {}}, 1798925221534},
        {{Action::None, {}, QStringLiteral("10.0.0.2")}, 0},
        {{Action::Message, QStringLiteral("-"), {}}, 5},
    };
    for (const CommandRequest& request : requests) {
        const QByteArray line = requestLine(request);
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1) << line.toStdString();
        const auto back = requestOfLine(line);
        ASSERT_TRUE(back) << line.toStdString();
        EXPECT_EQ(*back, request) << line.toStdString();
    }
    const QByteArray notRequests[] = {
        "activate\n",
        "command key KEY_OK -\n",
        "command jump KEY_OK - 1\n",
        "command key KEY_OK - -1\n",
        "command key KEY_OK - 1x\n",
        "command key KEY_OK - 1 more\n",
        "command key KEY\xC3\xBC - 1\n",
        "command key %FF - 1\n",
        "command  key KEY_OK - 1\n",
    };
    for (const QByteArray& line : notRequests)
        EXPECT_FALSE(requestOfLine(line)) << line.toStdString();
    EXPECT_FALSE(
        requestOfLine("command message " + QByteArray(kLongestCommandRequest, 'a') + " - 1\n"));
}

TEST(CommandReplies, ReadInAnyPiecesAndBrokenOnesSaySo) {
    CommandReply reply;
    reply.say(QString::fromUtf8("Zapped to Das Erste HD (Österreich)"));
    reply.say({});
    reply.fail(QStringLiteral("Box: 127.0.0.1:80 did not take KEY_OK"), 1);
    const QByteArray bytes = replyBytes(reply);
    for (qsizetype piece : {qsizetype(1), qsizetype(7), bytes.size()}) {
        CommandReplyReader reader;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            EXPECT_EQ(reader.state(), CommandReplyReader::State::Reading);
            reader.add(bytes.mid(at, piece));
        }
        ASSERT_EQ(reader.state(), CommandReplyReader::State::Complete) << piece;
        EXPECT_EQ(reader.reply(), reply);
    }
    const QByteArray broken[] = {
        "3 text\nexit 0\n", "1 text\nexit\n",    "exit 256\n",      "exit -1\n",
        "exit 0\nmore\n",   "1 \xC3\n exit 0\n", "1 a b\nexit 0\n",
    };
    for (const QByteArray& bytes : broken) {
        CommandReplyReader reader;
        EXPECT_EQ(reader.add(bytes), CommandReplyReader::State::Broken) << bytes.toStdString();
    }
    // Nothing may follow the exit line, in the same piece or a later one.
    const QList<QByteArray> brokenInPieces[] = {
        {"exit 0\n", "more\n"},
        {"1 text\nexit 0\n", "\n"},
        {"exit 0", "\n", "\xEA"},
    };
    for (const QList<QByteArray>& pieces : brokenInPieces) {
        CommandReplyReader reader;
        for (const QByteArray& piece : pieces)
            reader.add(piece);
        EXPECT_EQ(reader.state(), CommandReplyReader::State::Broken)
            << pieces.join('|').toStdString();
    }
    CommandReplyReader flooded;
    EXPECT_EQ(flooded.add(QByteArray(kLongestCommandReply + 1, '1')),
              CommandReplyReader::State::Broken);
}

} // namespace
