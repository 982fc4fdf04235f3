#include "tools/ToolLauncher.h"

#include "text/Windows1252.h"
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
QString UnderProgramFiles(const Settings& s, const QString& path) {
    return s.programFilesFolder + u'\\' + path;
}

QString CloneDvdCommand(const Settings& s) {
    return UnderProgramFiles(s, s.cloneDvdPath);
}
QString DvdDecrypterCommand(const Settings& s) {
    return UnderProgramFiles(s, s.dvdDecrypterPath);
}
QString TmpgEncCommand(const Settings& s) {
    return UnderProgramFiles(
        s, QStringLiteral("Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"));
}
QString PowerDvdCommand(const Settings& s) {
    return UnderProgramFiles(s, s.powerDvdPath);
}
QString MpegBrowserCommand(const Settings&) {
    return QStringLiteral("D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe");
}

// A failure must say what went wrong even when the platform gave no words for it.
QString Worded(const QString& description) {
    return description.isEmpty() ? QStringLiteral("Operation failed") : description;
}

constexpr Tool kTools[] = {
    {ToolId::cloneDvd, "BUT_clonedvd_Click", "CloneDVD", "CloneDVD", CloneDvdCommand,
     StartWindow::Maximised},
    {ToolId::dvdDecrypter, "BUT_DVDdecrypter_Click", "DVD Decrypter", "DVD Decrypter",
     DvdDecrypterCommand, StartWindow::Normal},
    {ToolId::tmpgEnc, "BUT_tmpgnc_Click", "TMPGEnc DVD Author", "TMPGEnc DVD Author",
     TmpgEncCommand, StartWindow::Normal},
    {ToolId::powerDvd, "BUT_Powerdvd_Click", "PowerDVD", nullptr, PowerDvdCommand,
     StartWindow::Maximised},
    {ToolId::mpegBrowser, "BUT_MpgBrowser_Click", "MpegBrowser", nullptr, MpegBrowserCommand,
     StartWindow::Normal},
};

const Tool& RowOf(ToolId id) {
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

void ToolLauncher::raiseFavouriteWindow() {
    windows_.MakeTopmost(windows_.FindByExactTitle(kFavouriteWindowTitle));
}

QString ToolLauncher::CommandFor(ToolId id, const Settings& settings) {
    return RowOf(id).command(settings);
}

void ToolLauncher::launch(ToolId id) {
    const Tool& tool = RowOf(id);
    const QString procedure = QString::fromLatin1(tool.procedure);
    if (tool.searchText != nullptr) {
        const QString searchText = QString::fromLatin1(tool.searchText);
        QString error;
        const bool found =
            FindWindowByTitlePrefix(windows_, searchText, ownWindow_ ? ownWindow_() : 0, &error);
        if (!error.isEmpty()) {
            // Then carry on as if nothing had been found: start the tool.
            Report(procedure, error);
        } else if (found) {
            if (!ActivateWindowByTitle(windows_, searchText, &error)) {
                Report(procedure, error);
            }
            return;
        }
    }
    const QString name = QString::fromLatin1(tool.name);
    QString error;
    if (starter_.Start(tool.command(settings_), tool.window, &error)) {
        Log(QStringLiteral("Starting ") + name);
    } else {
        // The line first: it is in the log while the modal box waits for its OK.
        Log(QStringLiteral("Could not start %1: %2").arg(name, Worded(error)));
        Report(procedure, error);
    }
}

void ToolLauncher::Report(const QString& procedure, const QString& description) {
    reporter_.Report(kApplicationTitle, FormReportText(Worded(description), procedure));
}

void ToolLauncher::Log(const QString& text) {
    if (writeLog_) {
        // The log shows bytes; the paths in it came from the settings file in this encoding.
        writeLog_(ToWindows1252(text) + QByteArrayLiteral("\r\n"));
    }
}

} // namespace kanalino
