// The settings reader against the system's own: every row of the format rules is put to
// GetPrivateProfileStringA with a 50-byte buffer, as the program's settings were always read,
// and both answers must agree. The rows where the system at hand answers otherwise are listed
// below, each with the reason.

#include "settings/ProfileFile.h"
#include "support/IniReadCases.h"
#include "support/IniSection.h"
#include "support/QtPrinters.h"
#include "text/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

using kanalino::test::ReadCase;

namespace {

// What the system's reader answers for one key: the value in the ANSI code page (Windows-1252
// here), nothing for an empty one, as the program treats an empty value as absent.
std::optional<QString> systemRead(const QString& path, const char* key,
                                  const char* section = "INI") {
    char buffer[50] = {};
    const QByteArray file = QDir::toNativeSeparators(path).toLocal8Bit();
    const DWORD length =
        GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file.constData());
    if (length == 0)
        return std::nullopt;
    return kanalino::fromWindows1252(QByteArray(buffer, int(length)));
}

// Rows and keys where Wine's reader is known to answer otherwise than ours, and why. A row
// listed here is still read by both; the test requires the listed answer from the system, so
// that a change on either side shows.
struct KnownDifference {
    std::optional<QString> system; // what GetPrivateProfileStringA answers under Wine
    const char* why;
};
using Row = std::pair<std::string, std::string>; // the row's description, the key
const std::map<Row, KnownDifference>& knownDifferences() {
    static const std::map<Row, KnownDifference> differences{
        // "中😀x" in a UTF-8 file. The emoji lies outside the Basic Multilingual Plane, two
        // UTF-16 units; Wine's conversion to the ANSI code page gives each unit its own '?'.
        // The format rules give one '?' per character the code page lacks. Not checked
        // against Windows itself.
        {{"UTF-8 mark: values in Windows-1252, '?' for what it lacks", "Name"},
         {QStringLiteral("???x"), "one '?' per UTF-16 unit instead of per character"}},
    };
    return differences;
}

class ProfileReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReader, AgreesWithTheSystem) {
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kanalino.ini"));
    if (c.file) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file->data(), qint64(c.file->size()));
    }
    for (const kanalino::test::Expect& e : c.expected) {
        const QString key = QString::fromLatin1(e.key);
        const std::optional<QString> ours = kanalino::test::readIni(path, {key}).front();
        const std::optional<QString> system = systemRead(path, e.key);
        const auto known = knownDifferences().find({c.what, e.key});
        if (known != knownDifferences().end()) {
            EXPECT_EQ(system, known->second.system)
                << c.what << ": " << e.key << " (known difference: " << known->second.why << ")";
            EXPECT_EQ(ours, e.value) << c.what << ": " << e.key;
            continue;
        }
        EXPECT_EQ(ours, system) << c.what << ": " << e.key << " (ours, then the system's)";
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileReader, ::testing::ValuesIn(kanalino::test::iniReadCases()));

// The known boxes' sections: how a section's name is matched.
class ProfileSectionReader : public ::testing::TestWithParam<kanalino::test::SectionReadCase> {};

TEST_P(ProfileSectionReader, AgreesWithTheSystem) {
    const kanalino::test::SectionReadCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kanalino.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.file.data(), qint64(c.file.size()));
    file.close();
    for (const kanalino::test::SectionExpect& e : c.expected) {
        const kanalino::profile::SectionKeys asked{QString::fromLatin1(e.section),
                                                   {QString::fromLatin1(e.key)}};
        const std::optional<QString> ours =
            kanalino::profile::readFile(path, QList<kanalino::profile::SectionKeys>{asked})
                .front()
                .front();
        EXPECT_EQ(ours, systemRead(path, e.key, e.section))
            << c.what << ": " << e.section << ", " << e.key << " (ours, then the system's)";
        EXPECT_EQ(ours, e.value) << c.what << ": " << e.section << ", " << e.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileSectionReader,
                         ::testing::ValuesIn(kanalino::test::sectionReadCases()));

} // namespace
