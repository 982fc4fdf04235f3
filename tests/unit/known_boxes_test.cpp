/*
 * Checks the list of known boxes, the reading and writing of several sections in one profile text,
 * and the settings file that joins the two. KnownBoxes keeps the box used last in front, one entry
 * for each address and at most kMost of them. In the file the place in that list is the number of
 * the [Box n] section, while [INI] describes the current box and holds its password. The file
 * tests put() a text, load it and in part save it again; the round trips compare bytes() exactly,
 * so key order and line ends count as much as the values.
 */
#include "settings/KnownBoxes.h"
#include "settings/ProfileText.h"
#include "settings/SettingsFile.h"

#include "support/IniFileFolder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

using namespace kanalino;

namespace {

// The third field, the name, is the address too, which is also what loading gives a section
// without a Name. User, MAC and password stay empty.
KnownBox box(const QString& address, const QString& kind = QStringLiteral("telnet")) {
    return {{address, kind, address, {}, {}}, {}};
}

QStringList addresses(const QList<KnownBox>& boxes) {
    QStringList list;
    for (const KnownBox& b : boxes)
        list.append(b.box.address);
    return list;
}

// ---- The list ----------------------------------------------------------------------------

TEST(KnownBoxes, UseMovesTheBoxToTheFront) {
    KnownBoxes known;
    known.use(box(QStringLiteral("10.0.0.1")));
    known.use(box(QStringLiteral("10.0.0.2")));
    known.use(box(QStringLiteral("10.0.0.3")));
    EXPECT_EQ(addresses(known.boxes()),
              QStringList({QStringLiteral("10.0.0.3"), QStringLiteral("10.0.0.2"),
                           QStringLiteral("10.0.0.1")}));
    // This box is already in the list, in last place: use() moves it to the front instead of
    // adding a second entry, so the list stays at three.
    known.use(box(QStringLiteral("10.0.0.1"), QStringLiteral("enigma2")));
    EXPECT_EQ(addresses(known.boxes()),
              QStringList({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.3"),
                           QStringLiteral("10.0.0.2")}));
    EXPECT_EQ(known.boxes().front().box.kind, QStringLiteral("enigma2")) << "the new details count";
}

TEST(KnownBoxes, TheThirteenthDropsTheOldest) {
    KnownBoxes known;
    // Thirteen addresses for twelve places: the thirteenth ends up in front and the second at the
    // back, since the first one used is the first to go.
    for (int i = 1; i <= 13; ++i)
        known.use(box(QStringLiteral("10.0.0.%1").arg(i)));
    ASSERT_EQ(known.boxes().size(), KnownBoxes::kMost);
    EXPECT_EQ(known.boxes().front().box.address, QStringLiteral("10.0.0.13"));
    EXPECT_EQ(known.boxes().back().box.address, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(known.find(QStringLiteral("10.0.0.1")), nullptr);
}

TEST(KnownBoxes, HostNamesMatchWithoutRegardToCase) {
    // The constructor applies the same rule as the lookups: the second entry differs from the
    // first only in letter case and is dropped.
    KnownBoxes known({box(QStringLiteral("Wohnzimmer")), box(QStringLiteral("wohnzimmer")),
                      box(QStringLiteral("10.0.0.9"))});
    EXPECT_EQ(addresses(known.boxes()),
              QStringList({QStringLiteral("Wohnzimmer"), QStringLiteral("10.0.0.9")}))
        << "the first of an address is kept";
    ASSERT_NE(known.find(QStringLiteral("WOHNZIMMER")), nullptr);
    // change() runs the function on the entry it finds and returns true; for an address that is
    // not in the list it returns false.
    EXPECT_TRUE(known.change(QStringLiteral("wohnZimmer"),
                             [](KnownBox& b) { b.box.name = QStringLiteral("Vu+ Uno 4K SE"); }));
    EXPECT_EQ(known.boxes().front().box.name, QStringLiteral("Vu+ Uno 4K SE"));
    EXPECT_FALSE(known.change(QStringLiteral("10.0.0.10"), [](KnownBox&) {}));
}

// ---- Several sections of the profile format ----------------------------------------------

TEST(ProfileSections, EachSectionIsReadFromItsFirstPlace) {
    // The later [Box 2] has an Address as well, which must be passed over because [ box 2 ] came
    // first.
    const QByteArray file("[INI]\r\nDBOXip=1\r\n[ box 2 ]\r\nAddress=b\r\n[Box 1]\r\nAddress=a\r\n"
                          "Name\r\n[Box 2]\r\nAddress=late\r\n[Other]\r\nAddress=x\r\n");
    // The result has one list for each section asked for, in the order of the request, and in it
    // one optional for each key.
    const auto values = profile::readSections(
        file, {{QStringLiteral("INI"), {QStringLiteral("DBOXip"), QStringLiteral("Address")}},
               {QStringLiteral("Box 1"), {QStringLiteral("Address"), QStringLiteral("Name")}},
               {QStringLiteral("Box 2"), {QStringLiteral("Address")}},
               {QStringLiteral("Box 3"), {QStringLiteral("Address")}}});
    ASSERT_EQ(values.size(), 4);
    EXPECT_EQ(values[0][0], QStringLiteral("1"));
    // [INI] has no Address of its own, and those of the box sections must not show up in it.
    EXPECT_EQ(values[0][1], std::nullopt);
    EXPECT_EQ(values[1][0], QStringLiteral("a"));
    EXPECT_EQ(values[1][1], std::nullopt) << "a key without a value";
    EXPECT_EQ(values[2][0], QStringLiteral("b")) << "blanks and letter case of a name";
    // There is no [Box 3] in the text, yet its place in the result is kept.
    EXPECT_EQ(values[3][0], std::nullopt);
}

TEST(ProfileSections, WritesChangeTheirOwnSectionAndAddMissingOnesInOrder) {
    // Name stands only in the second [Box 1]. The writer changes the first one alone, finds no
    // Name there and adds it after Address, so Name=x further down stays as it is.
    const QByteArray file("[INI]\nDBOXip=1\n\n[Box 1]\nAddress=a\n; before 2\n[Box 1]\nName=x\n");
    // The writes do not follow the order of the file. Sections the file has are changed where they
    // stand, and the missing ones are appended in the order given, Box 2 before Box 3. A closing
    // bracket within a name would end the section header early, so the write for "Bad]" leaves no
    // trace.
    const QByteArray out = profile::applyWrites(
        file, QList<profile::SectionWrites>{
                  {QStringLiteral("Box 2"), {{QStringLiteral("Address"), QStringLiteral("c")}}},
                  {QStringLiteral("Box 1"),
                   {{QStringLiteral("Address"), QStringLiteral("b")},
                    {QStringLiteral("Name"), QStringLiteral("B")}}},
                  {QStringLiteral("INI"), {{QStringLiteral("DBOXip"), QStringLiteral("2")}}},
                  {QStringLiteral("Box 3"), {{QStringLiteral("Address"), QStringLiteral("d")}}},
                  {QStringLiteral("Bad]"), {{QStringLiteral("Address"), QStringLiteral("e")}}},
              });
    EXPECT_EQ(out.toStdString(), "[INI]\nDBOXip=2\n\n[Box 1]\nAddress=b\nName=B\n; before 2\n"
                                 "[Box 1]\nName=x\n[Box 2]\nAddress=c\n[Box 3]\nAddress=d\n");
}

TEST(ProfileSections, ASectionAddedToAFileWithoutALastLineEnd) {
    // The text stops right after A=1, so a line end has to go in before B=2 or the two would run
    // together. The added lines end in CR LF like those already there.
    EXPECT_EQ(
        profile::applyWrites(
            QByteArray("[INI]\r\nA=1"),
            QList<profile::SectionWrites>{
                {QStringLiteral("INI"), {{QStringLiteral("B"), QStringLiteral("2")}}},
                {QStringLiteral("Box 1"), {{QStringLiteral("Address"), QStringLiteral("a")}}}})
            .toStdString(),
        "[INI]\r\nA=1\r\nB=2\r\n[Box 1]\r\nAddress=a\r\n");
}

// A key added to the file's last section stays in it, whatever the order of the writes: the
// bytes are those of the writes made one section after the other.
TEST(ProfileSections, AKeyAddedToTheLastSectionGoesBeforeTheNewSections) {
    // The new [Box 2] and the Mac of [Box 1] both belong right after Address=a, and the write for
    // Box 2 comes first. Mac must still be placed ahead of the new header, or it would become a
    // key of [Box 2].
    const QList<profile::SectionWrites> writes{
        {QStringLiteral("Box 2"), {{QStringLiteral("Address"), QStringLiteral("b")}}},
        {QStringLiteral("Box 1"), {{QStringLiteral("Mac"), QStringLiteral("m")}}},
        {QStringLiteral("Box 3"), {{QStringLiteral("Address"), QStringLiteral("c")}}}};
    for (const char* file : {"[Box 1]\r\nAddress=a\r\n", "[Box 1]\r\nAddress=a"}) {
        // The yardstick for the joint call: one section at a time, [Box 2] is already in the text
        // when Mac is added, so Mac goes in above it.
        QByteArray oneByOne(file);
        for (const profile::SectionWrites& section : writes)
            oneByOne = profile::applyWrites(oneByOne, QList<profile::SectionWrites>{section});
        EXPECT_EQ(oneByOne.toStdString(), "[Box 1]\r\nAddress=a\r\nMac=m\r\n[Box 2]\r\n"
                                          "Address=b\r\n[Box 3]\r\nAddress=c\r\n")
            << file;
        EXPECT_EQ(profile::applyWrites(QByteArray(file), writes), oneByOne) << file;
    }
}

// ---- The settings file -------------------------------------------------------------------

class KnownBoxesFileTest : public ::testing::Test, protected test::IniFileFolder {};

// Has no box section at all; loaded and saved without a change it must come back byte for byte.
const std::string kIniOnly = "[INI]\r\nDBOXip=192.168.1.20\r\nDBOXpassword=dbox2\r\nTimeouT=300\r\n"
                             "ProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\n"
                             "PowerDVDPath=\r\nCodeKey=27\r\n";

// [Box 1] is the current box and so has no Password line: its password is DBOXpassword in [INI].
// [Box 3] is not current and carries its own.
const std::string kThreeBoxes =
    "[INI]\r\nDBOXip=192.168.1.30\r\nDBOXpassword=geheim\r\nTimeouT=300\r\n"
    "ProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"
    "BoxKind=enigma2\r\nBoxUser=root\r\nBoxMac=00:11:22:33:44:66\r\n"
    "[Box 1]\r\nAddress=192.168.1.30\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\nUser=root\r\n"
    "Mac=00:11:22:33:44:66\r\n"
    "[Box 2]\r\nAddress=192.168.1.21\r\nKind=neutrino\r\nName=192.168.1.21\r\n"
    "Mac=00:11:22:33:44:55\r\n"
    "[Box 3]\r\nAddress=192.168.1.20\r\nKind=telnet\r\nName=192.168.1.20\r\nPassword=dbox2\r\n";

TEST_F(KnownBoxesFileTest, AFileWithIniOnlyReadsAndWritesAsBefore) {
    put(kIniOnly);
    const Settings s = loadSettings(path());
    // DBOXip names a box, but loading does not turn it into a known box.
    EXPECT_TRUE(s.knownBoxes.isEmpty());
    saveSettings(path(), s);
    EXPECT_EQ(bytes(), kIniOnly);
}

// A lone known box that is also the current one would only repeat [INI], so it gets no section.
// This holds only while the file has no box section yet.
TEST_F(KnownBoxesFileTest, TheCurrentBoxAloneGetsNoSectionOfItsOwn) {
    struct Case {
        const char* what;
        std::string file;
        const char* known; // the one known box's address
        std::string after;
    };
    const std::string ini = "[INI]\nDBOXip=10.0.0.1\nTimeouT=300\nProgramFilesPath=\n"
                            "DVDdecrypterPath=\nCloneDVDPath=\nPowerDVDPath=\nCodeKey=27\n";
    std::string host = ini;
    // 8 is the length of the address taken out. With a host name in its place the second case
    // differs from DBOXip in letter case alone.
    host.replace(host.find("10.0.0.1"), 8, "box.local");
    // The new section in the third case has Kind and Name but no lines for the empty user, MAC and
    // password.
    for (const Case& c : {
             Case{"the current box alone", ini, "10.0.0.1", ini},
             Case{"the current box alone, in another letter case", host, "BOX.local", host},
             Case{"another box", ini, "10.0.0.2",
                  ini + "[Box 1]\nAddress=10.0.0.2\nKind=telnet\nName=10.0.0.2\n"},
             Case{"a file that has box sections keeps them up to date",
                  ini + "[Box 1]\nAddress=10.0.0.1\n", "10.0.0.1",
                  ini + "[Box 1]\nAddress=10.0.0.1\nKind=telnet\nName=10.0.0.1\n"},
         }) {
        put(c.file);
        Settings s = loadSettings(path());
        // Replaces whatever was loaded, so in the last case the Kind and Name added to the section
        // are those from box().
        s.knownBoxes = {box(QString::fromLatin1(c.known))};
        saveSettings(path(), s);
        EXPECT_EQ(bytes(), c.after) << c.what;
    }
}

TEST_F(KnownBoxesFileTest, KnownBoxesRoundTripByteForByte) {
    put(kThreeBoxes);
    const Settings s = loadSettings(path());
    ASSERT_EQ(s.knownBoxes.size(), 3);
    // The inner braces hold address, kind, name, user and MAC; the password stands outside them,
    // as it is no part of the box's identity.
    EXPECT_EQ(s.knownBoxes[0], (KnownBox{{QStringLiteral("192.168.1.30"), QStringLiteral("enigma2"),
                                          QStringLiteral("Vu+ Uno 4K SE"), QStringLiteral("root"),
                                          QStringLiteral("00:11:22:33:44:66")},
                                         QStringLiteral("geheim")}))
        << "the current box's password is DBOXpassword";
    EXPECT_EQ(s.knownBoxes[2].password, QStringLiteral("dbox2"));
    saveSettings(path(), s);
    EXPECT_EQ(bytes(), kThreeBoxes);
}

// A box behind https:// and one whose scheme its section says, each with the certificate
// accepted for it, as Base64 of its SHA-256 (44 characters: within the 49 a value reads as).
TEST_F(KnownBoxesFileTest, TheSchemeAndThePinnedCertificateOfEachBoxRoundTrip) {
    // Neither of the two https boxes is the current one, so their scheme and certificate have to
    // come from their own sections.
    const std::string file =
        "[INI]\r\nDBOXip=192.168.1.20\r\nTimeouT=300\r\nProgramFilesPath=\r\n"
        "DVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"
        "[Box 1]\r\nAddress=https://[fd00::30]:8443/\r\nKind=enigma2\r\n"
        "CertSha256=q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=\r\nName=Vu+\r\n"
        "[Box 2]\r\nAddress=box.lan\r\nKind=neutrino\r\nScheme=https\r\n"
        "CertSha256=ASNFZ4mrze8BI0VniavN7wEjRWeJq83vASNFZ4mrze8=\r\nName=box.lan\r\n"
        "[Box 3]\r\nAddress=192.168.1.20\r\nKind=telnet\r\nName=192.168.1.20\r\n";
    put(file);
    const Settings s = loadSettings(path());
    ASSERT_EQ(s.knownBoxes.size(), 3);
    const BoxIdentity& first = s.knownBoxes[0].box;
    // The address is kept as written, with scheme, port and final slash. host() takes the name out
    // of it without the IPv6 brackets, and givenWebPort() the number.
    EXPECT_EQ(first.address, QStringLiteral("https://[fd00::30]:8443/"));
    EXPECT_EQ(first.host(), QStringLiteral("fd00::30"));
    EXPECT_EQ(first.givenWebPort(), 8443);
    EXPECT_TRUE(first.usesTls());
    EXPECT_EQ(first.certSha256, QStringLiteral("q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80="));
    const BoxIdentity& second = s.knownBoxes[1].box;
    EXPECT_EQ(second.host(), QStringLiteral("box.lan"));
    // 0 stands for an address that names no port. That this box uses TLS comes from its Scheme
    // line alone.
    EXPECT_EQ(second.givenWebPort(), 0);
    EXPECT_TRUE(second.usesTls());
    EXPECT_FALSE(s.knownBoxes[2].box.usesTls());
    saveSettings(path(), s);
    EXPECT_EQ(bytes(), file);
}

TEST_F(KnownBoxesFileTest, SwitchingMovesThePasswordsBetweenIniAndTheSections) {
    put(kThreeBoxes);
    Settings s = loadSettings(path());
    // The telnet box of [Box 3] becomes current.
    KnownBoxes known(s.knownBoxes);
    // The boxes in places 1, 2, 3 now stand in the order 3, 1, 2. Sections are numbered by place,
    // so each of the three takes over the values of another box.
    known.use(s.knownBoxes[2]);
    s.knownBoxes = known.boxes();
    // Moving a box to the front of the list does not make it current: address, kind, user and MAC
    // of the current box are fields of their own and have to be set as well.
    s.boxAddress = QStringLiteral("192.168.1.20");
    s.boxKind = QStringLiteral("telnet");
    s.boxUser = QString();
    s.boxMac = QString();
    // The password to be saved has its own field, apart from the one that is read back below.
    s.passwordToWrite = QStringLiteral("dbox2");
    saveSettings(path(), s);
    // A value that is now empty clears the line it had, such as User in [Box 1] or Password in
    // [Box 3], but adds none where there was no line. The box that was current has lost its place
    // in [INI], so [Box 2] gains a Password line.
    EXPECT_EQ(bytes(),
              "[INI]\r\nDBOXip=192.168.1.20\r\nDBOXpassword=dbox2\r\nTimeouT=300\r\n"
              "ProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\nPowerDVDPath=\r\n"
              "CodeKey=27\r\nBoxKind=telnet\r\nBoxUser=\r\nBoxMac=\r\n"
              "[Box 1]\r\nAddress=192.168.1.20\r\nKind=telnet\r\nName=192.168.1.20\r\n"
              "User=\r\nMac=\r\n"
              // Each key changes on its own line: a section's lines keep their order.
              "[Box 2]\r\nAddress=192.168.1.30\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\n"
              "Mac=00:11:22:33:44:66\r\nUser=root\r\nPassword=geheim\r\n"
              "[Box 3]\r\nAddress=192.168.1.21\r\nKind=neutrino\r\nName=192.168.1.21\r\n"
              "Password=\r\nMac=00:11:22:33:44:55\r\n");
    const Settings again = loadSettings(path());
    // Equal even though [Box 1] has no Password line, since loading fills in the password from
    // DBOXpassword.
    EXPECT_EQ(again.knownBoxes, s.knownBoxes);
    EXPECT_EQ(again.password, QStringLiteral("dbox2"));
}

TEST_F(KnownBoxesFileTest, TheThirteenthBoxDropsTheOldest) {
    // The current box is the newest of the thirteen, so it heads the list and takes up one of the
    // twelve places.
    put("[INI]\nDBOXip=10.0.0.13\n");
    Settings s = loadSettings(path());
    KnownBoxes known;
    for (int i = 1; i <= 13; ++i)
        known.use(box(QStringLiteral("10.0.0.%1").arg(i)));
    s.knownBoxes = known.boxes();
    saveSettings(path(), s);
    const Settings again = loadSettings(path());
    ASSERT_EQ(again.knownBoxes.size(), 12);
    EXPECT_EQ(again.knownBoxes.front().box.address, QStringLiteral("10.0.0.13"));
    EXPECT_EQ(again.knownBoxes.back().box.address, QStringLiteral("10.0.0.2"));
    // Twelve entries need the numbers 1 to 12; a thirteenth header would mean that the dropped box
    // was still written.
    EXPECT_EQ(bytes().find("[Box 13]"), std::string::npos);
}

TEST_F(KnownBoxesFileTest, ADamagedSectionIsSkippedWithTheRestKept) {
    // [Box 2] has no Address, that of [Box 3] is no host, and [Box 5] repeats [Box 1]. Reading
    // goes on past each of them, so [Box 6] becomes the second entry: a gap in the numbers does
    // not end the list.
    const std::string file = "[INI]\nDBOXip=10.0.0.1\n"
                             "[Box 1]\nAddress=10.0.0.1\n"
                             "[Box 2]\nKind=neutrino\nName=no address\n"
                             "[Box 3]\nAddress=not a host\n"
                             "[Box 4]\nAddress=\"\"\n"
                             "[Box 5]\nAddress=10.0.0.1\nName=a second of one address\n"
                             "[Box 6]\nAddress=box.local\nKind=neutrino\n";
    put(file);
    const Settings s = loadSettings(path());
    ASSERT_EQ(s.knownBoxes.size(), 2);
    EXPECT_EQ(s.knownBoxes[0].box.address, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(s.knownBoxes[0].box.name, QStringLiteral("10.0.0.1")) << "no name: the address";
    EXPECT_EQ(s.knownBoxes[1], (KnownBox{{QStringLiteral("box.local"),
                                          QStringLiteral("neutrino"),
                                          QStringLiteral("box.local"),
                                          {},
                                          {}},
                                         {}}));
}

} // namespace
