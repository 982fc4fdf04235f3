// The remote put together: how the window, the box link, keyboard mode and the settings meet,
// against a real telnet peer and a real web server on loopback.
#include "app/ConnectionLog.h"
#include "app/Remote.h"
#include "app/RemoteWindow.h"
#include "app/TrayIcon.h"
#include "panel/HotZones.h"
#include "platform/Platform.h"
#include "platform/ServiceBrowser.h"
#include "platform/fake/FakeErrorReporter.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// The key number the fake key state is asked to press; it equals the Windows virtual-key code for
// Scroll Lock.
constexpr int kScrollLock = 0x91;

// Starts every test with a window and remote already connected to a telnet peer, with the address
// and password read from a settings file.
class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rig is built here and not as a plain member because it needs the ports the two
        // servers were given when they were constructed.
        rig = std::make_unique<WindowRig>(telnet.port(), http.port(),
                                          "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n");
        ASSERT_TRUE(rig->connect());
        // The client can be connected before the peer has taken the connection. Waiting for the
        // count makes received(0) usable in the tests.
        ASSERT_TRUE(waitUntil([this] { return telnet.connectionCount() == 1; }));
    }

    // A file that cannot be opened gives empty bytes, so a settings file that was never written
    // shows up as a failed comparison.
    QByteArray settingsFile() const {
        QFile file(rig->folder.filePath(QStringLiteral("Kanalino.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Both servers are declared before the rig, so they outlive it and the remote closes its
    // connections while the other ends still exist.
    LoopbackTcpPeer telnet;
    HttpTestServer http{HttpTestServer::Reply{}};
    std::unique_ptr<WindowRig> rig;
};

TEST_F(RemoteTest, AfterTheLoginsAnnouncementTheMessageBoxAsksForAMessage) {
    TelnetConnection& login = TestAccess::telnet(TestAccess::boxLink(*rig->remote));
    login.performLoginStep();
    EXPECT_EQ(rig->window->messageBox()->text(), QStringLiteral("your Message"));
    login.performLoginStep();
    EXPECT_EQ(http.requestLines(),
              QList<QByteArray>{"GET /control/message?popup=kanalino%20bereit. HTTP/1.1"});
    EXPECT_EQ(rig->window->messageBox()->text(), QStringLiteral("enter message here"));
}

// The message box's text is selected when it gets the focus, so that typing replaces it: also
// when the focus comes with the window's activation a moment before the click that activated
// it, whose caret would otherwise undo the selection. A click into the box while one edits
// there only moves the caret. A window the window manager has not activated gets no focus event
// at all, yet the keys may follow the pointer into it: a click there selects the text too.
TEST_F(RemoteTest, TheMessageBoxSelectsItsTextWhenItGetsTheFocus) {
    // Focus events come only to a shown window that is the active one.
    rig->window->show();
    QLineEdit& box = *rig->window->messageBox();
    box.setText(QStringLiteral("enter message here"));
    const auto click = [&box] {
        const QPointF at(10, box.height() / 2.0);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, box.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&box, &event);
        }
        QApplication::processEvents();
    };
    const struct {
        const char* what;
        bool focusBeforeTheClick;
        bool typedBefore;
        const char* selected;
        bool activeWindow = true;
    } cases[] = {
        {"the click gives the focus", false, false, "enter message here"},
        {"the window's activation gave it just before the click", true, false,
         "enter message here"},
        {"a click while one edits", true, true, ""},
        {"a click into the window before it is active", false, false, "enter message here", false},
    };
    for (const auto& c : cases) {
        QApplication::setActiveWindow(c.activeWindow ? rig->window.get() : nullptr);
        rig->window->addressBox()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // A press gives the focus just before it reaches the box; an activation comes first.
        box.setFocus(c.focusBeforeTheClick ? Qt::ActiveWindowFocusReason : Qt::MouseFocusReason);
        if (c.focusBeforeTheClick)
            QApplication::processEvents();
        if (c.typedBefore) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            QApplication::sendEvent(&box, &key);
        }
        click();
        EXPECT_EQ(box.selectedText(), QString::fromLatin1(c.selected)) << c.what;
    }
}

TEST_F(RemoteTest, AKeyboardModeSwitchIsAnnouncedLikeTheLogin) {
    rig->keys->press(kScrollLock);
    TestAccess::keyboardMode(*rig->remote).poll();
    EXPECT_EQ(
        http.requestLines(),
        QList<QByteArray>{"GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1"});
    EXPECT_EQ(rig->window->messageBox()->text(), QStringLiteral("enter message here"));
}

TEST_F(RemoteTest, TheAddressLivesInTheBoxLinkAndTheAddressBoxShowsIt) {
    BoxLink& link = TestAccess::boxLink(*rig->remote);
    QLineEdit& box = *rig->window->addressBox();
    EXPECT_EQ(box.text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.address(), QStringLiteral("127.0.0.1"));

    box.setText(QStringLiteral("box.local"));
    EXPECT_EQ(link.address(), QStringLiteral("box.local"));
    link.setAddress(QStringLiteral("10.0.0.2"));
    EXPECT_EQ(box.text(), QStringLiteral("10.0.0.2"));

    // A close by the system writes the box link's address back.
    rig->window->close();
    EXPECT_TRUE(settingsFile().contains("\r\nDBOXip=10.0.0.2\r\n")) << settingsFile().toStdString();
}

// Scroll Lock is no key command: the key sent last may go again at once.
TEST_F(RemoteTest, ScrollLockLetsTheSameKeyPassTheRepeatGuard) {
    BoxLink& link = TestAccess::boxLink(*rig->remote);
    link.sendKey(QStringLiteral("KEY_OK"));
    link.sendKey(QStringLiteral("KEY_OK"));
    rig->keys->press(kScrollLock);
    TestAccess::keyboardMode(*rig->remote).poll();
    rig->keys->release(kScrollLock);
    link.sendKey(QStringLiteral("KEY_OK"));
    const QByteArray line("rcsim KEY_OK 0  300\r\n");
    EXPECT_TRUE(waitUntil([&] { return telnet.received(0) == line + line; }))
        << telnet.received(0).toStdString();
}

TEST_F(RemoteTest, ASecondStartBringsTheWindowForwardAndAsksTheWindowSystemToo) {
    // Hidden first, so that being visible afterwards is the work of bringForward().
    rig->window->hide();
    rig->remote->bringForward();
    EXPECT_TRUE(rig->window->isVisible());
    // Exactly one activation is expected, and it must name this window.
    EXPECT_EQ(rig->windows->activations, std::vector<WindowId>{WindowId(rig->window->winId())});
}

// Every platform service is there however little the session offers (here Qt's offscreen
// platform, with no X11 display on Linux): the remote works with the platform's own.
TEST(RemoteOnThePlatform, RunsWithThePlatformsOwnServices) {
    PlatformServices services;
    services.keyState = createKeyState();
    services.windowSystem = createWindowSystem();
    services.programStarter = createProgramStarter();
    services.errorReporter = std::make_unique<FakeErrorReporter>();
    services.serviceBrowser = createServiceBrowser();
    services.keyring = createSystemKeyring();
    ASSERT_TRUE(services.keyState && services.windowSystem && services.programStarter &&
                services.serviceBrowser && services.keyring);
    const QString noKeys = services.keyState->unavailableReason();

    QTemporaryDir folder;
    RemoteWindow window;
    Remote remote({.settingsFile = folder.filePath(QStringLiteral("Kanalino.ini")),
                   .temporaryFolder = folder.path(),
                   .ports = {.telnet = unusedTcpPort(), .http = unusedTcpPort()}},
                  std::move(services), window);
    remote.start();
    EXPECT_EQ(window.log().text(), noKeys.isEmpty()
                                       ? QString()
                                       : QStringLiteral("Keyboard mode: off, ") + noKeys + "\r\n");
    EXPECT_EQ(TestAccess::keyboardMode(remote).watching(), noKeys.isEmpty());
    remote.bringForward();
    EXPECT_TRUE(window.isVisible());
}

// Where there is no session bus (the unit tests have none, as a machine without a desktop), the
// remote runs as before: the desktop's media widget is not told of it, without a word.
TEST(RemoteWithoutASessionBus, StartsAsBeforeWithoutAWordOfTheMediaWidget) {
    if (!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(QLatin1String("/nonexistent/")))
        GTEST_SKIP() << "run by ctest, whose unit tests have no session bus";
    WindowRig rig(unusedTcpPort(), unusedTcpPort(), "[INI]\r\nDBOXip=127.0.0.1\r\n");
    rig.remote->start();
    EXPECT_FALSE(TestAccess::mediaPlayer(*rig.remote).isPublished());
    EXPECT_EQ(rig.window->log().text(), QString());
}

} // namespace

namespace {

// "Wake the box" in the menu (the tray icon's and the right click's) sends the magic packet to the
// box's MAC, whatever the status light says.
TEST(RemoteTray, WakeTheBoxSendsTheMagicPacket) {
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    WindowRig rig(unusedTcpPort(), unusedTcpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\nBoxMac=00:11:22:33:44:55\r\n");
    TestAccess::boxLink(*rig.remote)
        .setWakeTargets({QHostAddress::LocalHost}, listener.localPort());
    QAction& wake = rig.window->menu().wakeAction();
    EXPECT_EQ(wake.text(), QStringLiteral("Wake the box"));
    wake.trigger();
    ASSERT_TRUE(waitUntil([&] { return listener.hasPendingDatagrams(); }));
    QByteArray expected(6, char(0xFF));
    for (int i = 0; i < 16; ++i)
        expected += QByteArray::fromHex("001122334455");
    EXPECT_EQ(listener.receiveDatagram().data(), expected);
    EXPECT_EQ(rig.window->logView()->toPlainText(),
              QStringLiteral("Wake-on-LAN sent to 00:11:22:33:44:55\n"));
}

// A message to a box of an HTTP kind that never answers: the window goes on at once. The popup
// waits for the box while a click on a painted key is taken, its key queued behind it.
TEST(RemotePopups, ToASilentBoxLeaveTheWindowAnsweringClicks) {
    WebBoxPeer box;
    box.setSilent(true);
    WindowRig rig(unusedTcpPort(), box.port(), "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=neutrino\r\n");
    BoxWebClient& web = TestAccess::web(TestAccess::boxLink(*rig.remote));
    rig.window->messageBox()->setText(QStringLiteral("hallo"));
    rig.window->submitMessage();
    EXPECT_TRUE(web.busy()) << "the popup is under way, not waited for";
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() == 1; }));
    EXPECT_EQ(box.requestLines().first(), "GET /control/message?popup=hallo HTTP/1.1");

    const HotZone* ok = hotZoneAt({30, 220});
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->action, PanelAction::Ok);
    rig.window->clickZone(*ok);
    EXPECT_EQ(web.waiting(), 1) << "the click was taken while the popup waits for the box";
    EXPECT_TRUE(web.busy());
    EXPECT_EQ(rig.window->logView()->toPlainText(), QString());
}

} // namespace
