// What a typed box address may be: an IPv4 address in full, an IPv6 address or a host name,
// blanks around it left out; no port, no web address, nothing longer than a name can be. Each
// one taken is one the settings file keeps.
#include "box/BoxAddress.h"
#include "settings/SettingsFile.h"
#include "support/QtPrinters.h"
#include "support/TypedAddressCases.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

class TypedAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(TypedAddress, IsTakenOrHasItsFault) {
    EXPECT_EQ(addressFault(GetParam().typed), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Addresses, TypedAddress, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every address taken is one the settings file keeps: as DBOXip, and in a known box's section
// (a section whose address the settings cannot use is skipped).
TEST(TypedAddresses, TheOnesTakenAreKeptByTheSettings) {
    for (const AddressCase& c : kAddressCases) {
        if (c.fault != AddressFault::None)
            continue;
        SCOPED_TRACE(c.name);
        const QByteArray address = c.typed.trimmed().toLatin1();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Kanalino.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[INI]\r\nDBOXip=" + address + "\r\n[Box 1]\r\nAddress=" + address +
                   "\r\nKind=neutrino\r\n");
        file.close();
        const Settings read = loadSettings(path);
        EXPECT_EQ(read.boxAddress, c.typed.trimmed());
        ASSERT_EQ(read.knownBoxes.size(), 1);
        EXPECT_EQ(read.knownBoxes.front().box.address, c.typed.trimmed());
    }
}
} // namespace
