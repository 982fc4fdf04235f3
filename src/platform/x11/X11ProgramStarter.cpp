/*
 * Starts a program given by name, by Linux path or by Windows path, the last through Wine.
 * planProgramLaunch makes the checks and settles the program and its arguments without starting
 * anything; X11ProgramStarter::start then passes that plan to its launcher. The lookups on PATH
 * and in the Wine prefix and the launcher itself are functions handed to the constructor, so each
 * can be replaced.
 */
#include "platform/x11/X11ProgramStarter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kanalino {

namespace {

void describe(QString* errorDescription, const QString& text) {
    if (errorDescription != nullptr) {
        *errorDescription = text;
    }
}

QString findOnPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

WinePathTarget locateInOwnWinePrefix(const QString& windowsPath) {
    // Wine is started in Kanalino's own current folder, so it resolves from there too.
    return locateInWinePrefix(windowsPath, defaultWinePrefix(), QDir::currentPath());
}

// True means that the process was started, which for a Windows path is wine and not yet the
// program it is to run.
bool launchDetached(const ProgramLaunch& launch) {
    return QProcess::startDetached(launch.program, launch.arguments);
}

} // namespace

// Only an ASCII letter counts as a drive, but one backslash anywhere is enough: "C:game.exe" and
// "games\a.exe" are Windows paths, "é:x" and "/opt/a" are not.
bool isWindowsPath(const QString& command) {
    const bool driveLetter = command.size() >= 2 && command.at(0).isLetter() &&
                             command.at(0).unicode() < 0x80 && command.at(1) == u':';
    return driveLetter || command.contains(u'\\');
}

// launch is written only when the result is true; on false errorDescription, if given, says why.
bool planProgramLaunch(const QString& command, StartWindow state,
                       const ExecutableLookup& findExecutable,
                       const WindowsPathLocator& locateWindowsPath, ProgramLaunch* launch,
                       QString* errorDescription) {
    if (command.isEmpty()) {
        describe(errorDescription, QStringLiteral("No program given"));
        return false;
    }
    if (isWindowsPath(command)) {
        // A path ending in a separator names a folder ("\" alone when no paths are set).
        if (command.endsWith(u'\\') || command.endsWith(u':')) {
            describe(errorDescription,
                     QStringLiteral("No program file in the path %1").arg(command));
            return false;
        }
        const QString wine = findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            describe(errorDescription,
                     QStringLiteral("Wine is not installed; cannot start %1").arg(command));
            return false;
        }
        const WinePathTarget target = locateWindowsPath(command);
        if (target.kind == WinePathTarget::Kind::Missing) {
            describe(errorDescription, QStringLiteral("File not found: %1").arg(command));
            return false;
        }
        // A folder that exists passes the Missing check, so it is refused here; a kind other than
        // Missing and Found goes on to Wine.
        if (target.kind == WinePathTarget::Kind::Found && QFileInfo(target.linuxPath).isDir()) {
            describe(errorDescription,
                     QStringLiteral("No program file in the path %1").arg(command));
            return false;
        }
        // The command stays in its Windows form and is one argument of its own, so spaces in it
        // need no quotes.
        launch->program = wine;
        launch->arguments =
            state == StartWindow::Maximised
                ? QStringList{QStringLiteral("start"), QStringLiteral("/max"), command}
                : QStringList{QStringLiteral("start"), command};
        return true;
    }
    // The command is never split: "player -f" is looked up as one name with a space in it. The
    // window state has no effect on a Linux program.
    QString program = command;
    if (!command.contains(u'/')) {
        program = findExecutable(command);
        if (program.isEmpty()) {
            describe(errorDescription, QStringLiteral("File not found: %1").arg(command));
            return false;
        }
    }
    const QFileInfo file(program);
    if (!file.exists()) {
        describe(errorDescription, QStringLiteral("File not found: %1").arg(command));
        return false;
    }
    // Folders often carry the execute bit too, so isFile has to hold as well.
    if (!file.isFile() || !file.isExecutable()) {
        describe(errorDescription, QStringLiteral("Not an executable program: %1").arg(command));
        return false;
    }
    launch->program = program;
    launch->arguments.clear();
    return true;
}

X11ProgramStarter::X11ProgramStarter()
    : X11ProgramStarter(findOnPath, locateInOwnWinePrefix, launchDetached) {}

X11ProgramStarter::X11ProgramStarter(ExecutableLookup findExecutable,
                                     WindowsPathLocator locateWindowsPath, Launcher launcher)
    : findExecutable_(std::move(findExecutable)), locateWindowsPath_(std::move(locateWindowsPath)),
      launcher_(std::move(launcher)) {}

bool X11ProgramStarter::start(const QString& command, StartWindow state,
                              QString* errorDescription) {
    ProgramLaunch launch;
    if (!planProgramLaunch(command, state, findExecutable_, locateWindowsPath_, &launch,
                           errorDescription)) {
        return false;
    }
    if (!launcher_(launch)) {
        describe(errorDescription,
                 QStringLiteral("The program could not be started: %1").arg(command));
        return false;
    }
    return true;
}

} // namespace kanalino
