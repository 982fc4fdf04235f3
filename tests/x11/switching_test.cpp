// Switching between two known boxes on a real X server: the menu of a right click on the
// remote, driven by the mouse and the keyboard, against the box simulator as an old telnet box
// on 127.0.0.1 and as an Enigma2 box on 127.0.0.2. It runs twice (tests/CMakeLists.txt): with a
// real gnome-keyring-daemon on a private session bus, where the box left's password goes into
// the keyring and the file has no Password= line, and on a bus without a Secret Service, where
// the file keeps it as it always did.
#include "app/ConnectionLog.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "panel/HotZones.h"
#include "panel/Layout.h"
#include "support/AppUnderTest.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

void xdotool(const QStringList& arguments) {
    runTool(QStringLiteral("xdotool"), arguments);
}

const HotZone& zoneOf(PanelAction action) {
    for (const HotZone& zone : hotZones())
        if (zone.action == action)
            return zone;
    throw std::logic_error("no such zone");
}

// The lines a simulator printed after the first `from`.
QList<QByteArray> linesAfter(BoxSimProcess& sim, qsizetype from) {
    return sim.lines().mid(from);
}

TEST(SwitchingOnScreen, TheSecondBoxChosenFromTheMenuGetsTheKeysAndTheFirstNothingMore) {
    BoxSimProcess old;
    ASSERT_TRUE(old.ready());
    // The Enigma2 box listens on the same web port at another loopback address.
    BoxSimProcess enigma2(QStringLiteral("enigma2"),
                          {QStringLiteral("--listen"), QStringLiteral("127.0.0.2"),
                           QStringLiteral("--http-port"), QString::number(old.httpPort())});
    ASSERT_TRUE(enigma2.ready());
    ASSERT_EQ(enigma2.httpPort(), old.httpPort());

    const bool keyring = qEnvironmentVariableIsSet("KANALINO_TEST_KEYRING");
    WindowRig rig(old.telnetPort(), old.httpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n"
                  "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                  "[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Vu+ Uno 4K SE\r\n"
                  "Mac=00:11:22:33:44:66\r\n",
                  nullptr, nullptr, createSystemKeyring());
    rig.window->show();
    ASSERT_TRUE(waitUntil([&] { return rig.window->windowHandle()->isExposed(); }));

    // The old box: logged in, a key.
    TestAccess::boxLink(*rig.remote).start();
    ASSERT_TRUE(old.waitForLine("popup kanalino bereit.", 10000));
    rig.window->clickZone(zoneOf(PanelAction::Ok));
    ASSERT_TRUE(old.waitForLine("telnet line rcsim KEY_OK 0  300"));
    const qsizetype oldBefore = old.lines().size();

    // A right click on a bare part of the remote, then Boxes, the second box.
    RemoteMenu& menu = rig.window->menu();
    ASSERT_EQ(menu.boxesMenu().actions().size(), 2);
    EXPECT_TRUE(menu.boxesMenu().actions()[0]->isChecked());
    EXPECT_EQ(menu.boxesMenu().actions()[1]->text(), QStringLiteral("Vu+ Uno 4K SE (127.0.0.2)"));
    const QPoint bare = rig.window->mapToGlobal(QPoint(75, 228));
    ASSERT_EQ(hotZoneAt(QPoint(75, 228)), nullptr);
    xdotool({QStringLiteral("mousemove"), QString::number(bare.x()), QString::number(bare.y())});
    settle();
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(waitUntil([&] { return menu.menu().isVisible(); }));
    EXPECT_EQ(rig.window->pos(), layout::kStartPosition) << "a click is no drag";
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    ASSERT_TRUE(waitUntil([&] { return menu.menu().activeAction() != nullptr; }));
    EXPECT_EQ(menu.menu().activeAction()->text(), QStringLiteral("Boxes"));
    xdotool({QStringLiteral("key"), QStringLiteral("Right")});
    ASSERT_TRUE(waitUntil([&] { return menu.boxesMenu().isVisible(); }));
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    ASSERT_TRUE(waitUntil(
        [&] { return menu.boxesMenu().activeAction() == menu.boxesMenu().actions()[1]; }));
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(screenshotDir() +
                                                         QStringLiteral("/box_menu.png"));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil(
        [&] { return TestAccess::boxLink(*rig.remote).kind().name == std::string("enigma2"); }));

    EXPECT_EQ(rig.window->addressBox()->text(), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(enigma2.waitForLine("popup kanalino bereit.", 10000));
    rig.window->clickZone(zoneOf(PanelAction::Ok));
    ASSERT_TRUE(enigma2.waitForLine("key 352 KEY_OK"));
    EXPECT_EQ(enigma2.lines().mid(1),
              (QList<QByteArray>{"http GET /api/statusinfo", "http GET /api/getcurrent",
                                 "http GET /api/message?text=kanalino%20bereit.&type=1&timeout=10",
                                 "popup kanalino bereit.",
                                 "http GET /api/remotecontrol?command=352", "key 352 KEY_OK"}));
    EXPECT_TRUE(menu.boxesMenu().actions()[0]->isChecked()) << "the chosen box comes first";
    EXPECT_EQ(menu.boxesMenu().actions()[0]->data().toString(), QStringLiteral("127.0.0.2"));

    // Nothing more went to the old box: its connection ended, no line, no popup.
    settle();
    for (const QByteArray& line : linesAfter(old, oldBefore))
        EXPECT_EQ(line, QByteArray("telnet disconnect"));

    // The close writes the chosen box as the current one, once the keyring has answered.
    ASSERT_TRUE(
        waitUntil([&] { return !TestAccess::keyringBusy(TestAccess::switcher(*rig.remote)); }));
    rig.window->close();
    QFile ini(rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    EXPECT_TRUE(written.startsWith("[INI]\r\nDBOXip=127.0.0.2\r\nDBOXpassword=\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nBoxKind=enigma2\r\nBoxMac=00:11:22:33:44:66\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("[Box 1]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("[Box 2]\r\nAddress=127.0.0.1\r\nKind=telnet\r\n"))
        << written.toStdString();
    // grep -c Password= Kanalino.ini
    const qsizetype passwordLines = written.count("Password=");
    if (!keyring) {
        EXPECT_TRUE(written.contains("\r\nPassword=pw\r\n")) << written.toStdString();
        EXPECT_EQ(passwordLines, 1);
        ASSERT_TRUE(waitUntil([&] {
            return rig.window->logView()->toPlainText().contains(
                QStringLiteral(", so Kanalino.ini keeps them"));
        }));
        return;
    }
    EXPECT_EQ(passwordLines, 0) << written.toStdString();
    EXPECT_EQ(
        runTool(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("Kanalino"),
                 QStringLiteral("user"), QStringLiteral("kanalino://127.0.0.1")}),
        QStringLiteral("pw"));
    EXPECT_FALSE(rig.window->logView()->toPlainText().contains(QStringLiteral("Passwords:")));
}

} // namespace
