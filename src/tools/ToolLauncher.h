#pragma once

#include "platform/ErrorReporter.h"
#include "platform/ProgramStarter.h"
#include "platform/WindowSystem.h"
#include "settings/Settings.h"
#include "text/ApplicationTitle.h"
#include "tools/ToolTable.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kanalino {

// Starts the DVD tools of the tool table, or brings an open tool window to the front. Every
// press reports its own failures in a box and goes on; none of them ends Kanalino.
class ToolLauncher {
public:
    using OwnWindow = std::function<WindowId()>;
    // Takes one whole log line, CR LF included.
    using LogWriter = std::function<void(const QByteArray& line)>;

    // The settings are read at every press, so later changes take effect.
    ToolLauncher(WindowSystem& windows, ProgramStarter& starter, ErrorReporter& reporter,
                 const Settings& settings, OwnWindow ownWindow);

    // Brings the tool's open window to the front, or starts the tool.
    void launch(ToolId tool);

    // A tool takes seconds to show its window, so every start, and every failed start, leaves
    // a line in the log: "Starting CloneDVD", "Could not start CloneDVD: <description>".
    // Bringing an open tool window to the front writes nothing.
    void setLogWriter(LogWriter writeLog) { writeLog_ = std::move(writeLog); }

private:
    void report(const QString& procedure, const QString& description);
    void log(const QString& text);

    WindowSystem& windows_;
    ProgramStarter& starter_;
    ErrorReporter& reporter_;
    const Settings& settings_;
    OwnWindow ownWindow_;
    LogWriter writeLog_;
};

} // namespace kanalino
