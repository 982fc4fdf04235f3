// Keyboard mode on a real X server: keys typed while another program has the focus reach the
// box through the desktop-wide key state.
#include "app/RemoteWindow.h"
#include "box/BoxLink.h"
#include "box/KeySender.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "panel/KeyboardMode.h"
#include "platform/ErrorReporter.h"
#include "platform/Platform.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Runs xdotool without blocking the event loop, so the 75 ms polls go on meanwhile.
void xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(tool.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return tool.state() == QProcess::NotRunning; }, 10000));
}

// A held key, long enough for at least two polls.
void pressKey(const QString& key) {
    xdotool({QStringLiteral("keydown"), key, QStringLiteral("sleep"), QStringLiteral("0.2"),
             QStringLiteral("keyup"), key});
}

TEST(KeyboardModeOnX11, KeysTypedIntoAnotherWindowReachTheBox) {
    LoopbackTcpPeer box;
    HttpTestServer web{HttpTestServer::Reply{}};
    WindowRig rig(box.port(), web.port(), {}, createKeyState());
    RemoteWindow& window = *rig.window;
    Remote& remote = *rig.remote;
    window.show();
    TestAccess::telnet(TestAccess::boxLink(remote)).performLoginStep();
    ASSERT_TRUE(waitUntil([&] { return box.connectionCount() == 1; }));
    TestAccess::keyboardMode(remote).start();

    // Another program takes the focus.
    QProcess other;
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("other"),
                                             QStringLiteral("another program")});
    ASSERT_TRUE(waitUntil(
        [] {
            QProcess search;
            search.start(
                QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("other")});
            search.waitForFinished();
            return search.exitCode() == 0;
        },
        10000));
    xdotool({QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("other"),
             QStringLiteral("windowactivate"), QStringLiteral("--sync")});
    ASSERT_TRUE(waitUntil([&] { return !window.isActiveWindow(); }));

    pressKey(QStringLiteral("o")); // keyboard mode is off: nothing
    pressKey(QStringLiteral("Escape"));
    pressKey(QStringLiteral("o"));
    ASSERT_TRUE(waitUntil([&] { return box.received(0).contains("KEY_OK"); }));
    EXPECT_EQ(box.received(0), QByteArray("rcsim KEY_OK 0  300\r\n"));
    EXPECT_FALSE(TestAccess::keyboardMode(remote).state().active);

    // Latched: Shift does not matter, and the announcement goes to the television.
    pressKey(QStringLiteral("Scroll_Lock"));
    ASSERT_TRUE(waitUntil([&] { return web.requestLines().size() == 1; }));
    EXPECT_EQ(web.requestLines().first(),
              "GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1");
    TestAccess::keySender(TestAccess::boxLink(remote)).endGuardTime();
    pressKey(QStringLiteral("shift+h"));
    ASSERT_TRUE(waitUntil([&] { return box.received(0).contains("KEY_HOME"); }));
    EXPECT_TRUE(TestAccess::keyboardMode(remote).state().latched);
    other.kill();
    other.waitForFinished();
}

// Key presses are reported by the X server: the tick runs only while a key is down, and a tap
// shorter than a tick (xdotool presses and releases at once) still counts.
TEST(KeyboardModeOnX11, TapsCountAndTheTickRunsOnlyWhileAKeyIsDown) {
    LoopbackTcpPeer box;
    HttpTestServer web{HttpTestServer::Reply{}};
    WindowRig rig(box.port(), web.port(), {}, createKeyState());
    Remote& remote = *rig.remote;
    rig.window->show();
    TestAccess::telnet(TestAccess::boxLink(remote)).performLoginStep();
    ASSERT_TRUE(waitUntil([&] { return box.connectionCount() == 1; }));
    TestAccess::keyboardMode(remote).start();
    ASSERT_TRUE(TestAccess::keyboardMode(remote).watching());
    EXPECT_FALSE(TestAccess::pollTimer(TestAccess::keyboardMode(remote)).isActive());

    xdotool({QStringLiteral("key"), QStringLiteral("Scroll_Lock")});
    ASSERT_TRUE(waitUntil([&] { return web.requestLines().size() == 1; }));
    EXPECT_TRUE(TestAccess::keyboardMode(remote).state().latched);
    TestAccess::keySender(TestAccess::boxLink(remote)).endGuardTime();
    xdotool({QStringLiteral("key"), QStringLiteral("o")});
    ASSERT_TRUE(waitUntil([&] { return box.received(0).contains("KEY_OK"); }));
    EXPECT_EQ(box.received(0), QByteArray("rcsim KEY_OK 0  300\r\n"));
    EXPECT_TRUE(waitUntil(
        [&] { return !TestAccess::pollTimer(TestAccess::keyboardMode(remote)).isActive(); }));
}

} // namespace
