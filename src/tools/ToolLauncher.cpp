#include "tools/ToolLauncher.h"

#include "text/Windows1252.h"
#include "tools/HandlerReportText.h"
#include "tools/WindowFinder.h"

namespace kanalino {

namespace {

struct Tool {
    ToolId id;
    // The handler that error reports name.
    const char* procedure;
    // How the log names the tool.
    const char* name;
    // Null: no search, a new instance on every press.
    const char* searchText;
    QString (*command)(const Settings&);
    StartWindow window;
};

// The separator is always inserted, whatever ProgramFilesPath ends with.
QString underProgramFiles(const Settings& s, const QString& path) {
    return s.programFilesFolder + u'\\' + path;
}

QString cloneDvdCommand(const Settings& s) {
    return underProgramFiles(s, s.cloneDvdPath);
}
QString dvdDecrypterCommand(const Settings& s) {
    return underProgramFiles(s, s.dvdDecrypterPath);
}
QString tmpgEncCommand(const Settings& s) {
    return underProgramFiles(
        s, QStringLiteral("Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"));
}
QString powerDvdCommand(const Settings& s) {
    return underProgramFiles(s, s.powerDvdPath);
}
QString mpegBrowserCommand(const Settings&) {
    return QStringLiteral("D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe");
}

// A failure must say what went wrong even when the platform gave no words for it.
QString nonEmptyDescription(const QString& description) {
    return description.isEmpty() ? QStringLiteral("Operation failed") : description;
}

constexpr Tool kTools[] = {
    {ToolId::CloneDvd, "BUT_clonedvd_Click", "CloneDVD", "CloneDVD", cloneDvdCommand,
     StartWindow::Maximised},
    {ToolId::DvdDecrypter, "BUT_DVDdecrypter_Click", "DVD Decrypter", "DVD Decrypter",
     dvdDecrypterCommand, StartWindow::Normal},
    {ToolId::TmpgEnc, "BUT_tmpgnc_Click", "TMPGEnc DVD Author", "TMPGEnc DVD Author",
     tmpgEncCommand, StartWindow::Normal},
    {ToolId::PowerDvd, "BUT_Powerdvd_Click", "PowerDVD", nullptr, powerDvdCommand,
     StartWindow::Maximised},
    {ToolId::MpegBrowser, "BUT_MpgBrowser_Click", "MpegBrowser", nullptr, mpegBrowserCommand,
     StartWindow::Normal},
};

const Tool& rowOf(ToolId id) {
    for (const Tool& tool : kTools) {
        if (tool.id == id)
            return tool;
    }
    return kTools[0]; // every ToolId has its row
}

} // namespace

ToolLauncher::ToolLauncher(WindowSystem& windows, ProgramStarter& starter, ErrorReporter& reporter,
                           const Settings& settings, OwnWindow ownWindow)
    : windows_(windows), starter_(starter), reporter_(reporter), settings_(settings),
      ownWindow_(std::move(ownWindow)) {}

QString ToolLauncher::commandFor(ToolId id, const Settings& settings) {
    return rowOf(id).command(settings);
}

void ToolLauncher::launch(ToolId id) {
    const Tool& tool = rowOf(id);
    const QString procedure = QString::fromLatin1(tool.procedure);
    if (tool.searchText != nullptr) {
        const QString searchText = QString::fromLatin1(tool.searchText);
        QString error;
        const bool found =
            findWindowByTitlePrefix(windows_, searchText, ownWindow_ ? ownWindow_() : 0, &error);
        if (!error.isEmpty()) {
            // Then carry on as if nothing had been found: start the tool.
            report(procedure, error);
        } else if (found) {
            if (!activateWindowByTitle(windows_, searchText, &error)) {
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
        log(QStringLiteral("Could not start %1: %2").arg(name, nonEmptyDescription(error)));
        report(procedure, error);
    }
}

void ToolLauncher::report(const QString& procedure, const QString& description) {
    reporter_.report(kApplicationTitle,
                     formReportText(nonEmptyDescription(description), procedure));
}

void ToolLauncher::log(const QString& text) {
    if (writeLog_) {
        // The log shows bytes; the paths in it came from the settings file in this encoding.
        writeLog_(toWindows1252(text) + QByteArrayLiteral("\r\n"));
    }
}

} // namespace kanalino
