#pragma once

#include "app/ErrorReport.h"
#include "app/Settings.h"
#include "platform/ProgramStarter.h"
#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kanalino {

// Title of the one other program's main window that Command1 keeps above all others: a
// constant of ours, not a setting, since the settings file has no key for it.
inline const QString kCommand1WindowTitle = QStringLiteral("DBOX TV");

// Starts the DVD tools, or brings an open tool window to the front. Every handler reports its
// own failures in a box and goes on; none of them ends Kanalino.
class ToolLauncher {
public:
    using OwnWindow = std::function<WindowId()>;
    // Takes one whole log line, CR LF included.
    using LogWriter = std::function<void(const QByteArray& line)>;

    // The settings are read at every press, so later changes take effect.
    ToolLauncher(WindowSystem& windows, ProgramStarter& starter, ErrorReporter& reporter,
                 const Settings& settings, OwnWindow ownWindow);

    void BUT_clonedvd_Click();
    void BUT_DVDdecrypter_Click();
    void BUT_tmpgnc_Click();
    void BUT_Powerdvd_Click();
    void BUT_MpgBrowser_Click();
    // Makes the window titled kCommand1WindowTitle topmost; reports nothing.
    void Command1_Click();

    // A tool takes seconds to show its window, so every start, and every failed start, leaves
    // a line in the log: "Starting CloneDVD", "Could not start CloneDVD: <description>".
    // Bringing an open tool window to the front writes nothing.
    void setLogWriter(LogWriter writeLog) { writeLog_ = std::move(writeLog); }

    // The command a tool's handler starts with the given settings ("BUT_clonedvd_Click" ...);
    // empty for an unknown procedure name.
    static QString CommandFor(const QString& procedure, const Settings& settings);

private:
    // Index into the tool table.
    void Run(int tool);
    void Report(const QString& procedure, const QString& description);
    void Log(const QString& text);

    WindowSystem& windows_;
    ProgramStarter& starter_;
    ErrorReporter& reporter_;
    const Settings& settings_;
    OwnWindow ownWindow_;
    LogWriter writeLog_;
};

} // namespace kanalino
