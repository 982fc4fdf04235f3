// The program's arguments, up to 16 of any bytes but NUL (a system hands them over so; here
// NULs part them, and they are decoded as the locale's text): each list reads as exactly one of
// a start, a text to print, a usage error with its words, or a command whose key is one of the
// remote's and whose message fits the message box; and a command read back off the channel is the
// command sent.

#include "FuzzCheck.h"
#include "app/CommandLine.h"
#include "app/RemoteCommand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

using namespace kanalino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& argument : bytes.split('\0')) {
        if (size == 0 || arguments.size() == 16)
            break;
        arguments << QString::fromLocal8Bit(argument);
    }
    const CommandLine line = readCommandLine(arguments);
    switch (line.kind) {
    case CommandLine::Kind::Start:
        FUZZ_CHECK(line.text.isEmpty());
        break;
    case CommandLine::Kind::Print:
    case CommandLine::Kind::UsageError:
        FUZZ_CHECK(!line.text.isEmpty());
        break;
    case CommandLine::Kind::Command: {
        const RemoteCommand& command = line.command;
        if (command.action == RemoteCommand::Action::Key)
            FUZZ_CHECK(keyNamed(command.argument) == command.argument);
        if (command.action == RemoteCommand::Action::Message)
            FUZZ_CHECK(command.argument.size() <= 32767);
        const CommandRequest request{command, 1};
        const auto back = requestOfLine(requestLine(request));
        FUZZ_CHECK(back.has_value() && *back == request);
        break;
    }
    }
    return 0;
}
