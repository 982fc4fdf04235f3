/*
 * Runs a copy of the probe program through WinProgramStarter and judges the start by the report
 * the probe writes about itself. The report path and the linger time reach the probe through this
 * process's environment, so a test has to set them before it calls start. For commands that must
 * fail, the tests look at the return value and the error text instead. The fixture builds a folder
 * with the probe for each test and clears it away afterwards.
 */
#include "platform/win/WinProgramStarter.h"

#include "WinTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kanalino {
namespace {

using wintest::within;

// Returns the whole file without surrounding white space; the probe writes a single line. A file
// that cannot be opened gives an empty string, just like an empty one, so pollers treat both as
// "not written yet".
QString lastLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll()).trimmed();
}

QString systemText(DWORD error) {
    return win::systemMessage(error);
}

// A folder with blanks in its name holding the probe under a name with a blank, as tools are
// installed under "Program Files"; removed with the object.
class ToolFolder : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        const DWORD length = GetTempPathW(MAX_PATH, temp);
        ASSERT_GT(length, 0u);
        // GetTempPathW ends its answer with a backslash, so the name is appended directly. The
        // process id keeps test programs running side by side apart, while tests within one
        // process share the name, which is why an existing folder is accepted below.
        folder_ = QString::fromWCharArray(temp, length) +
                  QStringLiteral("kanalino tools %1").arg(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(win::wide(folder_), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        probe_ = folder_ + QStringLiteral("\\Show State Probe.exe");
        const QString built = wintest::ownFolder() + QStringLiteral("\\show_state_probe.exe");
        // FALSE lets the copy replace a probe that is already there.
        ASSERT_TRUE(CopyFileW(win::wide(built), win::wide(probe_), FALSE))
            << systemText(GetLastError()).toStdString();
        report_ = folder_ + QStringLiteral("\\report.txt");
        SetEnvironmentVariableW(L"KANALINO_PROBE_REPORT", win::wide(report_));
    }

    void TearDown() override {
        SetEnvironmentVariableW(L"KANALINO_PROBE_REPORT", nullptr);
        SetEnvironmentVariableW(L"KANALINO_PROBE_LINGER_MS", nullptr);
        // The probes end on their own; their files go once they have.
        within([&] {
            // Windows refuses to delete a program file while it runs, so this is tried again until
            // the file is gone.
            DeleteFileW(win::wide(probe_));
            return GetFileAttributesW(win::wide(probe_)) == INVALID_FILE_ATTRIBUTES;
        });
        // The next test in this process uses the same path, and its waitForReport would take a
        // leftover report for its own. The folder can be removed only when it is empty, so it
        // comes last.
        DeleteFileW(win::wide(report_));
        RemoveDirectoryW(win::wide(folder_));
    }

    // The probe's report, once it has written one.
    QString waitForReport() {
        QString report;
        // The probe renames its finished report into place, so the first text found is complete.
        // After 30 seconds without one the result is empty.
        within([&] { return !(report = lastLine(report_)).isEmpty(); }, 30000);
        return report;
    }

    QString folder_;
    QString probe_;
    QString report_;
    WinProgramStarter starter_;
};

TEST_F(ToolFolder, StartsMaximisedWithNoArgumentsAndReturnsAtOnce) {
    // Longer than the 5000 ms allowed for the start below: a starter that waited for the probe to
    // end would need at least 8000 ms and fail the check.
    SetEnvironmentVariableW(L"KANALINO_PROBE_LINGER_MS", L"8000");
    QString error;
    const ULONGLONG before = GetTickCount64();
    ASSERT_TRUE(starter_.start(probe_, StartWindow::Maximised, &error)) << error.toStdString();
    const ULONGLONG took = GetTickCount64() - before;
    EXPECT_LT(took, 5000u) << "the start waited for the program";
    const QString report = waitForReport();
    // 3 is SW_SHOWMAXIMIZED, and an argc of 1 is the program name alone.
    EXPECT_EQ(report, QStringLiteral("show=3 zoomed=1 foreground=1 argc=1"));
    // Still running: the start did not wait for it to end.
    EXPECT_NE(FindWindowW(L"KanalinoShowStateProbe", nullptr), nullptr);
}

TEST_F(ToolFolder, StartsInNormalSize) {
    SetEnvironmentVariableW(L"KANALINO_PROBE_LINGER_MS", L"500");
    QString error;
    ASSERT_TRUE(starter_.start(probe_, StartWindow::Normal, &error)) << error.toStdString();
    // 1 is SW_SHOWNORMAL.
    EXPECT_EQ(waitForReport(), QStringLiteral("show=1 zoomed=0 foreground=1 argc=1"));
}

TEST_F(ToolFolder, DoubledBackslashIsPassedOnAsItIs) {
    SetEnvironmentVariableW(L"KANALINO_PROBE_LINGER_MS", L"500");
    // A ProgramFilesPath that ends in a backslash, joined with one more.
    const QString command = folder_ + QStringLiteral("\\\\Show State Probe.exe");
    QString error;
    ASSERT_TRUE(starter_.start(command, StartWindow::Normal, &error)) << error.toStdString();
    EXPECT_TRUE(waitForReport().startsWith(QStringLiteral("show=1 ")));
}

TEST_F(ToolFolder, MissingProgramIsReportedInTheSystemsWords) {
    const QString command = folder_ + QStringLiteral("\\CloneDVD2.exe");
    QString error;
    EXPECT_FALSE(starter_.start(command, StartWindow::Maximised, &error));
    const QString words = systemText(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(error, command + QStringLiteral(": ") + words);

    const QString inMissingFolder = folder_ + QStringLiteral("\\Elaborate Bytes\\CloneDVD2.exe");
    EXPECT_FALSE(starter_.start(inMissingFolder, StartWindow::Normal, &error));
    // With the folder itself missing, the system may name either the file or the path as not
    // found, so both wordings pass.
    EXPECT_TRUE(error == inMissingFolder + QStringLiteral(": ") + words ||
                error == inMissingFolder + QStringLiteral(": ") + systemText(ERROR_PATH_NOT_FOUND))
        << error.toStdString();
}

TEST_F(ToolFolder, ArgumentsAreNotSplitOff) {
    // The whole text names the file: a program followed by an argument is no such file.
    const QString command = probe_ + QStringLiteral(" /max");
    QString error;
    EXPECT_FALSE(starter_.start(command, StartWindow::Normal, &error));
    EXPECT_TRUE(error.startsWith(command + QStringLiteral(": "))) << error.toStdString();
    // Had the text been split at the blank, the probe would have run and left a report.
    EXPECT_TRUE(lastLine(report_).isEmpty());
}

TEST_F(ToolFolder, FoldersAndEmptyCommandsAreNotStarted) {
    QString error;
    EXPECT_FALSE(starter_.start(QString(), StartWindow::Normal, &error));
    // Any text contains the empty string, so for the empty command the check is that there is a
    // message at all.
    EXPECT_FALSE(error.isEmpty());
    // A lone backslash is the root of the current drive, and "C:" is the current folder of that
    // drive, so all four name folders.
    for (const QString& command :
         {QStringLiteral("\\"), folder_, folder_ + u'\\', QStringLiteral("C:")}) {
        SCOPED_TRACE(command.toStdString());
        // Cleared so that the message of the previous command cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(starter_.start(command, StartWindow::Maximised, &error));
        EXPECT_TRUE(error.contains(command)) << error.toStdString();
    }
}

} // namespace
} // namespace kanalino
