// A start without a box address, offscreen: the words "Set up your box" has for an address that
// is none, the kinds it offers, "Later", and the contact that waits for an address; with the
// remote put together: a known box entered by hand keeps its credentials, Enter in the
// remote's own address box answers too.
#include "app/BoxSwitcher.h"
#include "app/FirstStart.h"
#include "app/Remote.h"
#include "app/RemoteWindow.h"
#include "app/SetupDialog.h"
#include "box/BoxAddress.h"
#include "box/BoxLink.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/TypedAddressCases.h"
#include "support/WindowRig.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// What was posted so far (a queued call) has run.
void runPosted() {
    QCoreApplication::processEvents();
}

// "Enter the address…": a typed address that is none gets its word and is not taken; one that
// is goes out with the chosen kind, blanks around it left out.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&dialog, &SetupDialog::addressGiven,
                         [this](const QString& address, const QString& kind) {
                             given.append({address, kind});
                         });
        QObject::connect(&dialog, &SetupDialog::laterChosen, [this] { ++later; });
        dialog.present(QStringLiteral("telnet"));
        dialog.enterButton().click();
    }

    SetupDialog dialog;
    QList<QPair<QString, QString>> given;
    int later = 0;
};

TEST_F(SetupDialogTest, ABadAddressGetsItsWordAndIsNotTaken) {
    for (const AddressCase& c : kAddressCases) {
        if (c.fault == AddressFault::None)
            continue;
        SCOPED_TRACE(c.name);
        dialog.addressBox().setText(c.typed);
        dialog.useButton().click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.enteringAddress());
        EXPECT_FALSE(dialog.problem().isHidden());
        EXPECT_EQ(dialog.problem().text(), SetupDialog::faultText(c.fault));
        EXPECT_EQ(dialog.addressBox().accessibleDescription(), dialog.problem().text());
        EXPECT_FALSE(dialog.problem().text().isEmpty());
        EXPECT_EQ(dialog.addressBox().text(), c.typed) << "what was typed stays to be put right";
    }
    EXPECT_TRUE(given.isEmpty());
    EXPECT_EQ(later, 0);
}

// The close writes the address as DBOXip, and a start reads back 49 characters of it.
TEST_F(SetupDialogTest, AnAddressLongerThanTheSettingsKeepIsNotTaken) {
    const QString fifty = QString(46, u'a') + QStringLiteral(".box");
    ASSERT_EQ(addressFault(fifty), AddressFault::None);
    dialog.addressBox().setText(fifty);
    dialog.useButton().click();
    EXPECT_TRUE(given.isEmpty());
    EXPECT_EQ(dialog.problem().text(), SetupDialog::faultText(AddressFault::TooLong));
    dialog.addressBox().setText(fifty.mid(1));
    dialog.useButton().click();
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given.front().first, fifty.mid(1));
}

TEST_F(SetupDialogTest, AGoodAddressGoesOutWithTheChosenKind) {
    QComboBox& kinds = dialog.kindBox();
    ASSERT_EQ(kinds.count(), 3);
    EXPECT_EQ(kinds.itemText(0), QStringLiteral("old box (telnet)"));
    EXPECT_EQ(kinds.itemText(1), QStringLiteral("Neutrino"));
    EXPECT_EQ(kinds.itemText(2), QStringLiteral("Enigma2"));
    EXPECT_EQ(kinds.currentData().toString(), QStringLiteral("telnet"));
    kinds.setCurrentIndex(2);
    dialog.addressBox().setText(QStringLiteral("  192.168.1.30 "));
    dialog.useButton().click();
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given.front().first, QStringLiteral("192.168.1.30"));
    EXPECT_EQ(given.front().second, QStringLiteral("enigma2"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(later, 0) << "an answer is no Later";
}

TEST_F(SetupDialogTest, TheSettingsKindIsOfferedAndBackShowsTheChoices) {
    dialog.backButton().click();
    EXPECT_FALSE(dialog.enteringAddress());
    dialog.present(QStringLiteral(" Neutrino "));
    EXPECT_EQ(dialog.kindBox().currentData().toString(), QStringLiteral("neutrino"));
    dialog.present(QStringLiteral("something else"));
    EXPECT_EQ(dialog.kindBox().currentData().toString(), QStringLiteral("telnet"));
    dialog.laterButton().click();
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(dialog.isVisible());
}

// The contact waits for an address: nothing starts until a box with one is made current, or
// the person says later; a start with an address starts at once.
TEST(FirstStartContact, WaitsForABoxWithAnAddress) {
    BoxLink link(QString(), {.telnet = unusedTcpPort(), .http = unusedTcpPort()});
    FirstStart first(link);
    int wanted = 0;
    int came = 0;
    QObject::connect(&first, &FirstStart::addressWanted, [&] { ++wanted; });
    QObject::connect(&first, &FirstStart::addressCame, [&] { ++came; });
    first.start();
    EXPECT_EQ(wanted, 1);
    EXPECT_TRUE(first.waiting());
    QTimer& login = TestAccess::loginTimer(TestAccess::telnet(link));
    EXPECT_FALSE(login.isActive());

    // A box without an address, or an address typed but not yet entered, is no answer.
    link.setBox({.address = QStringLiteral(" ")}, QString());
    link.setAddress(QStringLiteral("10.0.0"));
    runPosted();
    EXPECT_TRUE(first.waiting());
    EXPECT_FALSE(TestAccess::loginTimer(TestAccess::telnet(link)).isActive());

    link.setBox({.address = QStringLiteral("127.0.0.1")}, QString());
    EXPECT_TRUE(waitUntil([&] { return !first.waiting(); }));
    EXPECT_EQ(came, 1);
    EXPECT_TRUE(TestAccess::loginTimer(TestAccess::telnet(link)).isActive());
    first.later();
    link.setBox({.address = QStringLiteral("127.0.0.2")}, QString());
    runPosted();
    EXPECT_EQ(came, 1);
    EXPECT_EQ(wanted, 1);
}

TEST(FirstStartContact, LaterStartsWithoutAnAddress) {
    BoxLink link(QString(), {.telnet = unusedTcpPort(), .http = unusedTcpPort()});
    FirstStart first(link);
    first.start();
    ASSERT_TRUE(first.waiting());
    first.later();
    EXPECT_FALSE(first.waiting());
    EXPECT_TRUE(TestAccess::loginTimer(TestAccess::telnet(link)).isActive());
}

TEST(FirstStartContact, AStartWithAnAddressStartsAtOnce) {
    BoxLink link(QString(), {.telnet = unusedTcpPort(), .http = unusedTcpPort()});
    link.setBox({.address = QStringLiteral("127.0.0.1")}, QString());
    FirstStart first(link);
    int wanted = 0;
    QObject::connect(&first, &FirstStart::addressWanted, [&] { ++wanted; });
    first.start();
    EXPECT_EQ(wanted, 0);
    EXPECT_FALSE(first.waiting());
    EXPECT_TRUE(TestAccess::loginTimer(TestAccess::telnet(link)).isActive());
}

QByteArray settingsFile(const WindowRig& rig) {
    QFile file(rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings file without an address but with a password and known boxes: the dialog's kind
// for a known address is the person's word, its credentials stay; the close writes the box.
TEST(FirstStartRemote, AKnownBoxEnteredByHandKeepsItsCredentials) {
    BoxSimProcess sim(QStringLiteral("neutrino"), {});
    ASSERT_TRUE(sim.ready());
    WindowRig rig({.telnet = unusedTcpPort(), .http = sim.httpPort()},
                  "[INI]\r\nDBOXip=\r\nDBOXpassword=pw\r\n"
                  "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                  "Password=old\r\n"
                  "[Box 2]\r\nAddress=127.0.0.2\r\nKind=telnet\r\nName=127.0.0.2\r\n");
    rig.remote->start();
    SetupDialog* dialog = TestAccess::setupDialog(*rig.remote);
    ASSERT_NE(dialog, nullptr);
    dialog->enterButton().click();
    dialog->addressBox().setText(QStringLiteral("127.0.0.1"));
    dialog->kindBox().setCurrentIndex(dialog->kindBox().findData(QStringLiteral("neutrino")));
    dialog->useButton().click();
    ASSERT_TRUE(waitUntil([&] { return !TestAccess::firstStart(*rig.remote).waiting(); }));
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    EXPECT_EQ(link.kind().name, std::string("neutrino"));
    EXPECT_EQ(link.password(), QStringLiteral("old"));
    ASSERT_TRUE(sim.waitForLine("popup kanalino bereit.", 10000));
    rig.window->close();
    const QByteArray written = settingsFile(rig);
    EXPECT_TRUE(written.startsWith("[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=old\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nBoxKind=neutrino\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("[Box 1]\r\nAddress=127.0.0.1\r\nKind=neutrino\r\n"))
        << written.toStdString();
}

// Enter in the remote's own address box answers the question too: the contact starts and the
// dialog goes.
TEST(FirstStartRemote, AnAddressEnteredInTheAddressBoxStartsTheContact) {
    LoopbackTcpPeer telnet;
    WindowRig rig({.telnet = telnet.port(), .http = unusedTcpPort()}, WindowRig::NoAddress{});
    rig.remote->start();
    SetupDialog* dialog = TestAccess::setupDialog(*rig.remote);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    QLineEdit& box = *rig.window->addressBox();
    box.setText(QStringLiteral("127.0.0.1"));
    runPosted();
    EXPECT_TRUE(TestAccess::firstStart(*rig.remote).waiting()) << "typing is not entering";
    emit box.returnPressed();
    ASSERT_TRUE(waitUntil([&] { return !TestAccess::firstStart(*rig.remote).waiting(); }));
    EXPECT_FALSE(dialog->isVisible());
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    EXPECT_TRUE(TestAccess::loginTimer(TestAccess::telnet(link)).isActive());
    EXPECT_TRUE(rig.connect());
    EXPECT_TRUE(waitUntil([&] { return telnet.connectionCount() == 1; }));
}

} // namespace
