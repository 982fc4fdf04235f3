/*
 * Turns a reason for not starting a program into words for the user, and rejects commands whose
 * text alone shows they cannot work. A starter asks refusalAtSight first and hands each failure to
 * refuseStart, which finds the words in one table and yields the false that the starter returns.
 * Nothing here looks at the disk.
 */
#include "platform/StartFailure.h"

#include <QStringView>

namespace kanalino {

namespace {

struct Words {
    StartFailure failure;
    const char16_t* text; // %1: the command
};

// A StartFailure value without a row here still compiles, but its description comes out empty.
constexpr Words kWords[] = {
    {StartFailure::NoProgram, u"No program given"},
    {StartFailure::Folder, u"No program file in the path %1"},
    {StartFailure::FileNotFound, u"File not found: %1"},
    {StartFailure::NotExecutable, u"Not an executable program: %1"},
    {StartFailure::NoWine, u"Wine is not installed; cannot start %1"},
    {StartFailure::NotStarted, u"The program could not be started: %1"},
};

} // namespace

QString startFailureText(StartFailure failure, const QString& command) {
    for (const Words& words : kWords) {
        if (words.failure == failure) {
            const QString text = QString::fromUtf16(words.text);
            // QString::arg warns when the text has no place marker, as with NoProgram.
            return text.contains(u"%1") ? text.arg(command) : text;
        }
    }
    return {};
}

std::optional<StartFailure> refusalAtSight(const QString& command) {
    if (command.isEmpty()) {
        return StartFailure::NoProgram;
    }
    if (command.endsWith(u'\\') || command.endsWith(u'/') || command.endsWith(u':')) {
        return StartFailure::Folder;
    }
    return std::nullopt;
}

bool refuseStart(QString* description, const QString& text) {
    if (description != nullptr) {
        *description = text;
    }
    return false;
}

bool refuseStart(QString* description, StartFailure failure, const QString& command) {
    return refuseStart(description, startFailureText(failure, command));
}

} // namespace kanalino
