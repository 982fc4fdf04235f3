/*
 * Pins down, byte for byte, how INI files are read and written. The tables of read cases ask for
 * each key alone and then for all together. The write cases run through a real file and again on
 * bytes in memory, and both ways must agree; removals are checked on bytes only. The tests at the
 * end cover what needs a real file: changes between calls, permissions, replacing the file whole
 * and failed writes. The file tests share a fixture that names one path in a temporary folder.
 */
#include "settings/ProfileFile.h"

#include "support/IniReadCases.h"
#include "support/IniSection.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace kanalino;
using namespace kanalino::test;
using kanalino::test::Expect;
using kanalino::test::kUtf8Mark;
using kanalino::test::ReadCase;
using kanalino::test::utf16;
using namespace std::string_literals;

namespace {

// googletest builds a new fixture for each test, so each starts with an empty folder and has no
// file until put() or writeIni() makes one.
class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("Kanalino.ini")); }

    // Replaces the whole file. A failed ASSERT in here only leaves put(), not the test that called
    // it, though the test still counts as failed.
    void put(const std::string& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written by length, because some cases contain NUL bytes. The QFile closes at the end of
        // the function, so the bytes are on disk before the test reads them.
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Tells a file that is missing or cannot be opened (nullopt) from an empty one (an empty
    // string).
    std::optional<std::string> bytes() const {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll().toStdString();
    }

    QTemporaryDir dir_;
};

// ---- Reading --------------------------------------------------------------------------

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsValuesByTheFormatRules) {
    const ReadCase& c = GetParam();
    // Without a file in the case the path stays missing, and reading it has to give the expected
    // values all the same.
    if (c.file)
        put(*c.file);
    QStringList keys;
    for (const Expect& e : c.expected) {
        keys.append(QString::fromLatin1(e.key));
        // One key asked alone gives a list of one, hence front(). Keys are collected on the way
        // for the read of all of them below.
        EXPECT_EQ(readIni(path(), {keys.back()}).front(), e.value) << c.what << ": " << e.key;
    }
    // Answers come back in the order of the keys asked, so index i belongs to the same key in both
    // lists.
    const QList<std::optional<QString>> together = readIni(path(), keys);
    // Fatal, since the loop below indexes by the number of keys.
    ASSERT_EQ(together.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(together[i], c.expected[std::size_t(i)].value)
            << c.what << ", read together: " << c.expected[std::size_t(i)].key;
    // The same from the bytes alone, without a file.
    const std::string text = c.file.value_or(std::string());
    // A missing file is stood in for by no bytes at all, so the two must read alike. The size is
    // passed along because a NUL would otherwise end the text early.
    EXPECT_EQ(readIniValues(QByteArray(text.data(), qsizetype(text.size())), keys), together)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, IniReadTest, ::testing::ValuesIn(test::iniReadCases()));

class SectionReadTest : public IniFileTest,
                        public ::testing::WithParamInterface<test::SectionReadCase> {};

TEST_P(SectionReadTest, ReadsEachSectionByTheFormatRules) {
    const test::SectionReadCase& c = GetParam();
    put(c.file);
    QList<profile::SectionKeys> asked;
    for (const test::SectionExpect& e : c.expected) {
        // One section with a single key, so the first front() below picks the section and the
        // second the key.
        const profile::SectionKeys one{QString::fromLatin1(e.section),
                                       {QString::fromLatin1(e.key)}};
        // An entry is added for every expected value, so entry i of the joint read answers
        // expectation i even where a section is asked for twice.
        asked.append(one);
        EXPECT_EQ(profile::readFile(path(), QList<profile::SectionKeys>{one}).front().front(),
                  e.value)
            << c.what << ": " << e.section << ", " << e.key;
    }
    // All in one pass, as the settings are read.
    const auto together = profile::readFile(path(), asked);
    for (qsizetype i = 0; i < asked.size(); ++i)
        EXPECT_EQ(together[i].front(), c.expected[std::size_t(i)].value)
            << c.what << ", read together: " << c.expected[std::size_t(i)].section;
}

INSTANTIATE_TEST_SUITE_P(Rules, SectionReadTest, ::testing::ValuesIn(test::sectionReadCases()));

// ---- Writing --------------------------------------------------------------------------

struct WriteCase {
    const char* what;
    std::optional<std::string> before; // nullopt: no file yet
    const char* key;
    // Text as the program holds it. What the file gets may differ: a value with blanks at its
    // ends, or one already in a pair of quotes, is written in an extra pair of double quotes, and
    // only its first line is written.
    QString value;
    // The file's raw bytes, in its own encoding and with its own line ends; a std::string because
    // they may hold NULs.
    std::string after;
    // Not always the value written. An empty value reads as nullopt, as if the key were missing,
    // and a character outside Windows-1252 comes back as a question mark, even from a file with a
    // UTF-8 mark.
    std::optional<QString> readBack; // what the key reads as afterwards
};

// googletest finds this by the argument's type and prints the title in place of a dump of the
// struct's bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.what;
}

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    // Without a before text no file exists, and the write has to create it.
    if (c.before)
        put(*c.before);
    writeIni(path(), {{QString::fromLatin1(c.key), c.value}});
    // The whole file is compared, so a changed byte on any other line fails the case too.
    EXPECT_EQ(bytes(), c.after) << c.what;
    EXPECT_EQ(readIni(path(), {QString::fromLatin1(c.key)}).front(), c.readBack) << c.what;
    // The same from the bytes alone, without a file.
    const std::string before = c.before.value_or(std::string());
    // Applies the same write in memory, starting from the text before it. A missing file counts as
    // empty here.
    EXPECT_EQ(applyIniWrites(QByteArray(before.data(), qsizetype(before.size())),
                             {{QString::fromLatin1(c.key), c.value}})
                  .toStdString(),
              c.after)
        << c.what;
}

// Holds what a careless writer trips over: a key in lower case with blanks around it, a quoted
// value with blanks after it, comments, and the same key again under another section, which must
// keep its 7.
const std::string kCommented = "; settings of the remote\r\n"
                               "\r\n"
                               "[INI]\r\n"
                               "DBOXip=10.0.0.2\r\n"
                               "DBOXpassword = \"geheim\"  \r\n"
                               "  timeout  =  150  \r\n"
                               "\r\n"
                               "; tools\r\n"
                               "[Other]\r\n"
                               "TimeouT=7\r\n";

// The line found is rewritten from its value on: "  timeout  =  150  " becomes "  timeout  =
// 120", losing only the blanks at the end. A new key goes below the section's last line that is
// neither blank nor a comment, and a missing section goes to the end of the file. Added lines take
// the line end the file uses, or CR LF where it has none. Where the file's last line has no line
// end, a key added below it gets none either, so "[INI]\r\nA=1" becomes "[INI]\r\nA=1\r\nB=2".
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteTest,
    ::testing::Values(
        WriteCase{"missing file created with CR LF", std::nullopt, "TimeouT", "300",
                  "[INI]\r\nTimeouT=300\r\n", "300"},
        WriteCase{"empty file", "", "TimeouT", "300", "[INI]\r\nTimeouT=300\r\n", "300"},
        WriteCase{"value replaced, spelling and blanks before it kept", kCommented, "TimeouT",
                  "120",
                  "; settings of the remote\r\n\r\n[INI]\r\nDBOXip=10.0.0.2\r\n"
                  "DBOXpassword = \"geheim\"  \r\n  timeout  =  120\r\n\r\n; tools\r\n"
                  "[Other]\r\nTimeouT=7\r\n",
                  "120"},
        WriteCase{"new key after the last key, before blank lines and comments", kCommented,
                  "CodeKey", "27",
                  "; settings of the remote\r\n\r\n[INI]\r\nDBOXip=10.0.0.2\r\n"
                  "DBOXpassword = \"geheim\"  \r\n  timeout  =  150  \r\nCodeKey=27\r\n\r\n"
                  "; tools\r\n[Other]\r\nTimeouT=7\r\n",
                  "27"},
        WriteCase{"LF file gets LF lines", "[INI]\nA=1\n\n[X]\nB=2\n", "C", "3",
                  "[INI]\nA=1\nC=3\n\n[X]\nB=2\n", "3"},
        WriteCase{"section without keys", "[INI]\n\n[X]\nA=1\n", "B", "2",
                  "[INI]\nB=2\n\n[X]\nA=1\n", "2"},
        WriteCase{"section line at the very end", "[X]\r\nA=1\r\n[INI]", "B", "2",
                  "[X]\r\nA=1\r\n[INI]\r\nB=2", "2"},
        WriteCase{"last key without final newline", "[INI]\r\nA=1", "B", "2", "[INI]\r\nA=1\r\nB=2",
                  "2"},
        WriteCase{"missing section appended", "[X]\nA=1\n", "A", "9", "[X]\nA=1\n[INI]\nA=9\n",
                  "9"},
        WriteCase{"missing section after a line without newline", "; only a comment", "A", "1",
                  "; only a comment\r\n[INI]\r\nA=1\r\n", "1"},
        WriteCase{"first of two equal keys replaced", "[INI]\nA=1\na=2\n", "A", "5",
                  "[INI]\nA=5\na=2\n", "5"},
        WriteCase{"quoted value replaced", "[INI]\nA=\"old\"\n", "A", "new", "[INI]\nA=new\n",
                  "new"},
        WriteCase{"empty text keeps the key", "[INI]\nA=old\nB=1\n", "A", "", "[INI]\nA=\nB=1\n",
                  std::nullopt},
        WriteCase{"empty text for a new key", "[INI]\nB=1\n", "A", "", "[INI]\nB=1\nA=\n",
                  std::nullopt},
        WriteCase{"Windows-1252 bytes", std::nullopt, "Pfad",
                  QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC \xE4\xB8\xAD"),
                  "[INI]\r\nPfad=gr\xFCn \x80 ?\r\n",
                  QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC ?")},
        // A value that would read back otherwise is written in quotes, which the read removes.
        WriteCase{"a value in quotes keeps them", "[INI]\nA=1\n", "A", "\"x\"",
                  "[INI]\nA=\"\"x\"\"\n", "\"x\""},
        WriteCase{"a value in single quotes keeps them", "[INI]\nA=1\n", "A", "'x'",
                  "[INI]\nA=\"'x'\"\n", "'x'"},
        WriteCase{"blanks at a value's ends are kept", "[INI]\nA=1\n", "A", " a\t",
                  "[INI]\nA=\" a\t\"\n", " a\t"},
        WriteCase{"a quote at one end only needs none", "[INI]\nA=1\n", "A", "\"x",
                  "[INI]\nA=\"x\n", "\"x"},
        WriteCase{"a value never spans lines", "[INI]\nA=1\n", "A", "x\r\nB=evil", "[INI]\nA=x\n",
                  "x"},
        WriteCase{"unusable key name ignored", "[INI]\nA=1\n", "[INI]", "x", "[INI]\nA=1\n",
                  std::nullopt},
        // Line ends: the line written keeps its own line end, every other byte stays.
        WriteCase{"CR only", "[INI]\rDBOXip=old\rTimeouT=300\rDBOXpassword=pw\r", "DBOXip", "new",
                  "[INI]\rDBOXip=new\rTimeouT=300\rDBOXpassword=pw\r", "new"},
        WriteCase{"CR only, new key", "[INI]\rA=1\r\r[X]\rB=2", "C", "3",
                  "[INI]\rA=1\rC=3\r\r[X]\rB=2", "3"},
        WriteCase{"a stray CR inside a line",
                  "[INI]\r\nDBOXip=old\rTimeouT=250\r\nDBOXpassword=pw\r\n", "DBOXip", "new",
                  "[INI]\r\nDBOXip=new\rTimeouT=250\r\nDBOXpassword=pw\r\n", "new"},
        WriteCase{"CR CR LF", "[INI]\r\r\nDBOXip=old\r\r\nTimeouT=250\r\r\n", "DBOXip", "new",
                  "[INI]\r\r\nDBOXip=new\r\r\nTimeouT=250\r\r\n", "new"},
        WriteCase{"CR CR LF, new key", "[INI]\r\r\nTimeouT=250\r\r\n\r\r\n[X]\r\r\n", "CodeKey",
                  "27", "[INI]\r\r\nTimeouT=250\r\r\nCodeKey=27\r\r\n\r\r\n[X]\r\r\n", "27"},
        // Encodings: the file keeps its mark and its encoding.
        WriteCase{"UTF-8 mark", kUtf8Mark + "[INI]\r\nDBOXip=old\r\nPfad=gr\xC3\xBCn\r\n", "Pfad",
                  QString::fromUtf8("gr\xC3\xBCn \xE4\xB8\xAD"),
                  kUtf8Mark + "[INI]\r\nDBOXip=old\r\nPfad=gr\xC3\xBCn ?\r\n",
                  QString::fromUtf8("gr\xC3\xBCn ?")},
        WriteCase{"UTF-8 mark, section added", kUtf8Mark + "; mine\r\n", "A", "1",
                  kUtf8Mark + "; mine\r\n[INI]\r\nA=1\r\n", "1"},
        WriteCase{"UTF-16 LE mark", utf16(u"[INI]\r\nDBOXip=old\r\nTimeouT=300\r\n"), "DBOXip",
                  QString::fromUtf8("gr\xC3\xBCn"),
                  utf16(u"[INI]\r\nDBOXip=grün\r\nTimeouT=300\r\n"),
                  QString::fromUtf8("gr\xC3\xBCn")},
        WriteCase{"UTF-16 LE mark, new key", utf16(u"[INI]\r\nTimeouT=300\r\n\r\n[X]\r\n"),
                  "CodeKey", "27", utf16(u"[INI]\r\nTimeouT=300\r\nCodeKey=27\r\n\r\n[X]\r\n"),
                  "27"},
        WriteCase{"UTF-16 BE mark, section added", utf16(u"[X]\nA=1\n", true), "A", "9",
                  utf16(u"[X]\nA=1\n[INI]\nA=9\n", true), "9"},
        // Sections and keys
        WriteCase{"duplicate section: the first one is written",
                  "[INI]\nA=1\n[X]\nB=x\n[ini]\nB=2\n", "B", "5",
                  "[INI]\nA=1\nB=5\n[X]\nB=x\n[ini]\nB=2\n", "5"},
        WriteCase{"key without '=': its line is written", "[INI]\n  DBOXip  \nDBOXip=second\n",
                  "DBOXip", "box", "[INI]\n  DBOXip=box\nDBOXip=second\n", "box"},
        WriteCase{"section name up to the last ']'", "[ INI ] ; main\r\nA=1\r\n", "A", "2",
                  "[ INI ] ; main\r\nA=2\r\n", "2"},
        WriteCase{"a '[' line without ']' belongs to the section", "[INI]\nA=1\n[broken\n", "B",
                  "2", "[INI]\nA=1\n[broken\nB=2\n", "2"},
        WriteCase{"a value with a NUL replaced whole", "[INI]\nA=ab\0cd\nB=1\n"s, "A", "x",
                  "[INI]\nA=x\nB=1\n", "x"},
        // The line that is read is the line that is written.
        WriteCase{"a NUL ends a key's name", "[INI]\r\nDBOXip\0x=old\r\nDBOXip=2\r\n"s, "DBOXip",
                  "new", "[INI]\r\nDBOXip\0x=new\r\nDBOXip=2\r\n"s, "new"},
        WriteCase{"a NUL ends the section's name", "[INI\0x]\r\nA=1\r\n[INI]\r\nA=3\r\n"s, "A", "2",
                  "[INI\0x]\r\nA=2\r\n[INI]\r\nA=3\r\n"s, "2"}));

// A removal takes out the key's line and its own line end, and nothing else.
struct RemoveCase {
    const char* what;
    std::string before;
    // Found whatever its case: one case asks for password and takes out Password.
    const char* key;
    std::string after;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.what;
}

// Needs no file fixture, as it works on bytes in memory alone.
class IniRemoveTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(IniRemoveTest, TakesOutTheKeysLineAlone) {
    const RemoveCase& c = GetParam();
    const QByteArray before(c.before.data(), qsizetype(c.before.size()));
    // The remove flag is what sets this apart from writing an empty value, which would keep the
    // line as "Password=".
    const QByteArray after = applyIniWrites(
        before, {{.key = QString::fromLatin1(c.key), .value = QString(), .remove = true}});
    EXPECT_EQ(after.toStdString(), c.after) << c.what;
    // Holds even where a second [INI] section still has the key, because only the first section of
    // that name is read. An emptied value would read as nullopt too, so the comparison of the
    // bytes above is what proves the line gone.
    EXPECT_EQ(readIniValues(after, {QString::fromLatin1(c.key)}).front(), std::nullopt) << c.what;
}

// Only the line's own end goes with it. When the last line has none, the line before keeps its
// own: "[INI]\nA=1\nPassword=pw" becomes "[INI]\nA=1\n". A key that is not there leaves the bytes
// as they were, without adding a section or an empty key.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniRemoveTest,
    ::testing::Values(
        RemoveCase{"a middle line", "[INI]\r\nA=1\r\nPassword=pw\r\nB=2\r\n", "Password",
                   "[INI]\r\nA=1\r\nB=2\r\n"},
        RemoveCase{"the last line, blank lines after it stay",
                   "[INI]\r\nA=1\r\nPassword=pw\r\n\r\n[X]\r\n", "password",
                   "[INI]\r\nA=1\r\n\r\n[X]\r\n"},
        RemoveCase{"at the end of the file without a line end", "[INI]\nA=1\nPassword=pw",
                   "Password", "[INI]\nA=1\n"},
        RemoveCase{"CR only", "[INI]\rPassword=pw\rA=1\r", "Password", "[INI]\rA=1\r"},
        RemoveCase{"blanks around the key", "[INI]\n  Password = pw \nA=1\n", "Password",
                   "[INI]\nA=1\n"},
        RemoveCase{"a key the section lacks adds nothing", "[INI]\r\nA=1\r\n", "Password",
                   "[INI]\r\nA=1\r\n"},
        RemoveCase{"only the first section of the name", "[INI]\nPassword=a\n[INI]\nPassword=b\n",
                   "Password", "[INI]\n[INI]\nPassword=b\n"},
        RemoveCase{"the same key in another section stays", "[X]\nPassword=x\n[INI]\nPassword=y\n",
                   "Password", "[X]\nPassword=x\n[INI]\n"}));

TEST_F(IniFileTest, WrittenValueReadsBack) {
    // The password is a bystander: it must come through the four writes to another key unchanged.
    put("[INI]\nDBOXpassword=p\n");
    // The backslash must stay a plain character and not start an escape, and the umlauts must
    // survive the file's code page.
    const QString values[] = {QStringLiteral("box.local"), QStringLiteral("C:\\Programme"),
                              QString::fromUtf8("\xC3\xA4\xC3\xB6\xC3\xBC")};
    for (const QString& value : values) {
        // The first round adds the key, the later ones replace its value.
        writeIni(path(), {{QStringLiteral("ProgramFilesPath"), value}});
        // Asked in lower case although written in mixed case, since key names match regardless of
        // case.
        EXPECT_EQ(readIni(path(), {QStringLiteral("programfilespath")}).front(), value);
    }
    // A null text empties the value, and the key then reads as if it were missing.
    writeIni(path(), {{QStringLiteral("ProgramFilesPath"), QString()}});
    EXPECT_EQ(readIni(path(), {QStringLiteral("ProgramFilesPath")}).front(), std::nullopt);
    EXPECT_EQ(readIni(path(), {QStringLiteral("DBOXpassword")}).front(), QStringLiteral("p"));
}

TEST_F(IniFileTest, EveryCallSeesTheFileAsItIsNow) {
    put("[INI]\nA=1\n");
    EXPECT_EQ(readIni(path(), {QStringLiteral("A")}).front(), QStringLiteral("1"));
    // The new content has the same length and follows at once, so a cache that judged by size or a
    // coarse time stamp would still return 1.
    put("[INI]\nA=2\n");
    EXPECT_EQ(readIni(path(), {QStringLiteral("A")}).front(), QStringLiteral("2"));
    writeIni(path(), {{QStringLiteral("B"), QStringLiteral("3")}});
    // The write has to start from the file as it is on disk: A=2 came from put() and must still be
    // there.
    EXPECT_EQ(bytes(), "[INI]\nA=2\nB=3\n");
}

TEST_F(IniFileTest, WriteKeepsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no owner, group and other permission bits to keep";
#endif
    put("[INI]\nA=1\n");
    // The mode 0640, which differs from the usual default of 0644, so a newly made file would not
    // have it by chance.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), mode));
    // The write puts a new file in the old one's place, so the mode has to be carried over to it.
    writeIni(path(), {{QStringLiteral("A"), QStringLiteral("2")}});
    EXPECT_EQ(bytes(), "[INI]\nA=2\n");
    // Qt also reports what the current user may do, as separate bits; they are masked out to leave
    // owner and group.
    EXPECT_EQ(QFile::permissions(path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
}

// A program that has the file open while Kanalino closes sees either the old file or the new
// one, never a half-written mixture: the new bytes go to a copy that replaces the file whole.
TEST_F(IniFileTest, WriteReplacesTheFileWhole) {
    const std::string before = "[INI]\r\nDBOXip=old\r\nDBOXpassword=pw\r\n";
    put(before);
    // Opened before the write and read only after it. On Unix an open handle stays with the old
    // file when another takes over its name, so the reader gets the old bytes whole; rewriting the
    // file in place would show here.
    QFile reader(path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    writeIni(path(), {{QStringLiteral("DBOXip"), QStringLiteral("new")}});
    EXPECT_EQ(reader.readAll().toStdString(), before);
#ifdef _WIN32
    // Windows replaces no file that another program holds open: the save fails as a whole.
    EXPECT_EQ(bytes(), before);
#else
    EXPECT_EQ(bytes(), "[INI]\r\nDBOXip=new\r\nDBOXpassword=pw\r\n");
#endif
    // The copy must not stay behind under another name, whether the write succeeded or failed.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"Kanalino.ini"});
}

TEST_F(IniFileTest, FailingWriteLeavesEverythingAsItWasAndSaysSo) {
    // A folder standing where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Kanalino.ini")));
    ::testing::internal::CaptureStderr();
    // The failure is reported only as a message on stderr, which is therefore captured around the
    // call.
    writeIni(path(), {{QStringLiteral("A"), QStringLiteral("1")}});
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("settings not saved"),
              std::string::npos);
    EXPECT_TRUE(QFileInfo(path()).isDir());
    // Reading a path that cannot be opened gives no value, just as a missing file does.
    EXPECT_EQ(readIni(path(), {QStringLiteral("A")}).front(), std::nullopt);

    // Two folder levels are missing. The write must not create them, but fail with the same
    // message.
    const QString inMissingFolder = dir_.filePath(QStringLiteral("no/such/Kanalino.ini"));
    ::testing::internal::CaptureStderr();
    writeIni(inMissingFolder, {{QStringLiteral("A"), QStringLiteral("1")}});
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("settings not saved"),
              std::string::npos);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

} // namespace
