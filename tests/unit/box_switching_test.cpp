// The known boxes and switching between them, with the remote put together: the menu's
// choices, the address box's Enter, a chosen box that asks for a login, and what the close
// writes; against the box simulator (the old box and an Enigma2 box) and a telnet peer on
// loopback.
#include "app/LoginDialog.h"
#include "app/Remote.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "support/BoxSimProcess.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/MemoryKeyring.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <optional>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Puts a whole remote together from a settings text, switches its box by menu, address box or
// command, and compares the link's state, what the box simulators log and the settings written at
// the close. A test first starts its peers, as the rig needs their ports, then starts the link or
// the remote, then switches. What comes over the network or from the keyring is waited for with
// waitUntil or waitForLine; what a switch must do at once is checked without waiting. The settings
// are compared byte for byte, so the order of keys and sections counts, and so do empty values.
QByteArray settingsFile(const WindowRig& rig) {
    QFile file(rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds a box's entry by the address in its data, because the text changes once the box's name is
// learned. The result is null for an address the menu doesn't have, so a test that isn't sure of
// the entry has to check before using it.
QAction* boxItem(RemoteWindow& window, const QString& address) {
    for (QAction* item : window.menu().boxesMenu().actions())
        if (item->data().toString() == address)
            return item;
    return nullptr;
}

// The old box on a telnet peer: once its login has got through it is known; the close writes
// no section for it, as the current box alone: [INI] describes it, as it always did.
TEST(BoxSwitching, ABoxThatAnsweredIsKnownAndAloneLeavesIniAsItWas) {
    LoopbackTcpPeer telnet;
    HttpTestServer http{HttpTestServer::Reply{}};
    WindowRig rig(telnet.port(), http.port(), "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n");
    RemoteMenu& menu = rig.window->menu();
    // With no box known the menu still holds one entry, a disabled one, so an empty list would be
    // wrong here.
    ASSERT_EQ(menu.boxesMenu().actions().size(), 1);
    EXPECT_FALSE(menu.boxesMenu().actions()[0]->isEnabled()) << "none known yet";

    ASSERT_TRUE(rig.connect());
    TelnetConnection& login = TestAccess::telnet(TestAccess::boxLink(*rig.remote));
    // These two steps after connect() bring the login to its end, and with it the box's entry in
    // the menu.
    login.performLoginStep();
    login.performLoginStep();
    ASSERT_NE(boxItem(*rig.window, QStringLiteral("127.0.0.1")), nullptr);
    EXPECT_EQ(boxItem(*rig.window, QStringLiteral("127.0.0.1"))->text(),
              QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(boxItem(*rig.window, QStringLiteral("127.0.0.1"))->isChecked());

    rig.window->close();
    // The keys the settings lacked are written with their defaults, such as TimeouT=300 and
    // CodeKey=27. A telnet box gets no BoxKind line, and there is no [Box 1] section.
    EXPECT_EQ(settingsFile(rig), "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\nTimeouT=300\r\n"
                                 "ProgramFilesPath=\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\n"
                                 "PowerDVDPath=\r\nCodeKey=27\r\n");
}

// Two known boxes, the current one an old box whose telnet port nobody listens on, the other
// the Enigma2 simulator on 127.0.0.2 asking for a login.
class LoginAsked : public ::testing::TestWithParam<bool> {
protected:
    LoginAsked()
        : box(QStringLiteral("enigma2"),
              {QStringLiteral("--listen"), QStringLiteral("127.0.0.2"), QStringLiteral("--user"),
               QStringLiteral("root"), QStringLiteral("--password"), QStringLiteral("geheim")}),
          rig(unusedTcpPort(), box.httpPort(),
              "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n"
              "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
              "[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=127.0.0.2\r\n") {}

    // Must stay above the rig: members are built in this order, and the rig's constructor asks the
    // simulator for its HTTP port.
    BoxSimProcess box;
    WindowRig rig;
};

// Runs once with the login remembered and once without. The way to the logged-in box is the same
// in both; what differs is the settings written at the close.
TEST_P(LoginAsked, AChosenBoxAskingForALoginGetsTheDialog) {
    const bool remember = GetParam();
    ASSERT_TRUE(box.ready());
    TestAccess::boxLink(*rig.remote).start();
    QAction* item = boxItem(*rig.window, QStringLiteral("127.0.0.2"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    // The address box follows the choice at once, before the box has answered.
    EXPECT_EQ(rig.window->addressBox()->text(), QStringLiteral("127.0.0.2"));

    LoginDialog& dialog = TestAccess::loginDialog(*rig.remote);
    ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); }));
    // The box was first asked without a login and refused, and that refusal is what brings up the
    // dialog.
    EXPECT_TRUE(box.lines().contains("auth refused"));
    EXPECT_EQ(dialog.passwordBox().echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.rememberBox().isChecked());
    EXPECT_EQ(dialog.userBox().text(), QString());
    dialog.userBox().setText(QStringLiteral("root"));
    dialog.passwordBox().setText(QStringLiteral("geheim"));
    dialog.rememberBox().setChecked(remember);
    dialog.accept();

    // "root:geheim"
    ASSERT_TRUE(box.waitForLine("http authorization Basic cm9vdDpnZWhlaW0="));
    // The popup shows that the login was accepted and used for the requests after it, not just
    // sent once.
    ASSERT_TRUE(box.waitForLine("popup kanalino bereit.", 10000));
    // The name and the MAC the box tells are learned.
    ASSERT_TRUE(waitUntil([&] {
        // The section began with the address as the name; the entry changes when the box has told
        // its own. The entry is looked up anew on each try instead of being kept from before the
        // switch.
        return boxItem(*rig.window, QStringLiteral("127.0.0.2"))->text() ==
               QStringLiteral("Vu+ Uno 4K SE (127.0.0.2)");
    }));
    // The MAC has to be there before the window closes, as BoxMac and the section's Mac line are
    // expected in the written settings.
    ASSERT_TRUE(waitUntil([&] { return !TestAccess::boxLink(*rig.remote).mac().isEmpty(); }));
    EXPECT_FALSE(dialog.isVisible());

    rig.window->close();
    const QByteArray written = settingsFile(rig);
    // Without "remember" neither half of the login is kept: DBOXpassword is empty and the BoxUser
    // line is missing. The box's kind and MAC are no secrets and are written in both cases.
    const QByteArray ini = remember ? "[INI]\r\nDBOXip=127.0.0.2\r\nDBOXpassword=geheim\r\n"
                                      "TimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\n"
                                      "CloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"
                                      "BoxKind=enigma2\r\nBoxUser=root\r\n"
                                      "BoxMac=00:11:22:33:44:55\r\n"
                                    : "[INI]\r\nDBOXip=127.0.0.2\r\nDBOXpassword=\r\n"
                                      "TimeouT=300\r\nProgramFilesPath=\r\nDVDdecrypterPath=\r\n"
                                      "CloneDVDPath=\r\nPowerDVDPath=\r\nCodeKey=27\r\n"
                                      "BoxKind=enigma2\r\nBoxMac=00:11:22:33:44:55\r\n";
    const QByteArray boxes =
        remember ? "[Box 1]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\n"
                   "User=root\r\nMac=00:11:22:33:44:55\r\n"
                   "[Box 2]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                   "Password=pw\r\n"
                 : "[Box 1]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\n"
                   "Mac=00:11:22:33:44:55\r\n"
                   "[Box 2]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                   "Password=pw\r\n";
    EXPECT_EQ(written, ini + boxes);
    // The password typed into the dialog must not show up in the log view, whether it is
    // remembered or not.
    EXPECT_FALSE(rig.window->logView()->toPlainText().contains(QStringLiteral("geheim")));
}

INSTANTIATE_TEST_SUITE_P(Remember, LoginAsked, ::testing::Bool());

// Enter in the address box makes the address current: a known box's with its kind.
TEST(BoxSwitching, EnterInTheAddressBoxMakesAKnownBoxCurrentWithItsKind) {
    // Started without a user and password, so this box answers at once and no dialog comes
    // between.
    BoxSimProcess box(QStringLiteral("enigma2"),
                      {QStringLiteral("--listen"), QStringLiteral("127.0.0.2")});
    ASSERT_TRUE(box.ready());
    WindowRig rig(unusedTcpPort(), box.httpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\n"
                  "[Box 1]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Wohnzimmer\r\n"
                  "Mac=00:11:22:33:44:66\r\n");
    TestAccess::boxLink(*rig.remote).start();
    QLineEdit& address = *rig.window->addressBox();
    address.setText(QStringLiteral("127.0.0.2"));
    EXPECT_EQ(TestAccess::boxLink(*rig.remote).kind().name, std::string("telnet"))
        << "typing alone switches nothing";
    // The signal is sent directly, so the test needs neither the keyboard focus nor a real key
    // press.
    emit address.returnPressed();
    // Kind and MAC are there without waiting, so they come from the box's section and not from an
    // answer of the box.
    EXPECT_EQ(TestAccess::boxLink(*rig.remote).kind().name, std::string("enigma2"));
    EXPECT_EQ(TestAccess::boxLink(*rig.remote).mac(), QStringLiteral("00:11:22:33:44:66"));
    ASSERT_TRUE(box.waitForLine("popup kanalino bereit.", 10000));
    // The popup is the last line expected, so waiting for it first makes the list complete. The
    // first line of the simulator's log is left out by mid(1).
    EXPECT_EQ(box.lines().mid(1),
              (QList<QByteArray>{"http GET /api/statusinfo", "http GET /api/getcurrent",
                                 "http GET /api/message?text=kanalino%20bereit.&type=1&timeout=10",
                                 "popup kanalino bereit."}))
        << "name and MAC known: no device details asked";
    EXPECT_EQ(boxItem(*rig.window, QStringLiteral("127.0.0.2"))->text(),
              QStringLiteral("Wohnzimmer (127.0.0.2)"));
}

// Keyboard mode from the menu is switched and announced as Scroll Lock switches it.
TEST(BoxSwitching, KeyboardModeFromTheMenuIsSwitchedAsScrollLockSwitchesIt) {
    // Nothing listens on the telnet port here: the announcements go through the web server alone.
    HttpTestServer http{HttpTestServer::Reply{}};
    WindowRig rig(unusedTcpPort(), http.port(), "[INI]\r\nDBOXip=127.0.0.1\r\n");
    QAction& mode = rig.window->menu().keyboardModeAction();
    EXPECT_EQ(mode.text(), QStringLiteral("Keyboard mode"));
    EXPECT_FALSE(mode.isChecked());
    mode.trigger();
    EXPECT_TRUE(TestAccess::keyboardMode(*rig.remote).state().latched);
    EXPECT_TRUE(mode.isChecked());
    mode.trigger();
    EXPECT_FALSE(TestAccess::keyboardMode(*rig.remote).state().latched);
    EXPECT_FALSE(mode.isChecked());
    // Each switch sends one popup with the new state, first "Keyboard Mode = DBOX", then "Keyboard
    // Mode = normal". A second popup for the same switch would make the list longer and fail.
    EXPECT_EQ(http.requestLines(),
              (QList<QByteArray>{"GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1",
                                 "GET /control/message?popup=Keyboard%20Mode%20%3D%20normal "
                                 "HTTP/1.1"}));
}

// The menu's entries, in order; "Quit" closes as the system does, writing the settings.
TEST(BoxSwitching, TheMenuHasItsEntriesAndQuitWritesTheSettings) {
    WindowRig rig(unusedTcpPort(), unusedTcpPort(), "[INI]\r\nDBOXip=127.0.0.1\r\n");
    QStringList texts;
    // Separators are actions too and have an empty text, which is why the expected list has three
    // empty strings.
    for (const QAction* action : rig.window->menu().menu().actions())
        texts.append(action->text());
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Boxes"), QStringLiteral("Find boxes on the network…"),
                         QString(), QStringLiteral("Channels…"), QStringLiteral("Watch on this PC"),
                         QStringLiteral("TV picture…"), QString(), QStringLiteral("Wake the box"),
                         QStringLiteral("Keyboard mode"), QString(), QStringLiteral("Quit")}));
    // The "Boxes" entry must open the very menu that boxesMenu() returns, since the other tests
    // look up and trigger their boxes there.
    EXPECT_EQ(rig.window->menu().menu().actions()[0]->menu(), &rig.window->menu().boxesMenu());
    rig.window->show();
    bool closed = false;
    QObject::connect(rig.window.get(), &RemoteWindow::closedBySystem, [&] { closed = true; });
    rig.window->menu().quitAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // The settings had no TimeouT line at the start, so finding one proves that the file was
    // written anew.
    EXPECT_TRUE(settingsFile(rig).contains("\r\nTimeouT=300\r\n"));
}

} // namespace

namespace {

// Three known boxes of the three kinds, one after the other from the menu: each gets its own
// login or status request, and the close leaves the last one in [INI] and each box, its
// password included, in its section, most recently used first.
TEST(BoxSwitching, ThreeBoxesOneAfterTheOther) {
    BoxSimProcess old;
    ASSERT_TRUE(old.ready());
    const QString port = QString::number(old.httpPort());
    BoxSimProcess enigma2(QStringLiteral("enigma2"),
                          {QStringLiteral("--listen"), QStringLiteral("127.0.0.2"),
                           QStringLiteral("--http-port"), port});
    // The MAC is given so that it differs from the enigma2 box's 00:11:22:33:44:55; one carried
    // over from the box before would show in the settings.
    BoxSimProcess neutrino(QStringLiteral("neutrino"),
                           {QStringLiteral("--listen"), QStringLiteral("127.0.0.3"),
                            QStringLiteral("--http-port"), port, QStringLiteral("--mac"),
                            QStringLiteral("00:11:22:33:44:77")});
    ASSERT_TRUE(enigma2.ready() && neutrino.ready());
    // At the start [INI] describes the enigma2 box and alone holds its password geheim, while the
    // telnet box has dbox2 in its own section. ProgramFilesPath has a value to show that switching
    // leaves the other settings alone.
    WindowRig rig(old.telnetPort(), old.httpPort(),
                  "[INI]\r\nDBOXip=127.0.0.2\r\nDBOXpassword=geheim\r\nTimeouT=300\r\n"
                  "ProgramFilesPath=C:\\Programme\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\n"
                  "PowerDVDPath=\r\nCodeKey=27\r\nBoxKind=enigma2\r\nBoxUser=root\r\n"
                  "BoxMac=00:11:22:33:44:55\r\n"
                  "[Box 1]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\n"
                  "User=root\r\nMac=00:11:22:33:44:55\r\n"
                  "[Box 2]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                  "Password=dbox2\r\n"
                  "[Box 3]\r\nAddress=127.0.0.3\r\nKind=neutrino\r\nName=127.0.0.3\r\n");
    TestAccess::boxLink(*rig.remote).start();
    ASSERT_TRUE(enigma2.waitForLine("popup kanalino bereit.", 10000));

    boxItem(*rig.window, QStringLiteral("127.0.0.1"))->trigger();
    // The telnet login must use the password from the box's section, not geheim, which belonged to
    // the box before.
    ASSERT_TRUE(old.waitForLine("telnet password dbox2", 10000));
    ASSERT_TRUE(old.waitForLine("popup kanalino bereit.", 10000));

    boxItem(*rig.window, QStringLiteral("127.0.0.3"))->trigger();
    ASSERT_TRUE(neutrino.waitForLine("popup kanalino bereit.", 10000));
    // The popup can come before the MAC is known, and the close below is expected to write it.
    ASSERT_TRUE(waitUntil([&] { return !TestAccess::boxLink(*rig.remote).mac().isEmpty(); }));
    QStringList items;
    // The mark after the text shows which entry is checked, so one list tests the names, the order
    // and the current box.
    for (const QAction* item : rig.window->menu().boxesMenu().actions())
        items.append(item->text() + (item->isChecked() ? QStringLiteral(" *") : QString()));
    EXPECT_EQ(items, (QStringList{QStringLiteral("127.0.0.3 *"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("Vu+ Uno 4K SE (127.0.0.2)")}));

    rig.window->close();
    EXPECT_EQ(settingsFile(rig).toStdString(),
              "[INI]\r\nDBOXip=127.0.0.3\r\nDBOXpassword=\r\nTimeouT=300\r\n"
              "ProgramFilesPath=C:\\Programme\r\nDVDdecrypterPath=\r\nCloneDVDPath=\r\n"
              "PowerDVDPath=\r\nCodeKey=27\r\nBoxKind=neutrino\r\nBoxUser=\r\n"
              "BoxMac=00:11:22:33:44:77\r\n"
              "[Box 1]\r\nAddress=127.0.0.3\r\nKind=neutrino\r\nName=127.0.0.3\r\n"
              "User=\r\nMac=00:11:22:33:44:77\r\n"
              "[Box 2]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
              "Password=dbox2\r\n"
              "[Box 3]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\n"
              "User=root\r\nMac=00:11:22:33:44:55\r\nPassword=geheim\r\n");
}

// Reading the keyring never holds up a box whose password is in the file: with a keyring that
// never answers, the start logs [INI]'s box in at once and a known box chosen with its
// Password= line is current at once; a box whose password only the keyring can have waits
// for it, at most until the wait's end.
struct KeyringWaitCase {
    const char* what;
    QByteArray settings;
    // True when the start has to hold back the login until the keyring answers or the wait ends.
    bool startWaits;
};

class KeyringWait : public ::testing::TestWithParam<KeyringWaitCase> {};

TEST_P(KeyringWait, OnlyAPasswordTheFileLacksIsWaitedFor) {
    const KeyringWaitCase& c = GetParam();
    auto keyring = std::make_unique<MemoryKeyring>();
    // With no answer ever coming, the end of the wait is all that can let a held-back login go on.
    keyring->silent = true;
    // Taken before the keyring is moved into the rig, as the pointer is null afterwards. The
    // object itself lives on in the rig, so the reference stays good for the rest of the test.
    MemoryKeyring& asked = *keyring;
    WindowRig rig(unusedTcpPort(), unusedTcpPort(), c.settings, nullptr, nullptr,
                  std::move(keyring));
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    BoxSwitcher& switcher = TestAccess::switcher(*rig.remote);
    rig.remote->start();
    // Checked right after start(), with no waiting between: a box whose password is in the file
    // must not be held up even briefly.
    EXPECT_EQ(TestAccess::started(link), !c.startWaits) << c.what;
    EXPECT_EQ(TestAccess::keyringWait(switcher).isActive(), c.startWaits) << c.what;
    EXPECT_EQ(TestAccess::keyringWait(switcher).interval(), BoxSwitcher::kKeyringWaitMs);
    EXPECT_GT(asked.pending, 0) << "the keyring is asked all the same";
    if (c.startWaits) {
        // Ends the wait by hand, so that the test doesn't have to sit through kKeyringWaitMs. The
        // timer's signal is private and can't be emitted from outside, hence the call by name.
        QMetaObject::invokeMethod(&TestAccess::keyringWait(switcher), "timeout");
        EXPECT_TRUE(TestAccess::started(link)) << c.what;
    }
    // A known box with its password in the file: current at once.
    switcher.choose(QStringLiteral("127.0.0.3"));
    // The keyring is still silent, so both the switch and the password dbox2 must come from the
    // file alone.
    EXPECT_EQ(link.address(), QStringLiteral("127.0.0.3")) << c.what;
    EXPECT_EQ(link.password(), QStringLiteral("dbox2")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyringWait,
    ::testing::Values(
        KeyringWaitCase{"DBOXpassword written: no wait",
                        "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\nMpris=0\r\n"
                        "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                        "[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=127.0.0.2\r\n"
                        "[Box 3]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=127.0.0.3\r\n"
                        "Password=dbox2\r\n",
                        false},
        KeyringWaitCase{"a box never known, no user: no wait",
                        "[INI]\r\nDBOXip=127.0.0.1\r\nMpris=0\r\n"
                        "[Box 1]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=127.0.0.3\r\n"
                        "Password=dbox2\r\n",
                        false},
        KeyringWaitCase{"a known box without a password in the file: the wait",
                        "[INI]\r\nDBOXip=127.0.0.1\r\nMpris=0\r\n"
                        "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                        "[Box 2]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=127.0.0.3\r\n"
                        "Password=dbox2\r\n",
                        true},
        KeyringWaitCase{"a user name without a password in the file: the wait",
                        "[INI]\r\nDBOXip=127.0.0.2\r\nBoxKind=enigma2\r\nBoxUser=root\r\n"
                        "Mpris=0\r\n"
                        "[Box 1]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=127.0.0.3\r\n"
                        "Password=dbox2\r\n",
                        true}));

// A box chosen while the keyring is still being asked about it is made current once the answer
// has come, with the keyring's password.
TEST(BoxSwitching, ABoxChosenWhileTheKeyringIsAskedIsCurrentWithItsAnswer) {
    auto keyring = std::make_unique<MemoryKeyring>();
    // The entry's key is made from the box's address, so it must match the Address line of [Box
    // 2], which has no password of its own.
    keyring->entries.insert(QStringLiteral("kanalino://127.0.0.3"), QStringLiteral("dbox2"));
    WindowRig rig(unusedTcpPort(), unusedTcpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\nMpris=0\r\n"
                  "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                  "[Box 2]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=127.0.0.3\r\n",
                  nullptr, nullptr, std::move(keyring));
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    rig.remote->start();
    EXPECT_TRUE(TestAccess::started(link)) << "DBOXpassword: no wait";
    TestAccess::switcher(*rig.remote).choose(QStringLiteral("127.0.0.3"));
    // choose() comes back before the switch is done. Until the answer is there the old box stays
    // current, so the new one never starts with an empty password.
    EXPECT_EQ(link.address(), QStringLiteral("127.0.0.1")) << "the keyring's answer first";
    ASSERT_TRUE(waitUntil([&] { return link.address() == QStringLiteral("127.0.0.3"); }));
    EXPECT_EQ(link.password(), QStringLiteral("dbox2"));
}

// A command for a box whose password the keyring is still being asked for (`--box`, at once
// after a start) waits until that box is current, and is carried out there.
TEST(BoxSwitching, ACommandForABoxTheKeyringIsAskedAboutWaitsForIt) {
    auto keyring = std::make_unique<MemoryKeyring>();
    keyring->entries.insert(QStringLiteral("kanalino://127.0.0.3"), QStringLiteral("dbox2"));
    WindowRig rig(unusedTcpPort(), unusedTcpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\nMpris=0\r\n"
                  "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                  "[Box 2]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=Keller\r\n",
                  nullptr, nullptr, std::move(keyring));
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    rig.remote->start();
    std::optional<CommandReply> reply;
    // No action is asked for, so the switch itself is the whole command. The box is given by its
    // name, Keller, not by its address.
    rig.remote->runCommand({.action = RemoteCommand::Action::None,
                            .argument = QString(),
                            .box = QStringLiteral("Keller")},
                           [&](const CommandReply& given) { reply = given; });
    // The reply may come long after runCommand() has returned, so the optional shows whether it
    // has come at all.
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    ASSERT_EQ(reply->lines.size(), 1);
    EXPECT_EQ(reply->lines[0].text, QStringLiteral("Keller is the current box"));
    EXPECT_EQ(reply->exitCode, 0);
    // Not waited for: once the reply is given, the box must already be current and have the
    // keyring's password.
    EXPECT_EQ(link.address(), QStringLiteral("127.0.0.3"));
    EXPECT_EQ(link.password(), QStringLiteral("dbox2"));
}

} // namespace
