/*
 * Checks how a command text becomes a started program on Linux, from the plan down to a real
 * process. planProgramLaunch decides between running a Linux file directly and handing a Windows
 * path to Wine, using an executable lookup and a path locator passed in as functions, so no
 * installed Wine is needed. The StartPlan fixture builds the files and drives that both the
 * planning and the prefix lookup tests work on. LinuxProgramStarter is then run once with a
 * stubbed launcher and once for real, and the last test covers the platform services without a
 * display.
 */
#include "platform/Platform.h"
#include "platform/linux/LinuxProgramStarter.h"
#include "platform/linux/WinePrefix.h"
#include "support/FakeWinePrefix.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace kanalino {
namespace {

// Only the stubbed lookup returns this path and the plan carries it on; nothing is run from it.
constexpr const char* kWine = "/opt/wine/bin/wine";

// Files of a Linux tool, and a Wine prefix with Windows tools, made in a temporary folder: "$"
// in a case stands for that folder. Drive C is the prefix's drive_c, drive D a folder beside
// the prefix, drive E a link to nowhere, drive Z the whole file system (as Wine sets it up);
// the current folder is C:\users\me.
class StartPlan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wine_.isValid());
        makeFile(QStringLiteral("tool.sh"), true);
        makeFile(QStringLiteral("with blank/run me.sh"), true);
        makeFile(QStringLiteral("notes.txt"), false);
        // Data and DATA differ only in letter case and hold different files, so the lookup tests
        // can tell an exact match from a loose one. This needs a file system that keeps the two
        // apart.
        for (const char* file :
             {"$/prefix/drive_c/Programme/CloneDVD/CloneDVD.exe",
              "$/prefix/drive_c/Programme/DVDD/D.exe", "$/prefix/drive_c/Programme/p.exe",
              "$/prefix/drive_c/Pegasys Inc/TMPGEnc.exe", "$/prefix/drive_c/users/me/tools/x.exe",
              "$/prefix/drive_c/Data/a.exe", "$/prefix/drive_c/DATA/b.exe",
              "$/drive_d/tools/x.exe"}) {
            ASSERT_TRUE(test::FakeWinePrefix::makeFile(expand(file)));
        }
        ASSERT_TRUE(wine_.mapDrive('d', expand("$/drive_d")));
        // The target is not created, so the drive letter exists but leads nowhere.
        ASSERT_TRUE(wine_.mapDrive('e', expand("$/nowhere")));
        ASSERT_TRUE(wine_.mapDrive('z', QStringLiteral("/")));
    }

    void makeFile(const QString& name, bool executable) {
        const QString path = QDir(wine_.root()).filePath(name);
        // The parent folder has to exist first, because QFile creates the file but not the folders
        // above it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // Without the execute bit, notes.txt stays a plain file that the planner has to refuse.
        if (executable) {
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
    }

    // Applied to commands, expected programs and expected errors alike, so all three name the same
    // temporary folder; text without "$" comes back unchanged.
    QString expand(const char* text) const {
        return QString::fromUtf8(text).replace(u'$', wine_.root());
    }

    // The current folder is given as a Linux path inside drive C; relative Windows paths in the
    // cases are resolved from it.
    WinePathTarget locate(const QString& windowsPath) const {
        return locateInWinePrefix(windowsPath, wine_.prefix(),
                                  wine_.driveC() + QStringLiteral("/users/me"));
    }

    test::FakeWinePrefix wine_;
};

// A case is either accepted, and then program and arguments count, or refused, and then only error
// does.
struct PlanCase {
    const char* command;
    StartWindow state;
    bool wineInstalled;
    const char* program; // null: the start is refused
    std::vector<const char*> arguments;
    const char* error; // the description when refused
};

TEST_F(StartPlan, DecidesHowEachCommandIsStarted) {
    // Windows paths run as "wine start", with /max when maximised, and keep the spelling they were
    // given in; Linux programs run directly and ignore the window state. A missing Wine is
    // reported before the file is looked for: C:\Programme\CloneDVD.exe does not exist in the
    // prefix either, yet the error names Wine. A network path cannot be checked in the prefix and
    // is passed on to Wine.
    const PlanCase cases[] = {
        {"", StartWindow::Normal, true, nullptr, {}, "No program given"},
        {"C:\\Programme\\CloneDVD\\CloneDVD.exe",
         StartWindow::Maximised,
         true,
         kWine,
         {"start", "/max", "C:\\Programme\\CloneDVD\\CloneDVD.exe"},
         ""},
        {"C:\\Programme\\DVDD\\D.exe",
         StartWindow::Normal,
         true,
         kWine,
         {"start", "C:\\Programme\\DVDD\\D.exe"},
         ""},
        {"\\Pegasys Inc\\TMPGEnc.exe",
         StartWindow::Normal,
         true,
         kWine,
         {"start", "\\Pegasys Inc\\TMPGEnc.exe"},
         ""},
        {"d:/tools/x.exe", StartWindow::Normal, true, kWine, {"start", "d:/tools/x.exe"}, ""},
        {"C:\\Programme\\\\p.exe",
         StartWindow::Maximised,
         true,
         kWine,
         {"start", "/max", "C:\\Programme\\\\p.exe"},
         ""},
        {"C:\\Programme\\CloneDVD.exe",
         StartWindow::Maximised,
         false,
         nullptr,
         {},
         "Wine is not installed; cannot start C:\\Programme\\CloneDVD.exe"},
        {"c:\\programme\\clonedvd\\clonedvd.exe",
         StartWindow::Maximised,
         true,
         kWine,
         {"start", "/max", "c:\\programme\\clonedvd\\clonedvd.exe"},
         ""},
        {"C:\\Programme\\CloneDVD\\Missing.exe",
         StartWindow::Maximised,
         true,
         nullptr,
         {},
         "File not found: C:\\Programme\\CloneDVD\\Missing.exe"},
        {"Q:\\Programme\\CloneDVD.exe",
         StartWindow::Normal,
         true,
         nullptr,
         {},
         "File not found: Q:\\Programme\\CloneDVD.exe"},
        {"C:\\Programme\\CloneDVD",
         StartWindow::Normal,
         true,
         nullptr,
         {},
         "No program file in the path C:\\Programme\\CloneDVD"},
        {"\\\\server\\share\\x.exe",
         StartWindow::Normal,
         true,
         kWine,
         {"start", "\\\\server\\share\\x.exe"},
         ""},
        {"\\", StartWindow::Maximised, true, nullptr, {}, "No program file in the path \\"},
        {"C:\\Programme\\",
         StartWindow::Normal,
         true,
         nullptr,
         {},
         "No program file in the path C:\\Programme\\"},
        {"$/tool.sh", StartWindow::Maximised, false, "$/tool.sh", {}, ""},
        {"$/with blank/run me.sh", StartWindow::Normal, false, "$/with blank/run me.sh", {}, ""},
        {"$/missing.sh", StartWindow::Normal, false, nullptr, {}, "File not found: $/missing.sh"},
        {"$/notes.txt",
         StartWindow::Normal,
         false,
         nullptr,
         {},
         "Not an executable program: $/notes.txt"},
        {"$/with blank",
         StartWindow::Normal,
         false,
         nullptr,
         {},
         "Not an executable program: $/with blank"},
        {"$/with blank/",
         StartWindow::Normal,
         false,
         nullptr,
         {},
         "No program file in the path $/with blank/"},
        {"C:\\Programme/",
         StartWindow::Normal,
         true,
         nullptr,
         {},
         "No program file in the path C:\\Programme/"},
        {"sh", StartWindow::Normal, false, "/bin/sh", {}, ""},
        {"no-such-program",
         StartWindow::Normal,
         false,
         nullptr,
         {},
         "File not found: no-such-program"},
    };
    for (const PlanCase& c : cases) {
        const QString command = expand(c.command);
        SCOPED_TRACE(command.toStdString());
        // Knows just two names, so the result does not depend on what the machine has installed.
        // An empty string means not found.
        const ExecutableLookup lookup = [&](const QString& name) {
            if (name == QLatin1String("wine")) {
                return c.wineInstalled ? QString::fromUtf8(kWine) : QString();
            }
            return name == QLatin1String("sh") ? QStringLiteral("/bin/sh") : QString();
        };
        ProgramLaunch launch;
        QString error;
        const WindowsPathLocator locator = [this](const QString& path) { return locate(path); };
        const bool ok = planProgramLaunch(command, c.state, lookup, locator, &launch, &error);
        EXPECT_EQ(ok, c.program != nullptr);
        // Branches on the actual outcome and not the expected one, so a wrong decision also shows
        // the program or the error it led to.
        if (ok) {
            EXPECT_EQ(launch.program, expand(c.program));
            QStringList arguments;
            for (const char* a : c.arguments) {
                arguments << QString::fromUtf8(a);
            }
            EXPECT_EQ(launch.arguments, arguments);
        } else {
            EXPECT_EQ(error, expand(c.error));
        }
    }
}

using WinePrefixLookup = StartPlan;

// linuxPath stays null unless the kind is Found, and the path comparison is then skipped.
struct LookupCase {
    const char* windowsPath;
    WinePathTarget::Kind kind;
    const char* linuxPath; // what was found, "$" for the temporary folder
};

TEST_F(WinePrefixLookup, MatchesDrivesAndPartsWithoutRegardToCase) {
    using Kind = WinePathTarget::Kind;
    const char* const clone = "$/prefix/drive_c/Programme/CloneDVD/CloneDVD.exe";
    // Parts are resolved one by one. In the fourth case the doubled backslash and "." change
    // nothing, ".." steps back from CloneDVD to Programme, and the path then goes down to the file
    // again. A file used as a folder is Missing. A folder itself counts as Found, as C:\Programme
    // shows; refusing to start one is left to the planner.
    const LookupCase cases[] = {
        {"C:\\Programme\\CloneDVD\\CloneDVD.exe", Kind::Found, clone},
        {"c:\\PROGRAMME\\clonedvd\\CloneDvd.EXE", Kind::Found, clone},
        {"C:/Programme\\CloneDVD/CloneDVD.exe", Kind::Found, clone},
        {"C:\\Programme\\\\CloneDVD\\.\\..\\CloneDVD\\CloneDVD.exe", Kind::Found, clone},
        // An exact name goes before one in other letter case.
        {"C:\\Data\\a.exe", Kind::Found, "$/prefix/drive_c/Data/a.exe"},
        {"C:\\DATA\\b.exe", Kind::Found, "$/prefix/drive_c/DATA/b.exe"},
        {"C:\\Programme\\CloneDVD\\CloneDVD2.exe", Kind::Missing, nullptr},
        {"C:\\Programme\\CloneDVD\\CloneDVD.exe\\x.exe", Kind::Missing, nullptr},
        {"Q:\\Programme\\CloneDVD\\CloneDVD.exe", Kind::Missing, nullptr},
        {"E:\\x.exe", Kind::Missing, nullptr},
        // ".." ends at the root of the drive; it never reaches the prefix around it.
        {"C:\\..\\drive_c\\Programme\\p.exe", Kind::Missing, nullptr},
        {"D:\\..\\TOOLS\\x.exe", Kind::Found, "$/drive_d/tools/x.exe"},
        // From the current folder: drive C holds it more closely than drive Z.
        {"\\Pegasys Inc\\TMPGEnc.exe", Kind::Found, "$/prefix/drive_c/Pegasys Inc/TMPGEnc.exe"},
        {"tools\\X.EXE", Kind::Found, "$/prefix/drive_c/users/me/tools/x.exe"},
        {"..\\..\\programme\\P.exe", Kind::Found, "$/prefix/drive_c/Programme/p.exe"},
        {"c:tools\\x.exe", Kind::Found, "$/prefix/drive_c/users/me/tools/x.exe"},
        // Another drive's current folder is its root.
        {"D:tools\\x.exe", Kind::Found, "$/drive_d/tools/x.exe"},
        {"C:\\Programme", Kind::Found, "$/prefix/drive_c/Programme"},
        {"\\\\server\\share\\x.exe", Kind::LeftToWine, nullptr},
        {"//server/share/x.exe", Kind::LeftToWine, nullptr},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.windowsPath);
        const WinePathTarget target = locate(QString::fromUtf8(c.windowsPath));
        EXPECT_EQ(target.kind, c.kind);
        if (c.linuxPath != nullptr) {
            // The found path may lead through a drive link, so both sides are resolved before
            // comparing. canonicalFilePath is empty for a path that does not exist; the expected
            // paths were all made in SetUp, so an empty result cannot match.
            EXPECT_EQ(QFileInfo(target.linuxPath).canonicalFilePath(),
                      QFileInfo(expand(c.linuxPath)).canonicalFilePath());
        }
    }
}

TEST(WinePrefixLookupFromElsewhere, CurrentFolderOnNoDriveIsLeftToWine) {
    test::FakeWinePrefix wine;
    ASSERT_TRUE(wine.isValid());
    ASSERT_TRUE(test::FakeWinePrefix::makeFile(wine.driveC() + QStringLiteral("/x.exe")));
    // This folder lies beside drive C, and unlike in the fixture no drive is mapped to the whole
    // file system that would contain it.
    const QString elsewhere = wine.root() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const auto locate = [&](const char* path) {
        return locateInWinePrefix(QString::fromUtf8(path), wine.prefix(), elsewhere).kind;
    };
    // This path and the next one depend on the current drive, which cannot be told from here, so
    // they are neither Found nor Missing.
    EXPECT_EQ(locate("x.exe"), WinePathTarget::Kind::LeftToWine);
    EXPECT_EQ(locate("\\x.exe"), WinePathTarget::Kind::LeftToWine);
    EXPECT_EQ(locate("C:\\x.exe"), WinePathTarget::Kind::Found);
    // With the current folder outside drive C, the drive's root serves as its current folder, and
    // x.exe lies there.
    EXPECT_EQ(locate("C:x.exe"), WinePathTarget::Kind::Found);
    // A full path needs no current folder, so its absence can be stated for certain.
    EXPECT_EQ(locate("C:\\y.exe"), WinePathTarget::Kind::Missing);
}

// Either sign is enough: a letter followed by a colon at the start, even with nothing after it, or
// a backslash further on in a relative path. A digit is no drive letter.
TEST(WindowsPath, DriveLetterOrBackslash) {
    EXPECT_TRUE(isWindowsPath(QStringLiteral("C:")));
    EXPECT_TRUE(isWindowsPath(QStringLiteral("z:foo.exe")));
    EXPECT_TRUE(isWindowsPath(QStringLiteral("tools\\x.exe")));
    EXPECT_FALSE(isWindowsPath(QStringLiteral("/usr/bin/x")));
    EXPECT_FALSE(isWindowsPath(QStringLiteral("x")));
    EXPECT_FALSE(isWindowsPath(QStringLiteral("1:")));
}

TEST(ProgramStart, LauncherRefusalIsAFailure) {
    std::vector<ProgramLaunch> launched;
    // The three functions stand for executable lookup, path locator and launcher. The first two
    // report success, so the only thing left to fail is the launch itself.
    LinuxProgramStarter starter([](const QString&) { return QStringLiteral("/usr/bin/wine"); },
                                [](const QString&) {
                                    return WinePathTarget{WinePathTarget::Kind::Found,
                                                          QStringLiteral("/prefix/drive_c/x.exe")};
                                },
                                [&](const ProgramLaunch& launch) {
                                    // Records the call before refusing, which shows that the
                                    // launcher was reached and with what.
                                    launched.push_back(launch);
                                    return false;
                                });
    QString error;
    EXPECT_FALSE(starter.start(QStringLiteral("C:\\x.exe"), StartWindow::Normal, &error));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].program, QStringLiteral("/usr/bin/wine"));
    // The message names the command as the user gave it, not the Wine program that was to run it.
    EXPECT_EQ(error, QStringLiteral("The program could not be started: C:\\x.exe"));

    // Emptied so that the check below proves the launcher is not called at all when there is no
    // command.
    launched.clear();
    EXPECT_FALSE(starter.start(QString(), StartWindow::Normal, &error));
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(error, QStringLiteral("No program given"));
}

TEST(ProgramStart, RealStartReturnsAtOnceAndRunsTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The blanks would break the start if the path were ever split into words as a command line.
    const QString script = dir.filePath(QStringLiteral("tool with blank.sh"));
    const QString marker = dir.filePath(QStringLiteral("ran"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        // Closed before the start, because Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    // Made without arguments, so it uses its own lookup and launcher instead of stubs.
    LinuxProgramStarter starter;
    QString error;
    ASSERT_TRUE(starter.start(script, StartWindow::Maximised, &error)) << error.toStdString();
    // The start does not wait; wait here for the detached program to leave its trace.
    for (int i = 0; i < 500 && !QFile::exists(marker); ++i) {
        // At most 500 rounds of 10 ms, about 5 seconds; the loop ends as soon as the marker
        // exists.
        QThread::msleep(10);
    }
    EXPECT_TRUE(QFile::exists(marker));
}

// Without an X11 display the platform still hands out services: inert ones, never null.
TEST(PlatformWithoutX11, InertStandIns) {
    auto keys = createKeyState();
    ASSERT_NE(keys, nullptr);
    keys->refresh();
    EXPECT_FALSE(keys->isDown(0x1B));
    EXPECT_FALSE(keys->isDown(0x91));

    auto windows = createWindowSystem();
    ASSERT_NE(windows, nullptr);
    // Filled beforehand so that an empty list afterwards shows it was cleared and not merely left
    // alone. The call still returns true: having no windows is not a failure.
    std::vector<WindowId> list{1, 2};
    EXPECT_TRUE(windows->listTopLevelWindows(list, nullptr));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(windows->activate(1));
    // Returns nothing to check; the call only has to come back without a display.
    windows->makeTopmost(1);

    EXPECT_NE(createProgramStarter(), nullptr);
}

} // namespace
} // namespace kanalino
