/*
 * Turns a reason for not starting a program into translated words and hands them to the caller
 * with a false result. A constant table pairs reasons with source texts, which are translated at
 * each lookup. The refuseStart taking a failure words it through that table, then passes the text
 * to the other overload.
 */
#include "platform/StartFailure.h"

#include <QCoreApplication>
#include <QStringView>

namespace kanalino {

namespace {

struct Words {
    StartFailure failure;
    const char* text; // %1: the command
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; its context must match the one
// startFailureText passes to translate(), or no translation is found.
constexpr Words kWords[] = {
    {StartFailure::NoProgram, QT_TRANSLATE_NOOP("StartFailure", "No program given")},
    {StartFailure::Folder, QT_TRANSLATE_NOOP("StartFailure", "No program file in the path %1")},
    {StartFailure::FileNotFound, QT_TRANSLATE_NOOP("StartFailure", "File not found: %1")},
    {StartFailure::NotExecutable,
     QT_TRANSLATE_NOOP("StartFailure", "Not an executable program: %1")},
    {StartFailure::NoWine,
     QT_TRANSLATE_NOOP("StartFailure", "Wine is not installed; cannot start %1")},
    {StartFailure::NotStarted,
     QT_TRANSLATE_NOOP("StartFailure", "The program could not be started: %1")},
};

} // namespace

// NoProgram's text has no %1, and QString::arg warns when there is no marker to replace.
QString startFailureText(StartFailure failure, const QString& command) {
    for (const Words& words : kWords) {
        if (words.failure == failure) {
            const QString text = QCoreApplication::translate("StartFailure", words.text);
            return text.contains(u"%1") ? text.arg(command) : text;
        }
    }
    // Reached only by a failure that has no row in kWords.
    return {};
}

std::optional<StartFailure> refusalAtSight(const QString& command) {
    if (command.isEmpty()) {
        return StartFailure::NoProgram;
    }
    // Judged by the last character alone: "C:\Tools\" is refused, "C:\Tools" passes even if it is
    // a folder.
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
