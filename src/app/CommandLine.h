#pragma once

#include "app/RemoteCommand.h"

#include <QString>
#include <QStringList>

namespace kanalino {

// What the program's arguments ask for.
struct CommandLine {
    enum class Kind {
        Start,      // nothing but Qt's own options, or none: the program starts as always
        Print,      // --help, --version, --list-keys: `text` goes to standard output
        UsageError, // `text` goes to standard error, and the process ends with status 2
        Command,    // `command` goes to the running copy, or to this one once it has started
    };
    Kind kind = Kind::Start;
    QString text;
    RemoteCommand command;
};

// Reads the arguments (without the program's own name), GNU style: "--key OK".
CommandLine readCommandLine(const QStringList& arguments);

// The key of the remote a command names ("OK", "ok", "KEY_OK"), as the box is sent it
// ("KEY_OK"); empty when no key has that name.
QString keyNamed(const QString& name);

} // namespace kanalino
