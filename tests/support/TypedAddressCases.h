/*
 * Holds one table of inputs and expected faults, with no checking logic of its own. Each row is
 * self-contained, so a test can loop over the table or make one case per row, and the printer
 * labels a failing row by its name. A new rule for addresses is covered by adding a row.
 */
#pragma once

// Texts typed as a box's address, each with what keeps it from being one (None: it is one). The
// address check is tested against it, and "Set up your box" gives each fault its word.

#include "box/BoxAddress.h"

#include <QString>

#include <ostream>

namespace kanalino::test {

// One row expects exactly one fault, even where the text breaks more than one rule: an https
// address with a space inside its numbers is listed as Blank, not Malformed.
struct AddressCase {
    // The names in the table are distinct and use only letters and digits, which GoogleTest
    // requires of names for parameterized tests.
    const char* name;
    // The text as typed, with any surrounding blanks left in, since cutting them off is part of
    // what is tested.
    QString typed;
    AddressFault fault;
};

// Without this overload GoogleTest would print the raw bytes of the struct.
inline void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// Several rows sit just past a limit: a label of 64 characters where DNS allows 63, and port 65536
// where 65535 is the highest. The scheme changes what is accepted: after https a port or a lone
// closing slash is fine, but a longer path is a WebAddress, as is anything starting with http.
// Without a scheme a numeric port is the fault Port, while "dbox:http" is Malformed. An IPv6
// address needs brackets after https, yet brackets alone without a scheme are Malformed.
inline const AddressCase kAddressCases[] = {
    {"Ipv4", QStringLiteral("192.168.1.20"), AddressFault::None},
    {"Ipv4WithBlanksAround", QStringLiteral("  192.168.1.20 \t"), AddressFault::None},
    {"Loopback", QStringLiteral("127.0.0.1"), AddressFault::None},
    {"HostName", QStringLiteral("dbox.fritz.box"), AddressFault::None},
    {"HostNameEndingInADot", QStringLiteral("dbox.fritz.box."), AddressFault::None},
    {"SingleLabel", QStringLiteral("localhost"), AddressFault::None},
    {"NameWithDigitsAndUnderscore", QStringLiteral("vu_uno-4k.local"), AddressFault::None},
    {"Ipv6", QStringLiteral("fd00::1"), AddressFault::None},
    {"Ipv6Loopback", QStringLiteral("::1"), AddressFault::None},
    {"Ipv6WithZone", QStringLiteral("fe80::1%eth0"), AddressFault::None},
    {"Https", QStringLiteral("https://192.168.1.30"), AddressFault::None},
    {"HttpsInCapitals", QStringLiteral("HTTPS://192.168.1.30/"), AddressFault::None},
    {"HttpsWithPort", QStringLiteral("https://192.168.1.30:8443"), AddressFault::None},
    {"HttpsHostName", QStringLiteral("https://dreambox.local"), AddressFault::None},
    {"HttpsIpv6WithPort", QStringLiteral("https://[fd00::1]:8443"), AddressFault::None},
    {"HttpsIpv6", QStringLiteral("https://[fd00::1]"), AddressFault::None},
    {"Empty", QString(), AddressFault::Empty},
    {"Blanks", QStringLiteral("   "), AddressFault::Empty},
    {"Url", QStringLiteral("http://192.168.1.20/"), AddressFault::WebAddress},
    {"UrlWithoutPath", QStringLiteral("http://dbox"), AddressFault::WebAddress},
    {"Path", QStringLiteral("192.168.1.20/control"), AddressFault::WebAddress},
    {"HttpsWithPath", QStringLiteral("https://192.168.1.30/web"), AddressFault::WebAddress},
    {"HttpsWithBlank", QStringLiteral("https://192.168 .1.30"), AddressFault::Blank},
    {"SpaceInside", QStringLiteral("192.168. 1.20"), AddressFault::Blank},
    {"TwoWords", QStringLiteral("my box"), AddressFault::Blank},
    {"Ipv4WithPort", QStringLiteral("192.168.1.20:80"), AddressFault::Port},
    {"NameWithPort", QStringLiteral("dbox.fritz.box:8080"), AddressFault::Port},
    {"Ipv6WithPort", QStringLiteral("[fd00::1]:80"), AddressFault::Port},
    {"ThousandCharacters", QString(1000, u'a'), AddressFault::TooLong},
    {"LabelOf64", QString(64, u'a') + QStringLiteral(".box"), AddressFault::TooLong},
    {"ThreeNumbers", QStringLiteral("192.168.1"), AddressFault::Malformed},
    {"OneNumber", QStringLiteral("1"), AddressFault::Malformed},
    {"NumberAbove255", QStringLiteral("192.168.1.300"), AddressFault::Malformed},
    {"FiveNumbers", QStringLiteral("1.2.3.4.5"), AddressFault::Malformed},
    {"TwoDots", QStringLiteral("dbox..box"), AddressFault::Malformed},
    {"HyphenFirst", QStringLiteral("-dbox"), AddressFault::Malformed},
    {"Umlaut", QStringLiteral("büro.box"), AddressFault::Malformed},
    {"ColonNoPort", QStringLiteral("dbox:http"), AddressFault::Malformed},
    {"Brackets", QStringLiteral("[fd00::1]"), AddressFault::Malformed},
    {"Quote", QStringLiteral("\"dbox\""), AddressFault::Malformed},
    {"HttpsAlone", QStringLiteral("https://"), AddressFault::Malformed},
    {"HttpsPortZero", QStringLiteral("https://192.168.1.30:0"), AddressFault::Malformed},
    {"HttpsPortTooLarge", QStringLiteral("https://192.168.1.30:65536"), AddressFault::Malformed},
    {"HttpsIpv6WithoutBrackets", QStringLiteral("https://fd00::1"), AddressFault::Malformed},
    {"HttpsBadHost", QStringLiteral("https://192.168.1"), AddressFault::Malformed},
};

} // namespace kanalino::test
