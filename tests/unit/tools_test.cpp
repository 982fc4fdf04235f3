/*
 * Drives a ToolLauncher through fakes and checks, line by line, what a press does: whether a
 * window is activated or a program started, and which log and error lines come out. Each rig gives
 * its launcher one shared Journal, both as error reporter and through the log writer, and start
 * attempts are written there too, so the expected lists also fix the order between them. Tests set
 * up the fakes first, then launch, then compare. One table checks the command strings alone,
 * without a launcher. Outside Windows, a second rig puts the real Linux starter over a Wine prefix
 * on disk.
 */
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeWindowSystem.h"
#ifndef _WIN32
#include "platform/linux/LinuxProgramStarter.h"
#endif
#include "support/FakeWinePrefix.h"
#include "support/QtPrinters.h"
#include "tools/ToolLauncher.h"

#include <gtest/gtest.h>

#include <vector>

namespace kanalino {
namespace {

// The id the launchers here are given for Kanalino's own window. A desk entry with this id must
// not count as a running tool, whatever its title says.
constexpr WindowId kOwn = 1;

// One line per event, reports, starts and log lines interleaved in the order they happened.
struct Journal final : ErrorReporter {
    // A single list for all sources: with one list each, a log line that moved behind its error
    // report would go unnoticed.
    std::vector<QString> lines;
    void report(const QString& caption, const QString& text) override {
        // The bar divides caption and text, so one expected line such as "report Kanalino|gone..."
        // checks both.
        lines.push_back(QStringLiteral("report ") + caption + u'|' + text);
    }
    // The returned writer holds the address of this journal, so the journal must stay where it is
    // for as long as the writer may be called.
    ToolLauncher::LogWriter logWriter() {
        return [this](const QByteArray& line) {
            // Latin-1 turns each byte into one character, so the closing \r\n of a log line stays
            // in the text that is compared.
            lines.push_back(QStringLiteral("log ") + QString::fromLatin1(line));
        };
    }
};

// Puts each start attempt into the journal and leaves the outcome to the fake inside. Tests set
// the failure text and read the recorded starts through `inner`.
struct JournalStarter final : ProgramStarter {
    explicit JournalStarter(Journal& journal) : journal(journal) {}
    Journal& journal;
    FakeProgramStarter inner;
    bool start(const QString& command, StartWindow state, QString* error) override {
        // Written before the call is passed on, so a start that fails is listed as well. In
        // CloneStartFails the order is therefore the start line, the "Could not start" log line,
        // then the report.
        journal.lines.push_back(
            QStringLiteral("start ") + command +
            (state == StartWindow::Maximised ? QStringLiteral(" max") : QStringLiteral(" normal")));
        return inner.start(command, state, error);
    }
};

// Three tools have a path of their own here, relative to programFilesFolder and joined to it with
// a backslash. TMPGEnc has a fixed path below the same folder, and MpegBrowser a fixed path on
// drive D that uses none of these settings.
Settings typicalSettings() {
    Settings s;
    s.programFilesFolder = QStringLiteral("C:\\Programme");
    s.cloneDvdPath = QStringLiteral("Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe");
    s.dvdDecrypterPath = QStringLiteral("DVD Decrypter\\DVDDecrypter.exe");
    s.powerDvdPath = QStringLiteral("CyberLink\\PowerDVD\\PowerDVD.exe");
    return s;
}

// A launcher with everything it works on, built anew by each test so that no windows, starts or
// journal lines carry over. The log writer can be set in the constructor body because the members,
// journal and launcher included, exist by then.
struct Rig {
    Rig() { launcher.setLogWriter(journal.logWriter()); }
    Settings settings = typicalSettings();
    FakeWindowSystem windows;
    Journal journal;
    JournalStarter starter{journal};
    // Has to stay the last member: members are built in the order they are declared, and the
    // launcher is handed the windows, starter, journal and settings above it. For the same reason
    // the journal stands before the starter.
    ToolLauncher launcher{windows, starter, journal, settings, [] { return kOwn; }};
};

// A window to place on the fake desktop before the press.
struct Desk {
    WindowId id;
    const char* title;
};

// One press: the state of the desktop and the starter beforehand, and all that may be seen
// afterwards.
struct PressCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and consist of
    // letters, digits and underscores.
    const char* name;
    ToolId tool;
    std::vector<Desk> desk;
    const char* listingError; // "" when the windows can be listed
    const char* startFailure; // "" when starts succeed
    bool activationFails;
    // The complete list in order, not a selection: an empty list means the press started nothing,
    // logged nothing and reported nothing.
    std::vector<const char*> journal;
    // Ids of the windows whose activation was tried, refused ones included:
    // CloneActivationFailsEnds expects {5} although the attempt fails.
    std::vector<WindowId> activations;
};

class Press : public ::testing::TestWithParam<PressCase> {};

// Runs one row of the table. The journal and the activations are both compared in full, so a tool
// that activated its window and also started a program would fail here.
TEST_P(Press, StartsOrActivatesAndReportsFailures) {
    const PressCase& c = GetParam();
    Rig rig;
    // Windows are added in the order of the row, the topmost first.
    for (const Desk& w : c.desk) {
        rig.windows.add(w.id, QString::fromUtf8(w.title));
    }
    // The fakes must have their failures before launch is called, since search, activation and
    // start all happen within that one call.
    rig.windows.listingError = QString::fromUtf8(c.listingError);
    rig.windows.activationFails = c.activationFails;
    rig.starter.inner.failure = QString::fromUtf8(c.startFailure);

    rig.launcher.launch(c.tool);

    std::vector<QString> expected;
    for (const char* line : c.journal) {
        expected.push_back(QString::fromUtf8(line));
    }
    // Compares order as well as content. After a failed search, for instance, the report has to
    // come before the start line, because the launcher goes on to start the tool.
    EXPECT_EQ(rig.journal.lines, expected);
    EXPECT_EQ(rig.windows.activations, c.activations);
}

// Follows from typicalSettings: "C:\Programme", a backslash, then cloneDvdPath. The " max" is
// added by JournalStarter for a maximised start, which CloneDVD and PowerDVD ask for; the other
// three tools start normally.
const char* const kCloneStart =
    "start C:\\Programme\\Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe max";
// Comes after the start line in the journal, as the launcher logs success only once the starter
// has returned true.
const char* const kCloneStarted = "log Starting CloneDVD\r\n";

// The clone rows go through each branch of a tool that looks for its window first. A title that
// begins with "CloneDVD" is activated and nothing starts; "clonedvd", "Clone" or the own window
// lead to a start. A failed listing is reported and the start still follows, but a failed
// activation is reported and ends the press. PowerDvdAlwaysStarts sets a listing error that must
// not show up, which proves that no search is made. Reports end with the handler name of the
// tool's button, so each tool has its own failure row.
INSTANTIATE_TEST_SUITE_P(
    Table, Press,
    ::testing::Values(
        PressCase{
            "CloneNoWindow", ToolId::CloneDvd, {}, "", "", false, {kCloneStart, kCloneStarted}, {}},
        PressCase{"CloneExactWindow", ToolId::CloneDvd, {{5, "CloneDVD"}}, "", "", false, {}, {5}},
        PressCase{"ClonePrefixWindow",
                  ToolId::CloneDvd,
                  {{5, "CloneDVD2 - Kopieren"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"CloneOtherCase",
                  ToolId::CloneDvd,
                  {{5, "clonedvd"}},
                  "",
                  "",
                  false,
                  {kCloneStart, kCloneStarted},
                  {}},
        PressCase{"CloneShorterTitle",
                  ToolId::CloneDvd,
                  {{5, "Clone"}},
                  "",
                  "",
                  false,
                  {kCloneStart, kCloneStarted},
                  {}},
        PressCase{"CloneOwnWindowTitled",
                  ToolId::CloneDvd,
                  {{kOwn, "CloneDVD"}},
                  "",
                  "",
                  false,
                  {kCloneStart, kCloneStarted},
                  {}},
        PressCase{"CloneStartFails",
                  ToolId::CloneDvd,
                  {},
                  "",
                  "File not found",
                  false,
                  {kCloneStart, "log Could not start CloneDVD: File not found\r\n",
                   "report Kanalino|File not found\r\nin "
                   "kanalino.frmMain.BUT_clonedvd_Click at line 0"},
                  {}},
        PressCase{"CloneSearchFailsThenStarts",
                  ToolId::CloneDvd,
                  {{5, "CloneDVD"}},
                  "no display",
                  "",
                  false,
                  {"report Kanalino|no display\r\nin kanalino.frmMain.BUT_clonedvd_Click at line 0",
                   kCloneStart, kCloneStarted},
                  {}},
        PressCase{"CloneSearchAndStartFail",
                  ToolId::CloneDvd,
                  {},
                  "no display",
                  "File not found",
                  false,
                  {"report Kanalino|no display\r\nin kanalino.frmMain.BUT_clonedvd_Click at line 0",
                   kCloneStart, "log Could not start CloneDVD: File not found\r\n",
                   "report Kanalino|File not found\r\nin kanalino.frmMain.BUT_clonedvd_Click at "
                   "line 0"},
                  {}},
        PressCase{"CloneActivationFailsEnds",
                  ToolId::CloneDvd,
                  {{5, "CloneDVD"}},
                  "",
                  "",
                  true,
                  {"report Kanalino|No window titled \"CloneDVD\" can be activated\r\nin "
                   "kanalino.frmMain.BUT_clonedvd_Click at line 0"},
                  {5}},
        PressCase{"DecrypterWindow",
                  ToolId::DvdDecrypter,
                  {{4, "CloneDVD"}, {5, "DVD Decrypter 3.5.4.0"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"DecrypterNoWindow",
                  ToolId::DvdDecrypter,
                  {{4, "DVD Decrypte"}},
                  "",
                  "",
                  false,
                  {"start C:\\Programme\\DVD Decrypter\\DVDDecrypter.exe normal",
                   "log Starting DVD Decrypter\r\n"},
                  {}},
        PressCase{"DecrypterStartFails",
                  ToolId::DvdDecrypter,
                  {},
                  "",
                  "gone",
                  false,
                  {"start C:\\Programme\\DVD Decrypter\\DVDDecrypter.exe normal",
                   "log Could not start DVD Decrypter: gone\r\n",
                   "report Kanalino|gone\r\nin kanalino.frmMain.BUT_DVDdecrypter_Click at line 0"},
                  {}},
        PressCase{"TmpgEncNoWindow",
                  ToolId::TmpgEnc,
                  {},
                  "",
                  "",
                  false,
                  {"start C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe "
                   "normal",
                   "log Starting TMPGEnc DVD Author\r\n"},
                  {}},
        PressCase{"TmpgEncWindow",
                  ToolId::TmpgEnc,
                  {{5, "TMPGEnc DVD Author 1.6"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"TmpgEncStartFails",
                  ToolId::TmpgEnc,
                  {},
                  "",
                  "missing",
                  false,
                  {"start C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe "
                   "normal",
                   "log Could not start TMPGEnc DVD Author: missing\r\n",
                   "report Kanalino|missing\r\nin kanalino.frmMain.BUT_tmpgnc_Click at line 0"},
                  {}},
        PressCase{"PowerDvdAlwaysStarts",
                  ToolId::PowerDvd,
                  {{5, "PowerDVD"}, {6, "CloneDVD"}},
                  "no display",
                  "",
                  false,
                  {"start C:\\Programme\\CyberLink\\PowerDVD\\PowerDVD.exe max",
                   "log Starting PowerDVD\r\n"},
                  {}},
        PressCase{"PowerDvdStartFails",
                  ToolId::PowerDvd,
                  {},
                  "",
                  "missing",
                  false,
                  {"start C:\\Programme\\CyberLink\\PowerDVD\\PowerDVD.exe max",
                   "log Could not start PowerDVD: missing\r\n",
                   "report Kanalino|missing\r\nin kanalino.frmMain.BUT_Powerdvd_Click at line 0"},
                  {}},
        PressCase{"MpegBrowserAlwaysStarts",
                  ToolId::MpegBrowser,
                  {{5, "MpegBrowser"}},
                  "",
                  "",
                  false,
                  {"start D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe normal",
                   "log Starting MpegBrowser\r\n"},
                  {}},
        PressCase{"MpegBrowserStartFails",
                  ToolId::MpegBrowser,
                  {},
                  "",
                  "missing",
                  false,
                  {"start D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe normal",
                   "log Could not start MpegBrowser: missing\r\n",
                   "report Kanalino|missing\r\nin kanalino.frmMain.BUT_MpgBrowser_Click at line 0"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// These two tools are started without looking for a running instance, so two presses of each give
// 2 + 2 = 4 starts.
TEST(ToolPress, PlainStartsRunAnotherInstanceOnEveryPress) {
    Rig rig;
    rig.launcher.launch(ToolId::PowerDvd);
    rig.launcher.launch(ToolId::PowerDvd);
    rig.launcher.launch(ToolId::MpegBrowser);
    rig.launcher.launch(ToolId::MpegBrowser);
    EXPECT_EQ(rig.starter.inner.starts.size(), 4u);
}

// Both titles get their window activated, but only the exact one is also raised to topmost.
// "CloneDVD 2" merely begins with the wanted title and stays an ordinary window.
TEST(ToolPress, ExactWindowBecomesTopmostPrefixWindowDoesNot) {
    Rig rig;
    rig.windows.add(5, QStringLiteral("CloneDVD"));
    rig.launcher.launch(ToolId::CloneDvd);
    EXPECT_TRUE(rig.windows.find(5)->topmost);

    // A fresh rig, so the activation of the first window is not in the list compared at the end.
    Rig other;
    other.windows.add(5, QStringLiteral("CloneDVD 2"));
    other.launcher.launch(ToolId::CloneDvd);
    EXPECT_FALSE(other.windows.find(5)->topmost);
    EXPECT_EQ(other.windows.activations, std::vector<WindowId>{5});
}

// The folder is changed after the rig has built its launcher, and the press must use the new one.
// A launcher that kept its own copy of the settings, or worked out its commands when built, would
// still start from C:\Programme.
TEST(ToolPress, SettingsAreReadAtPressTime) {
    Rig rig;
    rig.settings.programFilesFolder = QStringLiteral("E:\\Tools");
    rig.launcher.launch(ToolId::PowerDvd);
    // Has to stop the test when it fails, as the next check reads the first element.
    ASSERT_EQ(rig.starter.inner.starts.size(), 1u);
    EXPECT_EQ(rig.starter.inner.starts[0].command,
              QStringLiteral("E:\\Tools\\CyberLink\\PowerDVD\\PowerDVD.exe"));
}

// Four settings, then the commands expected from them. MpegBrowser has no field because its
// command is the same for any settings and is checked in the test body.
struct CommandCase {
    const char* programFiles;
    const char* clone;
    const char* decrypter;
    const char* power;
    const char* expectedClone;
    const char* expectedDecrypter;
    const char* expectedPower;
    const char* expectedTmpgEnc;
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

// Calls the command function of each tool directly. The rule is folder + one backslash + path,
// with no trimming, no quoting and no check for a backslash already there.
TEST_P(Commands, JoinSettingsWithOneBackslashUntouched) {
    const CommandCase& c = GetParam();
    Settings s;
    s.programFilesFolder = QString::fromUtf8(c.programFiles);
    s.cloneDvdPath = QString::fromUtf8(c.clone);
    s.dvdDecrypterPath = QString::fromUtf8(c.decrypter);
    s.powerDvdPath = QString::fromUtf8(c.power);
    EXPECT_EQ(toolOf(ToolId::CloneDvd).command(s), QString::fromUtf8(c.expectedClone));
    EXPECT_EQ(toolOf(ToolId::DvdDecrypter).command(s), QString::fromUtf8(c.expectedDecrypter));
    EXPECT_EQ(toolOf(ToolId::PowerDvd).command(s), QString::fromUtf8(c.expectedPower));
    EXPECT_EQ(toolOf(ToolId::TmpgEnc).command(s), QString::fromUtf8(c.expectedTmpgEnc));
    // The same literal for each row: this command must not change with the folder, even when that
    // is empty.
    EXPECT_EQ(toolOf(ToolId::MpegBrowser).command(s),
              QStringLiteral("D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe"));
}

// With an empty folder the backslash is still put in, so "c.exe" becomes "\c.exe" and an empty
// decrypter path leaves just "\". In the last row the folder ends in a blank and the clone path
// begins with one, so the backslash ends up with a blank on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    ::testing::Values(
        CommandCase{"C:\\Programme", "CloneDVD\\CloneDVD.exe", "DVDD\\D.exe", "PDVD\\P.exe",
                    "C:\\Programme\\CloneDVD\\CloneDVD.exe", "C:\\Programme\\DVDD\\D.exe",
                    "C:\\Programme\\PDVD\\P.exe",
                    "C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"},
        // A trailing backslash gives two in a row.
        CommandCase{"C:\\Programme\\", "c.exe", "d.exe", "p.exe", "C:\\Programme\\\\c.exe",
                    "C:\\Programme\\\\d.exe", "C:\\Programme\\\\p.exe",
                    "C:\\Programme\\\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"},
        CommandCase{"", "c.exe", "", "p.exe", "\\c.exe", "\\", "\\p.exe",
                    "\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"},
        // Blanks and quotes are kept as stored.
        CommandCase{" C:\\P ", " \"c.exe\" ", "d.exe ", "", " C:\\P \\ \"c.exe\" ",
                    " C:\\P \\d.exe ", " C:\\P \\",
                    " C:\\P \\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"}));

#ifndef _WIN32
// The real starter against a Wine prefix of plain folders (drive C only), with the launch
// itself recorded instead of run. Linux only: Windows starts the tools itself, which the
// Windows platform tests check against the real system.
struct WineRig {
    // Set in the body for the same reason as in Rig, once journal and launcher have been built.
    WineRig() { launcher.setLogWriter(journal.logWriter()); }
    // Comes before the starter, whose second callback asks it for the prefix and its root on each
    // path lookup.
    test::FakeWinePrefix wine;
    Settings settings = typicalSettings();
    // Left without windows by the tests, so a tool that searches first finds none and goes on to
    // the starter.
    FakeWindowSystem windows;
    Journal journal;
    // The starter gets its three contacts with the system as callbacks: finding a program by name,
    // finding the file behind a Windows path, and launching. The last two capture this rig, so it
    // must not be copied or moved.
    LinuxProgramStarter starter{
        [](const QString& name) {
            // Only "wine" is found, at a fixed path, so the result does not depend on whether Wine
            // is installed on the machine. Any other name gives an empty string.
            return name == QLatin1String("wine") ? QStringLiteral("/usr/bin/wine") : QString();
        },
        [this](const QString& path) {
            // The real lookup, run on the folders of the fake prefix. It decides between a launch
            // and "File not found".
            return locateInWinePrefix(path, wine.prefix(), wine.root());
        },
        [this](const ProgramLaunch& launch) {
            // Arguments are joined with blanks, so the line shows their order but not where one
            // ends: a path containing blanks looks the same whether it was passed whole or in
            // pieces.
            journal.lines.push_back(QStringLiteral("launch ") + launch.program + u' ' +
                                    launch.arguments.join(u' '));
            // Launching itself never fails here, so the failures in the table come from the file
            // lookup before it.
            return true;
        }};
    // Last again, as it is handed the members above.
    ToolLauncher launcher{windows, starter, journal, settings, [] { return kOwn; }};
};

// One press against a prefix that holds only the listed files.
struct WineCase {
    const char* name;
    ToolId tool;
    const char* programFiles;
    // Paths below the folder of drive C, with forward slashes and in the letter case they are to
    // have on disk.
    std::vector<const char*> filesOnDriveC;
    std::vector<const char*> journal;
};

class WinePress : public ::testing::TestWithParam<WineCase> {};

// Covers found files too: those give one launch line and one log line. For a missing file the
// journal must hold one log line and one report, with no launch line.
TEST_P(WinePress, MissingFileIsOneBoxAndOneLogLineAndNoStart) {
    const WineCase& c = GetParam();
    WineRig rig;
    // Without a usable prefix each lookup would fail, and the rows that expect a missing file
    // would pass for the wrong reason.
    ASSERT_TRUE(rig.wine.isValid());
    rig.settings.programFilesFolder = QString::fromUtf8(c.programFiles);
    for (const char* file : c.filesOnDriveC) {
        // A file that could not be created has to stop the test for the same reason.
        ASSERT_TRUE(
            test::FakeWinePrefix::makeFile(rig.wine.driveC() + u'/' + QString::fromUtf8(file)));
    }

    rig.launcher.launch(c.tool);

    std::vector<QString> expected;
    for (const char* line : c.journal) {
        expected.push_back(QString::fromUtf8(line));
    }
    // As the whole list is compared, a second box or a launch after a failed lookup would show up
    // as an extra line.
    EXPECT_EQ(rig.journal.lines, expected);
}

// The found rows differ from the disk in letter case only, and the launch line keeps the spelling
// of the settings, not that of the disk. The missing rows are near misses: CloneDVD.exe where
// CloneDVD2.exe is wanted, or the right path on C when the command names F or D, which must not
// fall back to C. A maximised tool gets "/max" after "start"; DVD Decrypter, started normally,
// gets no such argument.
INSTANTIATE_TEST_SUITE_P(
    Table, WinePress,
    ::testing::Values(
        WineCase{"CloneInOtherLetterCase",
                 ToolId::CloneDvd,
                 "C:\\Programme",
                 {"programme/ELABORATE BYTES/clonedvd2/CloneDVD2.EXE"},
                 {"launch /usr/bin/wine start /max "
                  "C:\\Programme\\Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe",
                  "log Starting CloneDVD\r\n"}},
        WineCase{"CloneMissingFile",
                 ToolId::CloneDvd,
                 "C:\\Programme",
                 {"Programme/Elaborate Bytes/CloneDVD2/CloneDVD.exe"},
                 {"log Could not start CloneDVD: File not found: "
                  "C:\\Programme\\Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe\r\n",
                  "report Kanalino|File not found: "
                  "C:\\Programme\\Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe\r\n"
                  "in kanalino.frmMain.BUT_clonedvd_Click at line 0"}},
        WineCase{"PowerDvdMissingDrive",
                 ToolId::PowerDvd,
                 "F:\\Programme",
                 {"Programme/CyberLink/PowerDVD/PowerDVD.exe"},
                 {"log Could not start PowerDVD: File not found: "
                  "F:\\Programme\\CyberLink\\PowerDVD\\PowerDVD.exe\r\n",
                  "report Kanalino|File not found: F:\\Programme\\CyberLink\\PowerDVD\\PowerDVD.exe"
                  "\r\nin kanalino.frmMain.BUT_Powerdvd_Click at line 0"}},
        WineCase{"TmpgEncMissing",
                 ToolId::TmpgEnc,
                 "C:\\Programme",
                 {},
                 {"log Could not start TMPGEnc DVD Author: File not found: "
                  "C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe\r\n",
                  "report Kanalino|File not found: "
                  "C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe\r\n"
                  "in kanalino.frmMain.BUT_tmpgnc_Click at line 0"}},
        WineCase{"MpegBrowserWithoutDriveD",
                 ToolId::MpegBrowser,
                 "C:\\Programme",
                 {"_Proggys/mpegbrowser/MpegBrowser.exe"},
                 {"log Could not start MpegBrowser: File not found: "
                  "D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe\r\n",
                  "report Kanalino|File not found: D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe\r\n"
                  "in kanalino.frmMain.BUT_MpgBrowser_Click at line 0"}},
        WineCase{"DecrypterFound",
                 ToolId::DvdDecrypter,
                 "c:\\programme",
                 {"Programme/DVD Decrypter/DVDDecrypter.exe"},
                 {"launch /usr/bin/wine start c:\\programme\\DVD Decrypter\\DVDDecrypter.exe",
                  "log Starting DVD Decrypter\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
} // namespace kanalino
