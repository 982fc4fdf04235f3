#include "tools/ToolLauncher.h"

#include "text/Windows1252.h"
#include "tools/HandlerErrorText.h"
#include "tools/WindowFinder.h"

#include <QCoreApplication>

namespace kanalino {

namespace {

// A failure must say what went wrong even when the platform gave no words for it.
QString nonEmptyDescription(const QString& description) {
    return description.isEmpty() ? QCoreApplication::translate("ToolLauncher", "Operation failed")
                                 : description;
}

} // namespace

ToolLauncher::ToolLauncher(WindowSystem& windows, ProgramStarter& starter, ErrorReporter& reporter,
                           const Settings& settings, OwnWindow ownWindow)
    : windows_(windows), starter_(starter), reporter_(reporter), settings_(settings),
      ownWindow_(std::move(ownWindow)) {}

void ToolLauncher::launch(ToolId id) {
    const Tool& tool = toolOf(id);
    const QString procedure = QString::fromLatin1(tool.procedure);
    if (tool.windowTitle != nullptr) {
        const QString title = QString::fromLatin1(tool.windowTitle);
        QString error;
        const bool found =
            findWindowByTitlePrefix(windows_, title, ownWindow_ ? ownWindow_() : 0, &error);
        if (!error.isEmpty()) {
            // Then carry on as if nothing had been found: start the tool.
            report(procedure, error);
        } else if (found) {
            if (!activateWindowByTitle(windows_, title, &error)) {
                report(procedure, error);
            }
            return;
        }
    }
    const QString name = QString::fromLatin1(tool.name);
    QString error;
    if (starter_.start(tool.command(settings_), tool.window, &error)) {
        log(QStringLiteral("Starting ") + name);
    } else {
        // The line first: it is in the log while the modal box waits for its OK.
        log(QCoreApplication::translate("ToolLauncher", "Could not start %1: %2")
                .arg(name, nonEmptyDescription(error)));
        report(procedure, error);
    }
}

void ToolLauncher::report(const QString& procedure, const QString& description) {
    reporter_.report(kApplicationTitle,
                     handlerErrorText(nonEmptyDescription(description), procedure));
}

void ToolLauncher::log(const QString& text) {
    if (writeLog_) {
        // The log shows bytes; the paths in it came from the settings file in this encoding.
        writeLog_(toWindows1252(text) + QByteArrayLiteral("\r\n"));
    }
}

} // namespace kanalino
