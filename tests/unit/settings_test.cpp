#include "app/IniFile.h"
#include "app/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace kanalino;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    QString Path(const char* name = "Kanalino.ini") const {
        return dir_.filePath(QString::fromLatin1(name));
    }

    void Put(const std::string& bytes, const char* name = "Kanalino.ini") const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string Bytes(const char* name = "Kanalino.ini") const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir_;
};

// ---- Number conversions -----------------------------------------------------------------

struct NumberCase {
    std::optional<std::string> stored; // the text after "TimeouT=" / "CodeKey="; nullopt: no key
    qint16 timeout;
    qint32 codeKey;
};

class SettingsNumberTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SettingsNumberTest, ConvertsOrFallsBackToTheDefault) {
    const NumberCase& c = GetParam();
    Put(c.stored ? "[INI]\r\nTimeouT=" + *c.stored + "\r\nCodeKey=" + *c.stored + "\r\n"
                 : "[INI]\r\n");
    const Settings s = LoadSettings(Path());
    const std::string shown = c.stored.value_or("(absent)");
    EXPECT_EQ(s.TimeouT, c.timeout) << shown;
    EXPECT_EQ(s.CodeKey, c.codeKey) << shown;
}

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

TEST(SettingsNumbers, NoValueConvertsToZero) {
    EXPECT_EQ(ToInt16(std::nullopt), qint16{0});
    EXPECT_EQ(ToInt32(std::nullopt), 0);
    EXPECT_EQ(ToInt16(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(ToInt32(QStringLiteral("-17")), -17);
}

// ---- Loading ------------------------------------------------------------------------------

TEST_F(SettingsFileTest, NoFileGivesEmptyTextsAndTheDefaults) {
    const Settings s = LoadSettings(Path());
    EXPECT_TRUE(s.DBOXip.isEmpty());
    EXPECT_TRUE(s.ProgramFilesPath.isEmpty());
    EXPECT_TRUE(s.DVDdecrypterPath.isEmpty());
    EXPECT_TRUE(s.CloneDVDPath.isEmpty());
    EXPECT_TRUE(s.PowerDVDPath.isEmpty());
    EXPECT_TRUE(s.DBOXpassword.isEmpty());
    EXPECT_EQ(s.TimeouT, 300);
    EXPECT_EQ(s.CodeKey, 27);
    EXPECT_FALSE(QFile::exists(Path())) << "loading never creates the file";
}

TEST_F(SettingsFileTest, LoadsEveryKey) {
    Put("[INI]\r\n"
        "dboxip = 192.168.1.20\r\n"
        "ProgramFilesPath=C:\\Programme\r\n"
        "DVDdecrypterPath=DVD Decrypter\\DVDDecrypter.exe\r\n"
        "CloneDVDPath=\"Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe\"\r\n"
        "PowerDVDPath=CyberLink\\PowerDVD\\PowerDVD.exe\r\n"
        "CodeKey=145\r\n"
        "TimeouT=250\r\n"
        "DBOXpassword=dbox2\r\n");
    const Settings s = LoadSettings(Path());
    EXPECT_EQ(s.DBOXip, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(s.ProgramFilesPath, QStringLiteral("C:\\Programme"));
    EXPECT_EQ(s.DVDdecrypterPath, QStringLiteral("DVD Decrypter\\DVDDecrypter.exe"));
    EXPECT_EQ(s.CloneDVDPath, QStringLiteral("Elaborate Bytes\\CloneDVD2\\CloneDVD2.exe"));
    EXPECT_EQ(s.PowerDVDPath, QStringLiteral("CyberLink\\PowerDVD\\PowerDVD.exe"));
    EXPECT_EQ(s.CodeKey, 145);
    EXPECT_EQ(s.TimeouT, 250);
    EXPECT_EQ(s.DBOXpassword, QStringLiteral("dbox2"));
}

TEST(SettingsPath, BesideTheProgram) {
    EXPECT_EQ(SettingsFilePath(), QCoreApplication::applicationDirPath() + "/Kanalino.ini");
}

// ---- Saving -------------------------------------------------------------------------------

TEST_F(SettingsFileTest, SavingWithoutAFileWritesTheSevenKeysInOrder) {
    SaveSettings(Path(), LoadSettings(Path()));
    EXPECT_EQ(Bytes(), "[INI]\r\n"
                       "TimeouT=300\r\n"
                       "DBOXip=\r\n"
                       "ProgramFilesPath=\r\n"
                       "DVDdecrypterPath=\r\n"
                       "CloneDVDPath=\r\n"
                       "PowerDVDPath=\r\n"
                       "CodeKey=27\r\n");
    const Settings again = LoadSettings(Path());
    EXPECT_TRUE(again.DBOXip.isEmpty());
    EXPECT_EQ(again.TimeouT, 300);
    EXPECT_EQ(again.CodeKey, 27);
    for (const char* key :
         {"DBOXip", "ProgramFilesPath", "DVDdecrypterPath", "CloneDVDPath", "PowerDVDPath"})
        EXPECT_EQ(ini::ReadSetting(Path(), QString::fromLatin1(key)), std::nullopt) << key;
}

// Loading and saving back, as a start followed by a close by the system.
struct RoundTripCase {
    const char* what;
    std::string before;
    std::string after;
};

class SettingsRoundTripTest : public SettingsFileTest,
                              public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SettingsRoundTripTest, CloseWritesTheFieldsBack) {
    const RoundTripCase& c = GetParam();
    Put(c.before);
    SaveSettings(Path(), LoadSettings(Path()));
    EXPECT_EQ(Bytes(), c.after) << c.what;
}

const std::string k60 = "h123456789012345678901234567890123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRoundTripTest,
    ::testing::Values(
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

TEST_F(SettingsFileTest, SaveEqualsSevenSuccessiveWrites) {
    const std::string start = "[INI]\nDBOXpassword=x\nCodeKey=9\n; end\n[B]\nTimeouT=1\n";
    Settings s;
    s.DBOXip = QStringLiteral("10.1.1.1");
    s.ProgramFilesPath = QStringLiteral("C:\\Programme");
    s.CloneDVDPath = QStringLiteral("Clone\\CloneDVD2.exe");
    s.DBOXpassword = QStringLiteral("must not be written");
    s.TimeouT = -7;
    s.CodeKey = 145;

    Put(start);
    SaveSettings(Path(), s);

    Put(start, "Seven.ini");
    const QString seven = Path("Seven.ini");
    ini::WriteSetting(seven, QStringLiteral("TimeouT"), s.TimeouT);
    ini::WriteSetting(seven, QStringLiteral("DBOXip"), s.DBOXip);
    ini::WriteSetting(seven, QStringLiteral("ProgramFilesPath"), s.ProgramFilesPath);
    ini::WriteSetting(seven, QStringLiteral("DVDdecrypterPath"), s.DVDdecrypterPath);
    ini::WriteSetting(seven, QStringLiteral("CloneDVDPath"), s.CloneDVDPath);
    ini::WriteSetting(seven, QStringLiteral("PowerDVDPath"), s.PowerDVDPath);
    ini::WriteSetting(seven, QStringLiteral("CodeKey"), s.CodeKey);

    EXPECT_EQ(Bytes(), Bytes("Seven.ini"));
    EXPECT_EQ(Bytes(), "[INI]\nDBOXpassword=x\nCodeKey=145\nTimeouT=-7\nDBOXip=10.1.1.1\n"
                       "ProgramFilesPath=C:\\Programme\nDVDdecrypterPath=\n"
                       "CloneDVDPath=Clone\\CloneDVD2.exe\nPowerDVDPath=\n; end\n[B]\nTimeouT=1\n");
}

TEST_F(SettingsFileTest, SaveKeepsPermissions) {
    Put("[INI]\n");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(Path(), mode));
    SaveSettings(Path(), Settings{});
    EXPECT_EQ(QFile::permissions(Path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
    EXPECT_EQ(LoadSettings(Path()).TimeouT, 300);
}

} // namespace
