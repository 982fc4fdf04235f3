// The painted keys of the main window, clicked with the mouse, against a real telnet peer and
// a real web server on loopback.
#include "app/ConnectionLog.h"
#include "app/RemoteWindow.h"
#include "box/BoxLink.h"
#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "platform/ErrorReporter.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

class PanelTest : public ::testing::Test {
protected:
    // The settings must name the loopback address and go in before connect(). The wait at the end
    // is needed because the client can be connected before the peer has counted the connection,
    // and newBytes() reads connection 0. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        rig = std::make_unique<WindowRig>(telnet.port(), http.port(),
                                          "[INI]\r\nDBOXip=127.0.0.1\r\n"
                                          "ProgramFilesPath=C:\\Programme\r\n"
                                          "PowerDVDPath=PowerDVD\\PowerDVD.exe\r\n");
        window = rig->window.get();
        remote = rig->remote.get();
        ASSERT_TRUE(rig->connect());
        ASSERT_TRUE(waitUntil([this] { return telnet.connectionCount() == 1; }));
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, window->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }
    // What the box received since the last call, once at least `size` bytes of it have come
    // (a slow machine may take long for them), and whatever else follows within 50 ms.
    QByteArray newBytes(qsizetype size = 0) {
        waitUntil([&] { return telnet.received(0).size() - seen >= size; });
        waitUntil([] { return false; }, 50);
        const QByteArray all = telnet.received(0);
        QByteArray fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }

    // Members are destroyed in reverse order, so the window goes before the two servers it talks
    // to. The plain pointers below are borrowed from the rig and must not be deleted.
    LoopbackTcpPeer telnet;
    HttpTestServer http{HttpTestServer::Reply{}};
    std::unique_ptr<WindowRig> rig;
    RemoteWindow* window = nullptr;
    Remote* remote = nullptr;
    qsizetype seen = 0;
};

// A point in window coordinates and the key name its zone must send.
struct ZoneLine {
    QPoint at;
    const char* line;
};

TEST_F(PanelTest, EveryKeyZoneSendsItsCommand) {
    const std::vector<ZoneLine> table{
        {{55, 68}, "KEY_GREEN"},
        {{88, 68}, "KEY_YELLOW"},
        {{112, 84}, "KEY_BLUE"},
        {{30, 84}, "KEY_RED"},
        {{30, 117}, "KEY_HELP"},
        {{114, 117}, "KEY_SETUP"},
        {{73, 142}, "KEY_UP"},
        {{101, 170}, "KEY_RIGHT"},
        {{49, 174}, "KEY_LEFT"},
        {{73, 194}, "KEY_DOWN"},
        {{38, 223}, "KEY_OK"},
        {{108, 223}, "KEY_HOME"},
        {{50, 255}, "KEY_VOLUMEDOWN"},
        {{98, 257}, "KEY_VOLUMEUP"},
        {{72, 289}, "KEY_MUTE"},
        {{38, 320}, "KEY_1"},
        {{71, 323}, "KEY_2"},
        {{108, 319}, "KEY_3"},
        {{38, 347}, "KEY_4"},
        {{73, 350}, "KEY_5"},
        {{108, 348}, "KEY_6"},
        {{38, 380}, "KEY_7"},
        {{73, 377}, "KEY_8"},
        {{110, 377}, "KEY_9"},
        {{72, 405}, "KEY_0"},
        // The overlaps: the zone on top takes the click.
        {{104, 75}, "KEY_BLUE"},
        {{44, 76}, "KEY_GREEN"},
        {{42, 76}, "KEY_RED"},
    };
    for (const ZoneLine& c : table) {
        click(c.at);
        const QByteArray line = QByteArray("rcsim ") + c.line + " 0  300\r\n";
        EXPECT_EQ(newBytes(line.size()), line) << "at " << c.at.x() << "," << c.at.y();
        TestAccess::keySender(TestAccess::boxLink(*remote)).endGuardTime();
    }
}

TEST_F(PanelTest, SameKeyTwiceWithinTheGuardSendsOnce) {
    const QByteArray ok("rcsim KEY_OK 0  300\r\n");
    click({38, 223});
    click({38, 223});
    EXPECT_EQ(newBytes(ok.size()), ok);
    TestAccess::keySender(TestAccess::boxLink(*remote)).endGuardTime();
    click({38, 223});
    EXPECT_EQ(newBytes(ok.size()), ok);
}

// All the clicks that must do nothing are made first and checked together at the end, against the
// box, the started programs and the window's end.
TEST_F(PanelTest, OnlyAWholeLeftClickOnOneZoneActs) {
    click({38, 223}, Qt::RightButton);
    click({38, 223}, Qt::MiddleButton);
    mouse(QEvent::MouseButtonPress, {38, 223}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {108, 223}, Qt::LeftButton); // released on Home
    click({73, 168});                                              // the pad's centre has no zone
    click({100, 290 + 15}); // the rim of the T.Enc key does nothing
    EXPECT_EQ(newBytes(), QByteArray());
    EXPECT_TRUE(rig->starts->starts.empty());
    EXPECT_EQ(rig->ended, 0);
}

// The test ticks the series itself: their timers' own ticks would add lines whenever the
// waits here take longer than a step.
TEST_F(PanelTest, MacroZonesStartTheirSeries) {
    MacroRunner& record = TestAccess::record(TestAccess::macros(TestAccess::boxLink(*remote)));
    MacroRunner& scart = TestAccess::scart(TestAccess::macros(TestAccess::boxLink(*remote)));
    click({73, 90}); // REC
    ASSERT_TRUE(TestAccess::timer(record).isActive());
    TestAccess::timer(record).stop();
    EXPECT_EQ(newBytes(), QByteArray());
    record.performStep();
    const QByteArray red("rcsim KEY_RED 0 300\r\n");
    EXPECT_EQ(newBytes(red.size()), red);
    click({73, 112}); // Scart
    ASSERT_TRUE(TestAccess::timer(scart).isActive());
    TestAccess::timer(scart).stop();
    scart.performStep();
    const QByteArray setup("rcsim KEY_SETUP 0 300\r\n");
    EXPECT_EQ(newBytes(setup.size()), setup);
}

TEST_F(PanelTest, ToolZonesRunTheirHandlers) {
    // The settings in SetUp() give a path for PowerDVD only. It is joined to ProgramFilesPath, and
    // T.Enc is expected in its usual folder under the same path.
    click({37, 288});  // PDVD
    click({107, 290}); // T.Enc
    // Must be an ASSERT, as the lines below index both entries.
    ASSERT_EQ(rig->starts->starts.size(), 2u);
    EXPECT_EQ(rig->starts->starts[0].command,
              QStringLiteral("C:\\Programme\\PowerDVD\\PowerDVD.exe"));
    EXPECT_EQ(rig->starts->starts[0].state, StartWindow::Maximised);
    EXPECT_EQ(
        rig->starts->starts[1].command,
        QStringLiteral("C:\\Programme\\Pegasys Inc\\TMPGEnc DVD Author\\TMPGEncDVDAuthor.exe"));
    EXPECT_EQ(rig->starts->starts[1].state, StartWindow::Normal);
}

TEST_F(PanelTest, ResetRestartsTheLoginAndPowerEnds) {
    TestAccess::telnet(TestAccess::boxLink(*remote)).performLoginStep();
    click({75, 21}); // reset
    EXPECT_EQ(TestAccess::telnet(TestAccess::boxLink(*remote)).loginStep(), 0);
    EXPECT_TRUE(
        TestAccess::loginTimer(TestAccess::telnet(TestAccess::boxLink(*remote))).isActive());
    EXPECT_EQ(rig->ended, 0);
    click({100, 30}); // power symbol
    EXPECT_EQ(rig->ended, 1);
    click({119, 50}); // its corner lies under the dash key
    EXPECT_EQ(rig->ended, 1);
}

TEST_F(PanelTest, SendKeyAndEnterSendTheMessageAsAPopup) {
    // The first request carries the text the box starts with. Return and Shift+Return then each
    // send the new text, and the same message twice in a row is not held back as a repeated key
    // would be.
    click({71, 511}); // Send
    window->messageBox()->setText(QStringLiteral("gr\u00fcn &=#?+"));
    for (auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, modifiers);
        QApplication::sendEvent(window->messageBox(), &press);
    }
    const auto lines = http.requestLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "GET /control/message?popup=your%20Message HTTP/1.1");
    EXPECT_EQ(lines[1], "GET /control/message?popup=gr%FCn%20%26%3D%23%3F%2B HTTP/1.1");
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_FALSE(QFile::exists(rig->folder.filePath(QStringLiteral("download.tmp"))));
}

TEST_F(PanelTest, BoxOutputShowsInTheLogUntilTheNextClearing) {
    // Three bytes of telnet negotiation and the seven of "login: " make ten. The log shows the
    // three as hex numbers in angle brackets.
    telnet.send(QByteArray("\xff\xfd\x01login: ", 10));
    ASSERT_TRUE(waitUntil(
        [this] { return window->logView()->toPlainText().contains(QStringLiteral("login: ")); }));
    EXPECT_EQ(window->logView()->toPlainText(),
              QStringLiteral("Client: connect\n<FF><FD><01>login: "));
    // New output must leave the cursor at the start of the log.
    EXPECT_EQ(window->logView()->textCursor().position(), 0);
    window->log().clear();
    EXPECT_EQ(window->logView()->toPlainText(), QString());
}

TEST_F(PanelTest, AClickDuringAFloodFromTheBoxStillReachesIt) {
    // 50 MB of a runaway process on the box's side while the user clicks OK.
    const QByteArray flood(1024 * 1024, '\x07');
    for (int i = 0; i < 50; ++i)
        telnet.send(flood);
    // Waits until part of the flood has reached the log, so that the click really falls in the
    // middle of it.
    ASSERT_TRUE(waitUntil([this] { return window->log().text().size() > 1000; }));
    click({38, 223});
    EXPECT_TRUE(
        waitUntil([this] { return telnet.received(0).endsWith("rcsim KEY_OK 0  300\r\n"); }));
    waitUntil([] { return false; }, 200);
    // The limit has to hold for both the stored text and the text on view, after another 200 ms of
    // flood.
    EXPECT_LE(window->log().text().size(), ConnectionLog::kTextLimit);
    EXPECT_LE(window->logView()->toPlainText().size(), ConnectionLog::kTextLimit);
}

TEST_F(PanelTest, TheWindowShowsTheSettingsFromTheStart) {
    EXPECT_EQ(window->windowTitle(), expectedWindowTitle());
    EXPECT_EQ(window->size(), QSize(150, 533));
    EXPECT_EQ(window->addressBox()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window->messageBox()->text(), QStringLiteral("your Message"));
    EXPECT_EQ(TestAccess::keySender(TestAccess::boxLink(*remote)).guardTimeMs(), 300);
}

} // namespace
