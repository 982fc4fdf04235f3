/*
 * Starts a command on Linux in two steps: planProgramLaunch decides what to run and refuses what
 * cannot work, then the launcher runs the plan. The path lookup, the Wine lookup and the launcher
 * are passed in as functions, so the decisions can be exercised without Wine or a new process. The
 * default constructor fills in the real ones.
 */
#include "platform/linux/LinuxProgramStarter.h"

#include "platform/StartFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kanalino {

namespace {

QString findOnPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

WinePathTarget locateInOwnWinePrefix(const QString& windowsPath) {
    // Wine is started in Kanalino's own current folder, so it resolves from there too.
    return locateInWinePrefix(windowsPath, defaultWinePrefix(), QDir::currentPath());
}

bool launchDetached(const ProgramLaunch& launch) {
    return QProcess::startDetached(launch.program, launch.arguments);
}

} // namespace

bool isWindowsPath(const QString& command) {
    // isLetter also accepts letters beyond ASCII, hence the limit: "c:tool.exe" has a drive
    // letter, "é:tool" has none.
    const bool driveLetter = command.size() >= 2 && command.at(0).isLetter() &&
                             command.at(0).unicode() < 0x80 && command.at(1) == u':';
    return driveLetter || command.contains(u'\\');
}

// The plan in *launch is written only once every check has passed; a refusal leaves it untouched.
bool planProgramLaunch(const QString& command, StartWindow state,
                       const ExecutableLookup& findExecutable,
                       const WindowsPathLocator& locateWindowsPath, ProgramLaunch* launch,
                       QString* errorDescription) {
    if (const auto refusal = refusalAtSight(command)) {
        return refuseStart(errorDescription, *refusal, command);
    }
    if (isWindowsPath(command)) {
        const QString wine = findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            return refuseStart(errorDescription, StartFailure::NoWine, command);
        }
        // LeftToWine passes both checks below, so for a path such as "\\server\share\a.exe" Wine
        // itself has the last word.
        const WinePathTarget target = locateWindowsPath(command);
        if (target.kind == WinePathTarget::Kind::Missing) {
            return refuseStart(errorDescription, StartFailure::FileNotFound, command);
        }
        if (target.kind == WinePathTarget::Kind::Found && QFileInfo(target.linuxPath).isDir()) {
            return refuseStart(errorDescription, StartFailure::Folder, command);
        }
        // Wine gets the Windows path as written, not the Linux path found above, which served only
        // for the checks. Maximised, "C:\a.exe" becomes the arguments start, /max, C:\a.exe.
        launch->program = wine;
        launch->arguments =
            state == StartWindow::Maximised
                ? QStringList{QStringLiteral("start"), QStringLiteral("/max"), command}
                : QStringList{QStringLiteral("start"), command};
        return true;
    }
    QString program = command;
    // A bare name such as "xterm" is replaced by its full path from PATH. With a slash, as in
    // "./tool", PATH is not searched and a relative path counts from the current folder.
    if (!command.contains(u'/')) {
        program = findExecutable(command);
        if (program.isEmpty()) {
            return refuseStart(errorDescription, StartFailure::FileNotFound, command);
        }
    }
    const QFileInfo file(program);
    if (!file.exists()) {
        return refuseStart(errorDescription, StartFailure::FileNotFound, command);
    }
    // Folders usually carry the execute permission as well, so isExecutable alone would let them
    // through.
    if (!file.isFile() || !file.isExecutable()) {
        return refuseStart(errorDescription, StartFailure::NotExecutable, command);
    }
    launch->program = program;
    launch->arguments.clear();
    return true;
}

LinuxProgramStarter::LinuxProgramStarter()
    : LinuxProgramStarter(findOnPath, locateInOwnWinePrefix, launchDetached) {}

LinuxProgramStarter::LinuxProgramStarter(ExecutableLookup findExecutable,
                                         WindowsPathLocator locateWindowsPath, Launcher launcher)
    : findExecutable_(std::move(findExecutable)), locateWindowsPath_(std::move(locateWindowsPath)),
      launcher_(std::move(launcher)) {}

bool LinuxProgramStarter::start(const QString& command, StartWindow state,
                                QString* errorDescription) {
    ProgramLaunch launch;
    if (!planProgramLaunch(command, state, findExecutable_, locateWindowsPath_, &launch,
                           errorDescription)) {
        return false;
    }
    // The plan can be sound and the launch still fail, for instance when the file vanishes in
    // between.
    if (!launcher_(launch)) {
        return refuseStart(errorDescription, StartFailure::NotStarted, command);
    }
    return true;
}

} // namespace kanalino
