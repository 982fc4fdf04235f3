/*
 * Checks where the settings file is kept and how its folder comes into being. A table of made-up
 * facts first tests the rule in chooseSettingsPlace() without touching the disk.
 * settingsPlaceFor() then has to reach the same decisions from real folders, one of them on a
 * read-only mount that needs a second run of the test in its own mount namespace. Last, a save
 * into a folder that does not exist yet is compared with a save beside the program. The
 * environment variable set on the way is removed again, as all tests in the process share it.
 */
#include "settings/SettingsFile.h"
#include "settings/SettingsPlace.h"

#include "support/OwnMountNamespace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

using namespace kanalino;

namespace {

// ---- The rule -----------------------------------------------------------------------------

struct PlaceCase {
    // Only shown when a check fails; it has no part in the decision.
    const char* what;
    bool fileBeside;
    bool writable;
    // Stands for the value of XDG_CONFIG_HOME; an empty text covers both unset and empty.
    const char* configHome;
    const char* file;
    bool besideProgram;
};

// Has no code of its own; it exists so that the table below can be attached to the test.
class SettingsPlaceRuleTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaceRuleTest, ChoosesTheFile) {
    const PlaceCase& c = GetParam();
    SettingsPlaceFacts facts;
    facts.programFolder = QStringLiteral("/opt/remote");
    facts.fileBesideProgram = c.fileBeside;
    facts.programFolderWritable = c.writable;
    facts.configHome = QString::fromUtf8(c.configHome);
    // Used only when configHome is empty or not an absolute path; the file then goes below .config
    // in this folder.
    facts.home = QStringLiteral("/home/anna");
    const SettingsPlace place = chooseSettingsPlace(facts);
    EXPECT_EQ(place.file, QString::fromUtf8(c.file)) << c.what;
    EXPECT_EQ(place.besideProgram, c.besideProgram) << c.what;
}

// Either a file already beside the program or a writable program folder is enough to stay there,
// so the configuration folder counts only when both are false. With "/xdg" the file is then
// /xdg/Kanalino/Kanalino.ini, while "conf" is passed over because it is relative, and
// /home/anna/.config is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlaceRuleTest,
    ::testing::Values(PlaceCase{"a file beside a read-only program", true, false, "/xdg",
                                "/opt/remote/Kanalino.ini", true},
                      PlaceCase{"a writable program folder", false, true, "/xdg",
                                "/opt/remote/Kanalino.ini", true},
                      PlaceCase{"a file beside a writable program", true, true, "",
                                "/opt/remote/Kanalino.ini", true},
                      PlaceCase{"installed, XDG_CONFIG_HOME set", false, false, "/xdg",
                                "/xdg/Kanalino/Kanalino.ini", false},
                      PlaceCase{"installed, XDG_CONFIG_HOME with a trailing slash", false, false,
                                "/xdg/", "/xdg/Kanalino/Kanalino.ini", false},
                      PlaceCase{"installed, XDG_CONFIG_HOME unset or empty", false, false, "",
                                "/home/anna/.config/Kanalino/Kanalino.ini", false},
                      PlaceCase{"installed, XDG_CONFIG_HOME not absolute", false, false, "conf",
                                "/home/anna/.config/Kanalino/Kanalino.ini", false}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) {
        // Test names may hold only letters, digits and underscores, so the index is used instead
        // of the description with its spaces and commas.
        return "Case" + std::to_string(info.index);
    });

// ---- The facts, from a real disk ----------------------------------------------------------

// A copy run from a build or a copied folder keeps its settings beside it.
TEST(SettingsPlaceOnDisk, AWritableFolderKeepsTheFileBesideTheProgram) {
    // The folder of the test program itself, so this check needs the tests to be run from a folder
    // they may write to.
    const QString folder = QCoreApplication::applicationDirPath();
    const SettingsPlace place = settingsPlaceFor(folder);
    EXPECT_EQ(place.file, folder + "/Kanalino.ini");
    EXPECT_TRUE(place.besideProgram);
}

// The program's folder is a read-only tmpfs (read-only for root too), mounted in a mount
// namespace of this test's own; the configuration folder comes from the environment.
TEST(SettingsPlaceOnDisk, AReadOnlyFolderKeepsAFileBesideItOrUsesTheConfigFolder) {
    // The test runs twice. The outer run starts this same test again in a mount namespace of its
    // own and reports how that went; only the inner run goes on to the mounts below.
    if (!test::inOwnMountNamespace()) {
        const int result =
            test::runInOwnMountNamespace(QStringLiteral("SettingsPlaceOnDisk.AReadOnly*"));
        // A machine that does not allow such a namespace says nothing about the settings code, so
        // the test is skipped and not failed.
        if (result == test::kNoMountNamespace)
            GTEST_SKIP() << "no mount namespace can be made on this machine";
        EXPECT_EQ(result, 0) << "the run in a mount namespace of its own failed";
        // Without this return the outer run would go on to mount in the namespace it shares with
        // the rest of the machine.
        return;
    }
    QTemporaryDir config;
    // Points the configuration folder at a temporary one, so the expected path is known and the
    // user's own folder stays out of the test.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const struct {
        const char* what;
        bool fileBeside;
        bool beside;
    } cases[] = {{"a settings file beside the program", true, true},
                 {"no settings file beside the program", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own. It is unmounted at the end of the round, before this
        // object's destructor removes the folder.
        QTemporaryDir program;
        const QByteArray mountPoint = program.path().toLocal8Bit();
        // Mounted writable at first, because the settings file of the first case still has to be
        // created in it.
        ASSERT_EQ(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k"), 0)
            << std::strerror(errno);
        if (c.fileBeside) {
            QFile file(program.filePath(QStringLiteral("Kanalino.ini")));
            // Opening for writing creates an empty file; only its presence matters to the choice.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The remount changes the same file system to read-only and keeps the file in it; a new
        // mount would hide that file under an empty one.
        ASSERT_EQ(
            ::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        const SettingsPlace place = settingsPlaceFor(program.path());
        EXPECT_EQ(place.besideProgram, c.beside);
        EXPECT_EQ(place.file, c.beside ? program.filePath(QStringLiteral("Kanalino.ini"))
                                       : config.filePath(QStringLiteral("Kanalino/Kanalino.ini")));
        ::umount(mountPoint.constData());
    }
    // Tests that run later in this process must not find the temporary folder, which is gone by
    // then.
    qunsetenv("XDG_CONFIG_HOME");
}

// ---- The first close of an installed copy ------------------------------------------------

// The configuration folder is made at the first save, for its owner only, and the file in it
// holds the same bytes a save beside the program writes.
TEST(SettingsPlaceOnDisk, TheFirstSaveMakesTheFolderForItsOwner) {
    QTemporaryDir config, beside;
    // Both "deeper" and "Kanalino" are missing, so the save has to make more than one level.
    const QString installed = config.filePath(QStringLiteral("deeper/Kanalino/Kanalino.ini"));
    const QString portable = beside.filePath(QStringLiteral("Kanalino.ini"));
    // There is nothing to read yet, so this gives the defaults; the address is then set so that
    // the file holds a value of its own.
    Settings settings = loadSettings(installed);
    settings.boxAddress = QStringLiteral("192.168.1.20");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(installed).absolutePath())) << "loading makes none";

    saveSettings(installed, settings);
    saveSettings(portable, settings);

    QFile written(installed), reference(portable);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), reference.readAll());
    // Every right that group and others could have; none of these six bits may be set on the new
    // folder.
    const QFile::Permissions othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions folder = QFileInfo(QFileInfo(installed).absolutePath()).permissions();
    EXPECT_EQ(folder & othersMay, QFile::Permissions());
    // The owner needs all three rights, as without the execute right a folder's files cannot be
    // opened.
    EXPECT_TRUE(folder.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The settings file must be the only one there, so a temporary copy left behind by the save
    // would show.
    EXPECT_EQ(QDir(QFileInfo(installed).absolutePath()).entryList(QDir::Files),
              QStringList{"Kanalino.ini"});
}

} // namespace
