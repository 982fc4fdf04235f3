#pragma once

#include "platform/ProgramStarter.h"
#include "platform/linux/WinePrefix.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kanalino {

// How a command is handed to the operating system.
struct ProgramLaunch {
    QString program;
    QStringList arguments;
};

// Looks a program name up on PATH; empty when it is not there.
using ExecutableLookup = std::function<QString(const QString& name)>;

// What a Windows path names on this machine (see locateInWinePrefix).
using WindowsPathLocator = std::function<WinePathTarget(const QString& windowsPath)>;

// True for a command written as a Windows path: a drive letter ("C:") at the start or a
// backslash anywhere.
bool isWindowsPath(const QString& command);

// Decides how a command is started: a Windows path through `wine start [/max]`, anything
// else as the program itself with no arguments and no shell. False, with a description of
// what is missing, when it cannot be started at all. A Windows path is looked up first, since
// `wine start` reports a missing file only on its own output, long after the start.
bool planProgramLaunch(const QString& command, StartWindow state,
                       const ExecutableLookup& findExecutable,
                       const WindowsPathLocator& locateWindowsPath, ProgramLaunch* launch,
                       QString* errorDescription);

// Starts programs detached on Linux. A native program's window state is up to that program;
// there is no general way to ask an X11 program to start maximised.
class LinuxProgramStarter final : public ProgramStarter {
public:
    using Launcher = std::function<bool(const ProgramLaunch& launch)>;

    // Windows paths are looked up in the Wine prefix of the environment, from the current folder.
    LinuxProgramStarter();
    LinuxProgramStarter(ExecutableLookup findExecutable, WindowsPathLocator locateWindowsPath,
                        Launcher launcher);

    bool start(const QString& command, StartWindow state, QString* errorDescription) override;

private:
    ExecutableLookup findExecutable_;
    WindowsPathLocator locateWindowsPath_;
    Launcher launcher_;
};

} // namespace kanalino
