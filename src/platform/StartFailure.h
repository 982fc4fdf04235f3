#pragma once

#include <QString>

#include <optional>

namespace kanalino {

// Why a program was not started, for both program starters: one set of words wherever the
// program would have run.
enum class StartFailure {
    NoProgram,     // the command is empty
    Folder,        // the command names a folder
    FileNotFound,  // nothing at that path
    NotExecutable, // a file that is no program
    NoWine,        // a Windows program where Wine is not installed
    NotStarted,    // the system would not start it, for no reason it gave
};

// The failure's words for `command`, as the error box and the log show them.
QString startFailureText(StartFailure failure, const QString& command);

// What is wrong with a command before anything is looked up: empty, or ending in a path
// separator or a drive's colon, which names a folder (an empty tool setting leaves "...\" or
// "\" alone). Nothing when it may name a program.
std::optional<StartFailure> refusalAtSight(const QString& command);

// Sets *description (when given) to `text`; false, so that a refusal is one return statement.
bool refuseStart(QString* description, const QString& text);
bool refuseStart(QString* description, StartFailure failure, const QString& command);

} // namespace kanalino
