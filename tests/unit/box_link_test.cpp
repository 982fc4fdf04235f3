// The box link as one piece: its address and its own announcements, against a real telnet
// peer and a real web server on loopback.
#include "box/BoxLink.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Puts a BoxLink between a telnet peer and a web server on loopback and counts the signals it
// sends. The tests set the address first, then step the login by hand or announce directly, and
// compare the exact bytes that reach the two servers with the number of announced and
// addressChanged signals. Telnet text arrives some time after it is sent, so it is waited for; web
// requests are compared straight after the call that causes them.
struct Rig {
    Rig() {
        QObject::connect(&link, &BoxLink::announced, [this] { ++announced; });
        QObject::connect(&link, &BoxLink::addressChanged,
                         [this](const QString& address) { addresses << address; });
    }

    LoopbackTcpPeer telnet;
    HttpTestServer web{HttpTestServer::Reply{}};
    QTemporaryDir folder;
    // Members are built in the order they are declared, so the two servers and the folder must
    // stay above the link, which takes their ports and path.
    BoxLink link{folder.path(), {telnet.port(), web.port()}};
    int announced = 0;
    QStringList addresses;
};

TEST(BoxLink, TheLoginEndsWithItsOwnAnnouncementOnTheTelevision) {
    Rig rig;
    rig.link.setAddress(QStringLiteral("127.0.0.1"));
    rig.link.setPassword(QStringLiteral("pw"));
    TelnetConnection& telnet = TestAccess::telnet(rig.link);
    telnet.performLoginStep();
    ASSERT_TRUE(waitUntil([&] { return rig.telnet.connectionCount() == 1; }));
    // The first step has opened the connection, this one still brings no popup: the announcement
    // belongs to the end of the login.
    telnet.performLoginStep();
    EXPECT_TRUE(rig.web.requestLines().isEmpty());
    EXPECT_EQ(rig.announced, 0);

    telnet.performLoginStep(); // the password, then the announcement
    EXPECT_EQ(rig.web.requestLines(),
              QList<QByteArray>{"GET /control/message?popup=kanalino%20bereit. HTTP/1.1"});
    EXPECT_EQ(rig.announced, 1);
    ASSERT_TRUE(waitUntil([&] { return rig.telnet.received(0) == "root\r\npw\r\n"; }));
}

TEST(BoxLink, AnAnnouncementIsAPopupToTheCurrentAddress) {
    Rig rig;
    rig.link.setAddress(QStringLiteral("127.0.0.1"));
    rig.link.announce(QStringLiteral("Keyboard Mode = DBOX"));
    // The text is percent-encoded, a space as %20 and the equals sign as %3D, so it stays one
    // value of the query.
    EXPECT_EQ(
        rig.web.requestLines(),
        QList<QByteArray>{"GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1"});
    EXPECT_EQ(rig.announced, 1);
}

TEST(BoxLink, SaysWhenItsAddressChangesAndOnlyThen) {
    Rig rig;
    // A new link's address is already empty, so this call is no change; neither is the second
    // 10.0.0.2. Four calls therefore give two signals.
    rig.link.setAddress(QString());
    rig.link.setAddress(QStringLiteral("10.0.0.2"));
    rig.link.setAddress(QStringLiteral("10.0.0.2"));
    rig.link.setAddress(QStringLiteral("box.local"));
    EXPECT_EQ(rig.addresses, (QStringList{"10.0.0.2", "box.local"}));
    EXPECT_EQ(rig.link.address(), QStringLiteral("box.local"));
}

} // namespace
