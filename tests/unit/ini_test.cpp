#include "app/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace kanalino;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("Kanalino.ini")); }

    void Put(const std::string& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::optional<std::string> Bytes() const {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll().toStdString();
    }

    QTemporaryDir dir_;
};

// ---- Reading --------------------------------------------------------------------------

struct ReadCase {
    const char* what;
    std::optional<std::string> file; // nullopt: no file at all
    const char* key;
    std::optional<QString> expected;
};

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsValueByTheFormatRules) {
    const ReadCase& c = GetParam();
    if (c.file)
        Put(*c.file);
    EXPECT_EQ(ini::ReadSetting(Path(), QString::fromLatin1(c.key)), c.expected) << c.what;
}

const std::string k60(60, 'x');

INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadTest,
    ::testing::Values(
        ReadCase{"plain CRLF", "[INI]\r\nDBOXip=192.168.0.5\r\n", "DBOXip", "192.168.0.5"},
        ReadCase{"plain LF, no final newline", "[INI]\nDBOXip=box", "DBOXip", "box"},
        ReadCase{"names in other case", "[ini]\r\ndboxip=a\r\n", "DBOXip", "a"},
        ReadCase{"blanks around names and value", "  [ INI ]  \n \t DBOXip \t=  \t host name \t\n",
                 "DBOXip", "host name"},
        ReadCase{"double quotes removed, inner blanks kept", "[INI]\nDBOXip= \"  a b  \" \n",
                 "DBOXip", "  a b  "},
        ReadCase{"single quotes removed", "[INI]\nDBOXip='x'\n", "DBOXip", "x"},
        ReadCase{"unmatched quotes kept", "[INI]\nDBOXip=\"x'\n", "DBOXip", "\"x'"},
        ReadCase{"a lone quotation mark", "[INI]\nDBOXip=\"\n", "DBOXip", "\""},
        ReadCase{"first of two equal keys", "[INI]\nDBOXip=one\ndboxip=two\n", "DBOXip", "one"},
        ReadCase{"first across two INI sections", "[INI]\nA=1\n[X]\nB=x\n[ini]\nB=2\nA=3\n", "B",
                 "2"},
        ReadCase{"value holding '='", "[INI]\nA=b=c\n", "A", "b=c"},
        ReadCase{"other section only", "[Other]\nDBOXip=x\n[INI]\nY=1\n", "DBOXip", std::nullopt},
        ReadCase{"key before any section", "DBOXip=x\n[INI]\n", "DBOXip", std::nullopt},
        ReadCase{"non-key lines skipped",
                 "[INI]\nDBOXip\nfree text\n;DBOXip=comment\n=nameless\nDBOXip=real\n", "DBOXip",
                 "real"},
        ReadCase{"section without closing bracket ends the section", "[INI]\nA=1\n[broken\nB=2\n",
                 "B", std::nullopt},
        ReadCase{"value cut to 49 characters", "[INI]\nDBOXip=" + k60 + "\n", "DBOXip",
                 QString(49, u'x')},
        ReadCase{"cut after the quotes are removed", "[INI]\nDBOXip=\"" + k60 + "\"\n", "DBOXip",
                 QString(49, u'x')},
        ReadCase{"empty value", "[INI]\nDBOXip=\n", "DBOXip", std::nullopt},
        ReadCase{"blank value", "[INI]\nDBOXip=   \r\n", "DBOXip", std::nullopt},
        ReadCase{"empty quoted value", "[INI]\nDBOXip=\"\"\n", "DBOXip", std::nullopt},
        ReadCase{"Windows-1252 bytes", "[INI]\nPfad=gr\xFCn \x80\n", "Pfad",
                 QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC")},
        ReadCase{"empty file", "", "DBOXip", std::nullopt},
        ReadCase{"missing key", "[INI]\nA=1\n", "DBOXip", std::nullopt},
        ReadCase{"missing file", std::nullopt, "DBOXip", std::nullopt}));

// ---- Writing --------------------------------------------------------------------------

struct WriteCase {
    const char* what;
    std::optional<std::string> before; // nullopt: no file yet
    const char* key;
    QString value;
    std::string after;
};

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    if (c.before)
        Put(*c.before);
    ini::WriteSetting(Path(), QString::fromLatin1(c.key), c.value);
    EXPECT_EQ(Bytes(), c.after) << c.what;
}

// Holds what a careless write would disturb: comments, blank lines, a quoted value, blanks around
// "=" and a key spelled "timeout". The TimeouT=7 in [Other] must survive, since only the [INI]
// section is written.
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

INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteTest,
    ::testing::Values(
        WriteCase{"missing file created with CR LF", std::nullopt, "TimeouT", "300",
                  "[INI]\r\nTimeouT=300\r\n"},
        WriteCase{"empty file", "", "TimeouT", "300", "[INI]\r\nTimeouT=300\r\n"},
        WriteCase{"value replaced, spelling and blanks before it kept", kCommented, "TimeouT",
                  "120",
                  "; settings of the remote\r\n\r\n[INI]\r\nDBOXip=10.0.0.2\r\n"
                  "DBOXpassword = \"geheim\"  \r\n  timeout  =  120\r\n\r\n; tools\r\n"
                  "[Other]\r\nTimeouT=7\r\n"},
        WriteCase{"new key after the last key, before blank lines and comments", kCommented,
                  "CodeKey", "27",
                  "; settings of the remote\r\n\r\n[INI]\r\nDBOXip=10.0.0.2\r\n"
                  "DBOXpassword = \"geheim\"  \r\n  timeout  =  150  \r\nCodeKey=27\r\n\r\n"
                  "; tools\r\n[Other]\r\nTimeouT=7\r\n"},
        WriteCase{"LF file gets LF lines", "[INI]\nA=1\n\n[X]\nB=2\n", "C", "3",
                  "[INI]\nA=1\nC=3\n\n[X]\nB=2\n"},
        WriteCase{"section without keys", "[INI]\n\n[X]\nA=1\n", "B", "2",
                  "[INI]\nB=2\n\n[X]\nA=1\n"},
        WriteCase{"section line at the very end", "[X]\r\nA=1\r\n[INI]", "B", "2",
                  "[X]\r\nA=1\r\n[INI]\r\nB=2"},
        WriteCase{"last key without final newline", "[INI]\r\nA=1", "B", "2",
                  "[INI]\r\nA=1\r\nB=2"},
        WriteCase{"missing section appended", "[X]\nA=1\n", "A", "9", "[X]\nA=1\n[INI]\nA=9\n"},
        WriteCase{"missing section after a line without newline", "; only a comment", "A", "1",
                  "; only a comment\r\n[INI]\r\nA=1\r\n"},
        WriteCase{"first of two equal keys replaced", "[INI]\nA=1\na=2\n", "A", "5",
                  "[INI]\nA=5\na=2\n"},
        WriteCase{"quoted value replaced", "[INI]\nA=\"old\"\n", "A", "new", "[INI]\nA=new\n"},
        WriteCase{"empty text keeps the key", "[INI]\nA=old\nB=1\n", "A", "", "[INI]\nA=\nB=1\n"},
        WriteCase{"empty text for a new key", "[INI]\nB=1\n", "A", "", "[INI]\nB=1\nA=\n"},
        WriteCase{"Windows-1252 bytes", std::nullopt, "Pfad",
                  QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC \xE4\xB8\xAD"),
                  "[INI]\r\nPfad=gr\xFCn \x80 ?\r\n"},
        WriteCase{"a value never spans lines", "[INI]\nA=1\n", "A", "x\r\nB=evil", "[INI]\nA=x\n"},
        WriteCase{"unusable key name ignored", "[INI]\nA=1\n", "[INI]", "x", "[INI]\nA=1\n"}));

TEST_F(IniFileTest, IntegersAreWrittenAsDecimalDigits) {
    const struct {
        qint32 value;
        const char* text;
    } cases[] = {{0, "0"},
                 {300, "300"},
                 {-5, "-5"},
                 {2147483647, "2147483647"},
                 {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        ini::WriteSetting(Path(), QStringLiteral("N"), c.value);
        EXPECT_EQ(Bytes(), "[INI]\r\nN=" + std::string(c.text) + "\r\n");
    }
}

TEST_F(IniFileTest, WrittenValueReadsBack) {
    Put("[INI]\nDBOXpassword=p\n");
    const QString values[] = {QStringLiteral("box.local"), QStringLiteral("C:\\Programme"),
                              QString::fromUtf8("\xC3\xA4\xC3\xB6\xC3\xBC")};
    for (const QString& value : values) {
        ini::WriteSetting(Path(), QStringLiteral("ProgramFilesPath"), value);
        EXPECT_EQ(ini::ReadSetting(Path(), QStringLiteral("programfilespath")), value);
    }
    ini::WriteSetting(Path(), QStringLiteral("ProgramFilesPath"), QString());
    EXPECT_EQ(ini::ReadSetting(Path(), QStringLiteral("ProgramFilesPath")), std::nullopt);
    EXPECT_EQ(ini::ReadSetting(Path(), QStringLiteral("DBOXpassword")), QStringLiteral("p"));
}

TEST_F(IniFileTest, EveryCallSeesTheFileAsItIsNow) {
    Put("[INI]\nA=1\n");
    EXPECT_EQ(ini::ReadSetting(Path(), QStringLiteral("A")), QStringLiteral("1"));
    Put("[INI]\nA=2\n");
    EXPECT_EQ(ini::ReadSetting(Path(), QStringLiteral("A")), QStringLiteral("2"));
    ini::WriteSetting(Path(), QStringLiteral("B"), QStringLiteral("3"));
    EXPECT_EQ(Bytes(), "[INI]\nA=2\nB=3\n");
}

TEST_F(IniFileTest, WriteKeepsPermissions) {
    Put("[INI]\nA=1\n");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Path(), mode));
    ini::WriteSetting(Path(), QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_EQ(Bytes(), "[INI]\nA=2\n");
    EXPECT_EQ(QFile::permissions(Path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
}

TEST_F(IniFileTest, FailingWriteIsSilentAndHarmless) {
    // A folder standing where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Kanalino.ini")));
    ini::WriteSetting(Path(), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(ini::ReadSetting(Path(), QStringLiteral("A")), std::nullopt);

    const QString inMissingFolder = dir_.filePath(QStringLiteral("no/such/Kanalino.ini"));
    ini::WriteSetting(inMissingFolder, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

} // namespace
