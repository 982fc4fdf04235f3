/*
 * Loads settings from an INI file and saves them back, mostly comparing the resulting file byte
 * for byte. The tests work on a folder of their own: put() writes the starting file, loadSettings
 * and saveSettings work on path(), and bytes() gives what is on disk afterwards. Two tables drive
 * the number conversions and the round trips of loading and saving without a change; single tests
 * cover what a table cannot hold. The last group makes a save fail, by a full tmpfs or a limit on
 * file size, and expects the old file intact, a message on stderr and no leftover copy.
 */
#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"

#include "support/IniFileFolder.h"
#include "support/IniSection.h"
#include "support/OwnMountNamespace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace kanalino;
using namespace kanalino::test;

namespace {

// The helpers are inherited as protected, so the test bodies, which gtest compiles as classes
// derived from this one, can call put(), path(), bytes() and folder(). gtest builds a new fixture
// object for each test, so members do not carry over from one to the next.
class SettingsFileTest : public ::testing::Test, protected test::IniFileFolder {};

// ---- Number conversions -----------------------------------------------------------------

struct NumberCase {
    std::optional<std::string> stored; // the text after "TimeouT=" / "CodeKey="; nullopt: no key
    // The two expected values differ where a text fits 32 bits but not 16: "32768" gives the
    // default 300 here and 32768 as the code key.
    qint16 timeout;
    qint32 codeKey;
};

class SettingsNumberTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<NumberCase> {};

// One text is stored under both keys, so a single case checks the 16-bit and the 32-bit range
// together.
TEST_P(SettingsNumberTest, ConvertsOrFallsBackToTheDefault) {
    const NumberCase& c = GetParam();
    // An absent key and an empty one are separate cases: nullopt writes the section line alone,
    // while "" writes "TimeouT=" and "CodeKey=" with nothing after them.
    put(c.stored ? "[INI]\r\nTimeouT=" + *c.stored + "\r\nCodeKey=" + *c.stored + "\r\n"
                 : "[INI]\r\n");
    const Settings s = loadSettings(path());
    const std::string shown = c.stored.value_or("(absent)");
    EXPECT_EQ(s.timeout, c.timeout) << shown;
    EXPECT_EQ(s.codeKey, c.codeKey) << shown;
}

// A text counts only if the whole of it is a decimal number in range: "12abc" gives the defaults
// and not 12, and "0x10", "1.5" and "1e3" are refused as well. A leading plus, leading zeros, and
// quotes with blanks inside them are accepted. Zero falls back to the defaults too. The byte B9 is
// a superscript one in Windows-1252 and must not pass for a digit. The 32-bit minimum is spelled
// -2147483647 - 1 because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Conversions, SettingsNumberTest,
    ::testing::Values(
        NumberCase{std::nullopt, 300, 27}, NumberCase{"", 300, 27}, NumberCase{"abc", 300, 27},
        NumberCase{"0", 300, 27}, NumberCase{"-0", 300, 27}, NumberCase{"120", 120, 120},
        NumberCase{"-5", -5, -5}, NumberCase{"007", 7, 7}, NumberCase{"32767", 32767, 32767},
        NumberCase{"32768", 300, 32768}, NumberCase{"-32768", -32768, -32768},
        NumberCase{"-32769", 300, -32769}, NumberCase{"2147483647", 300, 2147483647},
        NumberCase{"2147483648", 300, 27}, NumberCase{"-2147483648", 300, -2147483647 - 1},
        NumberCase{"-2147483649", 300, 27}, NumberCase{"99999999999999999999999", 300, 27},
        NumberCase{"+5", 5, 5}, NumberCase{"\" 12 \"", 12, 12}, NumberCase{"0x10", 300, 27},
        NumberCase{"1.5", 300, 27}, NumberCase{"1e3", 300, 27}, NumberCase{"12abc", 300, 27},
        NumberCase{"1 2", 300, 27}, NumberCase{"-", 300, 27}, NumberCase{"+", 300, 27},
        NumberCase{"--5", 300, 27}, NumberCase{"\xB9", 300, 27}));

// The converters keep two cases apart: no value gives zero, while a text that is no number gives
// nullopt. Loading ends at the defaults either way, since a stored 0 also gives 300 and 27.
TEST(SettingsNumbers, NoValueConvertsToZero) {
    EXPECT_EQ(toInt16(std::nullopt), qint16{0});
    EXPECT_EQ(toInt32(std::nullopt), 0);
    EXPECT_EQ(toInt16(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(toInt32(QStringLiteral("-17")), -17);
}

// ---- Loading ------------------------------------------------------------------------------

TEST_F(SettingsFileTest, NoFileGivesEmptyTextsAndTheDefaults) {
    const Settings s = loadSettings(path());
    EXPECT_TRUE(s.boxAddress.isEmpty());
    EXPECT_TRUE(s.programFilesFolder.isEmpty());
    EXPECT_TRUE(s.dvdDecrypterPath.isEmpty());
    EXPECT_TRUE(s.cloneDvdPath.isEmpty());
    EXPECT_TRUE(s.powerDvdPath.isEmpty());
    EXPECT_TRUE(s.password.isEmpty());
    EXPECT_EQ(s.timeout, 300);
    EXPECT_EQ(s.codeKey, 27);
    EXPECT_FALSE(QFile::exists(path())) << "loading never creates the file";
}

// The stored forms vary on purpose of the check: a key in lower case, blanks around the equals
// sign and a value in quotes must load like the plain ones, without the blanks and quotes.
TEST_F(SettingsFileTest, LoadsEveryKey) {
    put("[INI]\r\n"
        "dboxip = 192.168.1.20\r\n"
        "ProgramFilesPath=C:\\Programme\r\n"
        "DVDdecrypterPath=DVD Decrypter\\DVDDecrypter.exe\r\n"
        "CloneDVDPath=\"Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe\"\r\n"
        "PowerDVDPath=CyberLink\\PowerDVD\\PowerDVD.exe\r\n"
        "CodeKey=145\r\n"
        "TimeouT=250\r\n"
        "DBOXpassword=dbox2\r\n");
    const Settings s = loadSettings(path());
    EXPECT_EQ(s.boxAddress, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(s.programFilesFolder, QStringLiteral("C:\\Programme"));
    EXPECT_EQ(s.dvdDecrypterPath, QStringLiteral("DVD Decrypter\\DVDDecrypter.exe"));
    EXPECT_EQ(s.cloneDvdPath, QStringLiteral("Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe"));
    EXPECT_EQ(s.powerDvdPath, QStringLiteral("CyberLink\\PowerDVD\\PowerDVD.exe"));
    EXPECT_EQ(s.codeKey, 145);
    EXPECT_EQ(s.timeout, 250);
    EXPECT_EQ(s.password, QStringLiteral("dbox2"));
}

// ---- Saving -------------------------------------------------------------------------------

TEST_F(SettingsFileTest, SavingWithoutAFileWritesTheSevenKeysInOrder) {
    // The password is not among the keys a save writes, so no DBOXpassword line may appear here.
    saveSettings(path(), loadSettings(path()));
    EXPECT_EQ(bytes(), "[INI]\r\n"
                       "TimeouT=300\r\n"
                       "DBOXip=\r\n"
                       "ProgramFilesPath=\r\n"
                       "DVDdecrypterPath=\r\n"
                       "CloneDVDPath=\r\n"
                       "PowerDVDPath=\r\n"
                       "CodeKey=27\r\n");
    const Settings again = loadSettings(path());
    EXPECT_TRUE(again.boxAddress.isEmpty());
    EXPECT_EQ(again.timeout, 300);
    EXPECT_EQ(again.codeKey, 27);
    // These keys now stand in the file with nothing after the equals sign. Reading such a key
    // gives nullopt, just as for a missing key, so the round trip does not turn "not set" into a
    // value.
    for (const char* key :
         {"DBOXip", "ProgramFilesPath", "DVDdecrypterPath", "CloneDVDPath", "PowerDVDPath"})
        EXPECT_EQ(readIni(path(), {QString::fromLatin1(key)}).front(), std::nullopt) << key;
}

// These fields are optional, unlike the paths and the address, which load as empty texts: nullopt
// tells that the file gave no value.
TEST_F(SettingsFileTest, LoadsTheKeysOfNewerBoxes) {
    put("[INI]\r\nBoxKind=enigma2\r\nboxuser = root\r\nReconnect=1\r\n"
        "BoxMac=00:11:22:33:44:55\r\n");
    const Settings s = loadSettings(path());
    EXPECT_EQ(s.boxKind, QStringLiteral("enigma2"));
    EXPECT_EQ(s.boxUser, QStringLiteral("root"));
    EXPECT_EQ(s.reconnect, QStringLiteral("1"));
    EXPECT_EQ(s.boxMac, QStringLiteral("00:11:22:33:44:55"));
    // The lambda rewrites the file before loading it, which lets the result be const.
    const Settings none = [this] {
        put("[INI]\r\nDBOXip=box\r\nBoxUser=\r\n");
        return loadSettings(path());
    }();
    EXPECT_EQ(none.boxKind, std::nullopt);
    EXPECT_EQ(none.boxUser, std::nullopt) << "an empty value counts as none";
    EXPECT_EQ(none.reconnect, std::nullopt);
    EXPECT_EQ(none.boxMac, std::nullopt);
}

// Mpris=0 keeps the desktop's media widget without Kanalino; a file without the key is
// written as it always was.
TEST_F(SettingsFileTest, MprisIsReadAndWrittenBackOnlyWhereTheFileHasIt) {
    // The line must come back with its blanks around the equals sign, and the seven keys are added
    // after it.
    put("[INI]\r\nMpris = 0\r\n");
    EXPECT_EQ(loadSettings(path()).mpris, QStringLiteral("0"));
    saveSettings(path(), loadSettings(path()));
    EXPECT_EQ(bytes(), "[INI]\r\nMpris = 0\r\nTimeouT=300\r\nDBOXip=\r\nProgramFilesPath=\r\n"
                       "DVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n");
    put("[INI]\r\nDBOXip=box\r\n");
    const Settings none = loadSettings(path());
    EXPECT_EQ(none.mpris, std::nullopt);
    // A nullopt field leaves its key out altogether, whereas an empty text among the seven is
    // written as a key without a value.
    saveSettings(path(), none);
    EXPECT_EQ(bytes().find("Mpris"), std::string::npos);
}

// DBOXip is already in the file and keeps its place. The other six of the seven keys are added
// below in their fixed order, and the new BoxMac comes after them.
TEST_F(SettingsFileTest, ALearnedMacIsAddedAfterTheSevenKeys) {
    put("[INI]\r\nDBOXip=box\r\nBoxKind=neutrino\r\n");
    Settings s = loadSettings(path());
    s.boxMac = QStringLiteral("00:11:22:33:44:55");
    saveSettings(path(), s);
    EXPECT_EQ(bytes(), "[INI]\r\nDBOXip=box\r\nBoxKind=neutrino\r\nTimeouT=300\r\n"
                       "ProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\n"
                       "PowerDVDPath=\r\nCodeKey=27\r\nBoxMac=00:11:22:33:44:55\r\n");
}

// Loading and saving back, as a start followed by a close by the system.
struct RoundTripCase {
    const char* what;
    std::string before;
    std::string after;
};

class SettingsRoundTripTest : public SettingsFileTest,
                              public ::testing::WithParamInterface<RoundTripCase> {};

// Nothing changes between loading and saving, so a difference between before and after can only
// come from the save itself: missing keys added, unusable numbers replaced by the defaults, or a
// long text cut at 49 characters.
TEST_P(SettingsRoundTripTest, CloseWritesTheFieldsBack) {
    const RoundTripCase& c = GetParam();
    put(c.before);
    saveSettings(path(), loadSettings(path()));
    EXPECT_EQ(bytes(), c.after) << c.what;
}

// After the h, each digit is the last digit of its own index, so a wrong cut is easy to read off:
// the first 49 characters, indexes 0 to 48, end in 8.
const std::string k60 = "h123456789012345678901234567890123456789012345678901234567890";
// A long value whose first 49 characters end on a blank, and one whose end in a quote: in quotes,
// which would keep them, they would be cut at 49 and lose that last character.
const std::string kCutOnABlank = std::string(48, 'p') + " tail";
// A quote, 47 letters and a second quote make exactly 49 characters, so the cut text would look
// like a quoted value and lose its quotes when read. The x is what lies beyond the cut.
const std::string kCutOnAQuote = std::string("'").append(47, 'q').append("'x");

// Added lines take the line ends the file already uses, \n or \r\n. They go after the last line of
// [INI] that is not blank, so the empty line before [Tools] stays where it was. A key already
// present is changed in its place: TimeouT=abc becomes TimeouT=300 on the same line. CodeKey=0
// becomes 27, since zero loads as the default, while the negative TimeouT=-5 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRoundTripTest,
    ::testing::Values(
        RoundTripCase{"newer keys kept as they are",
                      "[INI]\nBoxKind=Neutrino\nBoxUser=root\nReconnect=yes\nBoxMac=x\n",
                      "[INI]\nBoxKind=Neutrino\nBoxUser=root\nReconnect=yes\nBoxMac=x\n"
                      "TimeouT=300\nDBOXip=\nProgramFilesPath=\nDVDdecrypterPath=\n"
                      "CloneDVDPath=\nPowerDVDPath=\nCodeKey=27\n"},
        RoundTripCase{"an https address, its scheme and its pinned certificate kept",
                      "[INI]\nDBOXip=https://192.168.1.30:8443\nBoxScheme=https\n"
                      "CertSha256=q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=\n",
                      "[INI]\nDBOXip=https://192.168.1.30:8443\nBoxScheme=https\n"
                      "CertSha256=q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=\nTimeouT=300\n"
                      "ProgramFilesPath=\nDVDdecrypterPath=\nCloneDVDPath=\nPowerDVDPath=\n"
                      "CodeKey=27\n"},
        RoundTripCase{"unusable TimeouT becomes 300", "[INI]\nTimeouT=abc\n",
                      "[INI]\nTimeouT=300\nDBOXip=\nProgramFilesPath=\nDVDdecrypterPath=\n"
                      "CloneDVDPath=\nPowerDVDPath=\nCodeKey=27\n"},
        RoundTripCase{"negative TimeouT kept", "[INI]\nTimeouT=-5\nCodeKey=0\n",
                      "[INI]\nTimeouT=-5\nCodeKey=27\nDBOXip=\nProgramFilesPath=\n"
                      "DVDdecrypterPath=\nCloneDVDPath=\nPowerDVDPath=\n"},
        RoundTripCase{"long address written back as 49 characters",
                      "[INI]\r\nDBOXip=" + k60 + "\r\n",
                      "[INI]\r\nDBOXip=" + k60.substr(0, 49) +
                          "\r\nTimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\n"
                          "CloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"},
        RoundTripCase{"a long value cut on a blank stays as it is",
                      "[INI]\r\nProgramFilesPath=" + kCutOnABlank + "\r\n",
                      "[INI]\r\nProgramFilesPath=" + kCutOnABlank +
                          "\r\nTimeouT=300\r\nDBOXip=\r\nDVDdecrypterPath=\r\n"
                          "CloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"},
        RoundTripCase{"a long value cut in quotes stays as it is",
                      "[INI]\r\nCloneDVDPath=" + kCutOnAQuote + "\r\n",
                      "[INI]\r\nCloneDVDPath=" + kCutOnAQuote +
                          "\r\nTimeouT=300\r\nDBOXip=\r\nProgramFilesPath=\r\n"
                          "DVDdecrypterPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"},
        RoundTripCase{"password, comments and other sections untouched",
                      "; mine\r\n[INI]\r\nDBOXpassword =  'se cret' \r\nDBOXip=box\r\n\r\n"
                      "[Tools]\r\nX=1\r\n",
                      "; mine\r\n[INI]\r\nDBOXpassword =  'se cret' \r\nDBOXip=box\r\n"
                      "TimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\n"
                      "CloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n\r\n[Tools]\r\nX=1\r\n"},
        RoundTripCase{"Windows-1252 text kept byte for byte",
                      "[INI]\nProgramFilesPath=D:\\Programme f\xFCr DVD\n",
                      "[INI]\nProgramFilesPath=D:\\Programme f\xFCr DVD\nTimeouT=300\n"
                      "DBOXip=\nDVDdecrypterPath=\nCloneDVDPath=\nPowerDVDPath=\nCodeKey=27\n"}));

// A save must leave the same bytes as writing the seven keys one at a time. The order of the
// single writes matters, because missing keys are added in the order they are written.
TEST_F(SettingsFileTest, SaveEqualsSevenSuccessiveWrites) {
    // The section [B] has a TimeouT of its own, which must stay 1 while [INI] gets a new one. The
    // comment line "; end" must stay below the added keys.
    const std::string start = "[INI]\nDBOXpassword=x\nCodeKey=9\n; end\n[B]\nTimeouT=1\n";
    Settings s;
    s.boxAddress = QStringLiteral("10.1.1.1");
    s.programFilesFolder = QStringLiteral("C:\\Programme");
    s.cloneDvdPath = QStringLiteral("Clone\\CloneDVD2.exe");
    // The file holds x as its password. Since a save leaves that key alone, this text must not
    // reach the file.
    s.password = QStringLiteral("must not be written");
    s.timeout = -7;
    s.codeKey = 145;

    put(start);
    saveSettings(path(), s);

    put(start, "Seven.ini");
    const QString seven = path("Seven.ini");
    writeIni(seven, {{QStringLiteral("TimeouT"), QString::number(s.timeout)}});
    writeIni(seven, {{QStringLiteral("DBOXip"), s.boxAddress}});
    writeIni(seven, {{QStringLiteral("ProgramFilesPath"), s.programFilesFolder}});
    writeIni(seven, {{QStringLiteral("DVDdecrypterPath"), s.dvdDecrypterPath}});
    writeIni(seven, {{QStringLiteral("CloneDVDPath"), s.cloneDvdPath}});
    writeIni(seven, {{QStringLiteral("PowerDVDPath"), s.powerDvdPath}});
    writeIni(seven, {{QStringLiteral("CodeKey"), QString::number(s.codeKey)}});

    EXPECT_EQ(bytes(), bytes("Seven.ini"));
    EXPECT_EQ(bytes(), "[INI]\nDBOXpassword=x\nCodeKey=145\nTimeouT=-7\nDBOXip=10.1.1.1\n"
                       "ProgramFilesPath=C:\\Programme\nDVDdecrypterPath=\n"
                       "CloneDVDPath=Clone\\CloneDVD2.exe\nPowerDVDPath=\n; end\n[B]\nTimeouT=1\n");
}

// Covers the ends of the 32-bit range and also 0, which is written as it is although loading it
// back would give the default 27.
TEST_F(SettingsFileTest, NumbersAreSavedAsDecimalDigits) {
    const struct {
        qint32 value;
        const char* text;
    } cases[] = {{0, "0"},
                 {300, "300"},
                 {-5, "-5"},
                 {2147483647, "2147483647"},
                 {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        put("[INI]\r\n");
        Settings s;
        s.codeKey = c.value;
        saveSettings(path(), s);
        // The line ends on both sides make the whole line match; without the last one,
        // CodeKey=3000 would pass for 300.
        EXPECT_NE(bytes().find("\r\nCodeKey=" + std::string(c.text) + "\r\n"), std::string::npos)
            << bytes();
    }
}

// A save that puts a new file in place of the old one would give it default permissions unless it
// carries the old ones over, and the file may hold a password.
TEST_F(SettingsFileTest, SaveKeepsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no owner, group and other permission bits to keep";
#endif
    put("[INI]\n");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path(), mode));
    saveSettings(path(), Settings{});
    // On Unix, Qt reports the rights of the current user in the ReadUser and WriteUser flags
    // besides those of the owner. They are masked out, as they were not part of the mode that was
    // set.
    EXPECT_EQ(QFile::permissions(path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
    EXPECT_EQ(loadSettings(path()).timeout, 300);
}

// ---- A full disk --------------------------------------------------------------------------

#ifdef _WIN32

// Windows has neither a tmpfs in a mount namespace of one's own nor a limit on file sizes:
// these faults can only be made on Linux, where the same code runs the same save.
TEST(SettingsOnAFullDisk, CloseLeavesTheFileAsItWas) {
    GTEST_SKIP() << "a full disk is made with a tmpfs in a mount namespace (Linux only)";
}

// This stub and the one above bear the same names as the tests in the other branch, so a run on
// Windows lists them as skipped.
TEST_F(SettingsFileTest, WriteFailingPartWayLeavesTheFileAsItWas) {
    GTEST_SKIP() << "a write failing part-way is made with RLIMIT_FSIZE (POSIX only)";
}

#else

// A file as a user's might look after a while: the settings, then `padding` bytes of a
// section of their own, so that the file takes the room a test needs.
std::string usersFile(std::size_t padding) {
    std::string bytes = "[INI]\r\nDBOXip=192.168.1.20\r\nDBOXpassword=dbox2\r\nTimeouT=250\r\n"
                        "CodeKey=145\r\nProgramFilesPath=C:\\Programme\r\n\r\n[Notes]\r\n";
    // padding is the least size of the whole text, settings included. Complete lines are added
    // until it is reached, so the result can be longer by less than one line.
    for (int i = 0; bytes.size() < padding; ++i)
        bytes += "Film" + std::to_string(i) + "=D:\\Videos\\a film recorded from the box\r\n";
    return bytes;
}

// What the close would write: one change, so that there is something to save.
Settings changedSettings(const QString& path) {
    // Starts from what the file holds, so that the address is the only field that differs.
    Settings s = loadSettings(path);
    s.boxAddress = QStringLiteral("10.0.0.99");
    return s;
}

// A file that cannot be opened gives an empty string, like an empty file. Either one differs from
// the non-empty text the caller compares with, so a lost file fails the test.
std::string readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The flush belongs to the result: QFile buffers what it is given, so write() can report success
// before the data has reached the file system.
bool writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
}

// Writes zeros to a new file until the file system has no room left.
void fillUp(const QString& path) {
    // An ASSERT here leaves only this function, not the test that called it.
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, '\0');
    // The last block may fit only in part. write() then returns a smaller positive count and the
    // loop goes on; the next call finds no room and returns -1.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // errno has to be checked before close(), which may change it.
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

// Closing the program on a full disk: the save fails and the file stays as it was, byte for
// byte, instead of being replaced by a short or empty copy. The disk is a 64 KiB tmpfs mounted
// in a mount namespace of this test's own.
TEST(SettingsOnAFullDisk, CloseLeavesTheFileAsItWas) {
    // This test runs twice. The outer run starts the test again in a mount namespace, takes over
    // its result and returns; the inner run finds itself in the namespace and goes on to the cases
    // below, where its mounts do not show outside.
    if (!test::inOwnMountNamespace()) {
        const int result = test::runInOwnMountNamespace(QStringLiteral("SettingsOnAFullDisk.*"));
        if (result == test::kNoMountNamespace)
            GTEST_SKIP() << "no mount namespace can be made on this machine";
        EXPECT_EQ(result, 0) << "the run in a mount namespace of its own failed";
        return;
    }
    // A file of 40000 bytes leaves at most 25536 of the 65536 bytes free, so a second copy can be
    // begun but not finished. In the other case the file is small, and the filler takes the
    // remaining room, so that not even the first bytes of a copy fit.
    const struct {
        const char* what;
        std::size_t size; // of the settings file
        bool fillTheRest; // leave not a byte free
    } cases[] = {{"the new copy does not fit beside the old one", 40000, false},
                 {"not a byte free", 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case as the mount point. The tmpfs is unmounted at the end of the
        // loop body, before the destructor removes the folder, since a folder with something
        // mounted on it cannot be removed.
        QTemporaryDir disk;
        const QByteArray mountPoint = disk.path().toLocal8Bit();
        ASSERT_EQ(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k"), 0)
            << std::strerror(errno);
        const QString path = disk.filePath(QStringLiteral("Kanalino.ini"));
        const std::string before = usersFile(c.size);
        ASSERT_TRUE(writeBytes(path, before));
        if (c.fillTheRest)
            fillUp(disk.filePath(QStringLiteral("filler")));
        // Listed after the filler is made and before the save, so that a temporary copy left by
        // the save is the only possible difference.
        const QStringList files = QDir(disk.path()).entryList(QDir::Files);

        ::testing::internal::CaptureStderr();
        saveSettings(path, changedSettings(path));
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(readBytes(path), before);
        EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), files) << "a copy was left behind";
        ::umount(mountPoint.constData());
    }
}

// The same fault without a mount namespace, on any machine: a limit on the size of files this
// process may write makes the save fail part-way. The file is smaller than Qt's write buffer,
// so that the failure shows only when the buffer is flushed.
TEST_F(SettingsFileTest, WriteFailingPartWayLeavesTheFileAsItWas) {
    // The text is at least 3000 bytes, well above the limit of 1024 set below, so a complete copy
    // cannot be written.
    const std::string before = usersFile(3000);
    put(before);
    const Settings changed = changedSettings(path());

    ::testing::internal::CaptureStderr();
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // Only the soft limit is lowered. The hard limit stays, which lets a process without special
    // rights raise the soft one again afterwards.
    limited.rlim_cur = 1024;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN); // fail the write, do not end the test
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The limit holds for the whole process, so nothing but the save runs under it, and it is
    // lifted before the results are checked.
    saveSettings(path(), changed);
    ::setrlimit(RLIMIT_FSIZE, &original);
    // Put back only after the limit is lifted: with the default action, a write beyond the limit
    // would end the process.
    std::signal(SIGXFSZ, handler);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(bytes(), before);
    EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Kanalino.ini"});

    // The same settings now save without trouble, which shows that the limit caused the failure
    // and that a failed save does not hinder the next one.
    saveSettings(path(), changed);
    EXPECT_EQ(loadSettings(path()).boxAddress, QStringLiteral("10.0.0.99")) << "a later save works";
}

#endif

} // namespace
