#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeWindowSystem.h"
#include "tools/ToolLauncher.h"

#include <gtest/gtest.h>

#include <vector>

namespace kanalino {
namespace {

constexpr WindowId kOwn = 1;

// One line per event, reports and starts interleaved in the order they happened.
struct Journal final : ErrorReporter {
    std::vector<QString> lines;
    void Report(const QString& caption, const QString& text) override {
        lines.push_back(QStringLiteral("report ") + caption + u'|' + text);
    }
};

struct JournalStarter final : ProgramStarter {
    explicit JournalStarter(Journal& journal) : journal(journal) {}
    Journal& journal;
    FakeProgramStarter inner;
    bool Start(const QString& command, StartWindow state, QString* error) override {
        journal.lines.push_back(
            QStringLiteral("start ") + command +
            (state == StartWindow::Maximised ? QStringLiteral(" max") : QStringLiteral(" normal")));
        return inner.Start(command, state, error);
    }
};

Settings TypicalSettings() {
    Settings s;
    s.ProgramFilesPath = QStringLiteral("C:\\Programme");
    s.CloneDVDPath = QStringLiteral("Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe");
    s.DVDdecrypterPath = QStringLiteral("DVD Decrypter\\DVDDecrypter.exe");
    s.PowerDVDPath = QStringLiteral("CyberLink\\PowerDVD\\PowerDVD.exe");
    return s;
}

using Handler = void (ToolLauncher::*)();

struct Rig {
    Settings settings = TypicalSettings();
    FakeWindowSystem windows;
    Journal journal;
    JournalStarter starter{journal};
    ToolLauncher launcher{windows, starter, journal, settings, [] { return kOwn; }};
};

struct Desk {
    WindowId id;
    const char* title;
};

struct PressCase {
    const char* name;
    Handler handler;
    std::vector<Desk> desk;
    const char* listingError; // "" when the windows can be listed
    const char* startFailure; // "" when starts succeed
    bool activationFails;
    std::vector<const char*> journal;
    std::vector<WindowId> activations;
};

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, StartsOrActivatesAndReportsFailures) {
    const PressCase& c = GetParam();
    Rig rig;
    for (const Desk& w : c.desk) {
        rig.windows.Add(w.id, QString::fromUtf8(w.title));
    }
    rig.windows.listingError = QString::fromUtf8(c.listingError);
    rig.windows.activationFails = c.activationFails;
    rig.starter.inner.failure = QString::fromUtf8(c.startFailure);

    (rig.launcher.*c.handler)();

    std::vector<QString> expected;
    for (const char* line : c.journal) {
        expected.push_back(QString::fromUtf8(line));
    }
    EXPECT_EQ(rig.journal.lines, expected);
    EXPECT_EQ(rig.windows.activations, c.activations);
}

const char* const kCloneStart =
    "start C:\\Programme\\Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe max";

INSTANTIATE_TEST_SUITE_P(
    Table, Press,
    ::testing::Values(
        PressCase{"CloneNoWindow",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {},
                  "",
                  "",
                  false,
                  {kCloneStart},
                  {}},
        PressCase{"CloneExactWindow",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{5, "CloneDVD"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"ClonePrefixWindow",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{5, "CloneDVD2 - Kopieren"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"CloneOtherCase",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{5, "clonedvd"}},
                  "",
                  "",
                  false,
                  {kCloneStart},
                  {}},
        PressCase{"CloneShorterTitle",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{5, "Clone"}},
                  "",
                  "",
                  false,
                  {kCloneStart},
                  {}},
        PressCase{"CloneOwnWindowTitled",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{kOwn, "CloneDVD"}},
                  "",
                  "",
                  false,
                  {kCloneStart},
                  {}},
        PressCase{"CloneStartFails",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {},
                  "",
                  "File not found",
                  false,
                  {kCloneStart, "report Kanalino|File not found\r\nin "
                                "kanalino.frmMain.BUT_clonedvd_Click at line 0"},
                  {}},
        PressCase{"CloneSearchFailsThenStarts",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{5, "CloneDVD"}},
                  "no display",
                  "",
                  false,
                  {"report Kanalino|no display\r\nin kanalino.frmMain.BUT_clonedvd_Click at line 0",
                   kCloneStart},
                  {}},
        PressCase{"CloneSearchAndStartFail",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {},
                  "no display",
                  "File not found",
                  false,
                  {"report Kanalino|no display\r\nin kanalino.frmMain.BUT_clonedvd_Click at line 0",
                   kCloneStart,
                   "report Kanalino|File not found\r\nin kanalino.frmMain.BUT_clonedvd_Click at "
                   "line 0"},
                  {}},
        PressCase{"CloneActivationFailsEnds",
                  &ToolLauncher::BUT_clonedvd_Click,
                  {{5, "CloneDVD"}},
                  "",
                  "",
                  true,
                  {"report Kanalino|No window titled \"CloneDVD\" can be activated\r\nin "
                   "kanalino.frmMain.BUT_clonedvd_Click at line 0"},
                  {5}},
        PressCase{"DecrypterWindow",
                  &ToolLauncher::BUT_DVDdecrypter_Click,
                  {{4, "CloneDVD"}, {5, "DVD Decrypter 3.5.4.0"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"DecrypterNoWindow",
                  &ToolLauncher::BUT_DVDdecrypter_Click,
                  {{4, "DVD Decrypte"}},
                  "",
                  "",
                  false,
                  {"start C:\\Programme\\DVD Decrypter\\DVDDecrypter.exe normal"},
                  {}},
        PressCase{"DecrypterStartFails",
                  &ToolLauncher::BUT_DVDdecrypter_Click,
                  {},
                  "",
                  "gone",
                  false,
                  {"start C:\\Programme\\DVD Decrypter\\DVDDecrypter.exe normal",
                   "report Kanalino|gone\r\nin kanalino.frmMain.BUT_DVDdecrypter_Click at line 0"},
                  {}},
        PressCase{"TmpgEncNoWindow",
                  &ToolLauncher::BUT_tmpgnc_Click,
                  {},
                  "",
                  "",
                  false,
                  {"start C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe "
                   "normal"},
                  {}},
        PressCase{"TmpgEncWindow",
                  &ToolLauncher::BUT_tmpgnc_Click,
                  {{5, "TMPGEnc DVD Author 1.6"}},
                  "",
                  "",
                  false,
                  {},
                  {5}},
        PressCase{"TmpgEncStartFails",
                  &ToolLauncher::BUT_tmpgnc_Click,
                  {},
                  "",
                  "missing",
                  false,
                  {"start C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe "
                   "normal",
                   "report Kanalino|missing\r\nin kanalino.frmMain.BUT_tmpgnc_Click at line 0"},
                  {}},
        PressCase{"PowerDvdAlwaysStarts",
                  &ToolLauncher::BUT_Powerdvd_Click,
                  {{5, "PowerDVD"}, {6, "CloneDVD"}},
                  "no display",
                  "",
                  false,
                  {"start C:\\Programme\\CyberLink\\PowerDVD\\PowerDVD.exe max"},
                  {}},
        PressCase{"PowerDvdStartFails",
                  &ToolLauncher::BUT_Powerdvd_Click,
                  {},
                  "",
                  "missing",
                  false,
                  {"start C:\\Programme\\CyberLink\\PowerDVD\\PowerDVD.exe max",
                   "report Kanalino|missing\r\nin kanalino.frmMain.BUT_Powerdvd_Click at line 0"},
                  {}},
        PressCase{"MpegBrowserAlwaysStarts",
                  &ToolLauncher::BUT_MpgBrowser_Click,
                  {{5, "MpegBrowser"}},
                  "",
                  "",
                  false,
                  {"start D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe normal"},
                  {}},
        PressCase{"MpegBrowserStartFails",
                  &ToolLauncher::BUT_MpgBrowser_Click,
                  {},
                  "",
                  "missing",
                  false,
                  {"start D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe normal",
                   "report Kanalino|missing\r\nin kanalino.frmMain.BUT_MpgBrowser_Click at line 0"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolPress, PlainStartsRunAnotherInstanceOnEveryPress) {
    Rig rig;
    rig.launcher.BUT_Powerdvd_Click();
    rig.launcher.BUT_Powerdvd_Click();
    rig.launcher.BUT_MpgBrowser_Click();
    rig.launcher.BUT_MpgBrowser_Click();
    EXPECT_EQ(rig.starter.inner.starts.size(), 4u);
}

TEST(ToolPress, ExactWindowBecomesTopmostPrefixWindowDoesNot) {
    Rig rig;
    rig.windows.Add(5, QStringLiteral("CloneDVD"));
    rig.launcher.BUT_clonedvd_Click();
    EXPECT_TRUE(rig.windows.Find(5)->topmost);

    Rig other;
    other.windows.Add(5, QStringLiteral("CloneDVD 2"));
    other.launcher.BUT_clonedvd_Click();
    EXPECT_FALSE(other.windows.Find(5)->topmost);
    EXPECT_EQ(other.windows.activations, std::vector<WindowId>{5});
}

TEST(ToolPress, SettingsAreReadAtPressTime) {
    Rig rig;
    rig.settings.ProgramFilesPath = QStringLiteral("E:\\Tools");
    rig.launcher.BUT_Powerdvd_Click();
    ASSERT_EQ(rig.starter.inner.starts.size(), 1u);
    EXPECT_EQ(rig.starter.inner.starts[0].command,
              QStringLiteral("E:\\Tools\\CyberLink\\PowerDVD\\PowerDVD.exe"));
}

TEST(ToolPress, Command1OnlyMakesTheOtherProgramTopmost) {
    Rig rig;
    rig.windows.Add(5, QStringLiteral("Editor"));
    rig.windows.Add(6, kCommand1WindowTitle);
    rig.launcher.Command1_Click();
    EXPECT_TRUE(rig.windows.Find(6)->topmost);
    EXPECT_FALSE(rig.windows.Find(5)->topmost);
    EXPECT_TRUE(rig.windows.activations.empty());
    EXPECT_TRUE(rig.journal.lines.empty());

    Rig absent;
    absent.windows.listingError = QStringLiteral("no display");
    absent.launcher.Command1_Click();
    EXPECT_EQ(absent.windows.topmostRequests, std::vector<WindowId>{0});
    EXPECT_TRUE(absent.journal.lines.empty());
    EXPECT_TRUE(absent.starter.inner.starts.empty());
}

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

TEST_P(Commands, JoinSettingsWithOneBackslashUntouched) {
    const CommandCase& c = GetParam();
    Settings s;
    s.ProgramFilesPath = QString::fromUtf8(c.programFiles);
    s.CloneDVDPath = QString::fromUtf8(c.clone);
    s.DVDdecrypterPath = QString::fromUtf8(c.decrypter);
    s.PowerDVDPath = QString::fromUtf8(c.power);
    EXPECT_EQ(ToolLauncher::CommandFor(QStringLiteral("BUT_clonedvd_Click"), s),
              QString::fromUtf8(c.expectedClone));
    EXPECT_EQ(ToolLauncher::CommandFor(QStringLiteral("BUT_DVDdecrypter_Click"), s),
              QString::fromUtf8(c.expectedDecrypter));
    EXPECT_EQ(ToolLauncher::CommandFor(QStringLiteral("BUT_Powerdvd_Click"), s),
              QString::fromUtf8(c.expectedPower));
    EXPECT_EQ(ToolLauncher::CommandFor(QStringLiteral("BUT_tmpgnc_Click"), s),
              QString::fromUtf8(c.expectedTmpgEnc));
    EXPECT_EQ(ToolLauncher::CommandFor(QStringLiteral("BUT_MpgBrowser_Click"), s),
              QStringLiteral("D:\\_Proggys\\mpegbrowser\\MpegBrowser.exe"));
}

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

} // namespace
} // namespace kanalino
