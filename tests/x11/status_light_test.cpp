// The status light on a real X server: its colour read back from the screen's pixels, its
// words in its tooltip, its accessible description and the tray icon's tooltip, for a box of
// an HTTP kind that runs, sleeps, refuses or asks for a login.
#include "app/RemoteWindow.h"
#include "app/StatusLight.h"
#include "app/TrayIcon.h"
#include "panel/Layout.h"
#include "support/AppUnderTest.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

QImage grabScreen() {
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    import.waitForFinished(30000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

struct LightCase {
    const char* what;
    const char* standby; // the box's /control/standby answer; nullptr: nothing listens
    int status;          // the box's HTTP status
    QRgb rgb;
    const char* words;
    const char* line; // the log view's, %1: the port
};

class StatusLightOnScreen : public ::testing::TestWithParam<LightCase> {};

TEST_P(StatusLightOnScreen, ShowsTheBoxInColourAndWords) {
    const LightCase& c = GetParam();
    WebBoxPeer box;
    box.answer("/control/standby", c.standby ? QByteArray(c.standby) : QByteArray(), c.status);
    box.answer("/control/zapto", "c003fb0001283d\n");
    box.answer("/control/channellist", "c003fb0001283d Das Erste HD\n");
    box.answer("/control/info", "MAC:00:11:22:33:44:55\n");
    const quint16 port = c.standby ? box.port() : unusedTcpPort();
    WindowRig rig(unusedTcpPort(), port,
                  "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=neutrino\r\nBoxMac=00:11:22:33:44:55\r\n");
    rig.window->show();
    ASSERT_TRUE(waitUntil([&] { return rig.window->windowHandle()->isExposed(); }));
    EXPECT_EQ(rig.window->statusLight().toolTip(), QStringLiteral("Box: not known yet"));

    TestAccess::boxLink(*rig.remote).start();
    const QString words = QString::fromLatin1(c.words);
    ASSERT_TRUE(waitUntil([&] { return rig.window->statusLight().toolTip() == words; }))
        << c.what << ": " << rig.window->statusLight().toolTip().toStdString();
    EXPECT_EQ(rig.window->statusLight().accessibleDescription(), words);
    EXPECT_EQ(rig.window->tray().icon().toolTip(), QStringLiteral("Kanalino\n") + words);
    if (*c.line) {
        EXPECT_TRUE(
            rig.window->logView()->toPlainText().contains(QString::fromLatin1(c.line).arg(port)))
            << rig.window->logView()->toPlainText().toStdString();
    }

    // The window stays responsive: a paint goes through before the light is read. The X
    // server shows it a while later on a busy machine, so the screen is read until it does.
    rig.window->repaint();
    QApplication::processEvents();
    const QPoint centre = rig.window->mapToGlobal(layout::kStatusLight.center());
    QImage screen;
    waitUntil(
        [&] {
            screen = grabScreen();
            return !screen.isNull() && (screen.pixel(centre) & 0xFFFFFF) == c.rgb;
        },
        10000);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.pixel(centre) & 0xFFFFFF, c.rgb) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLightOnScreen,
    ::testing::Values(
        LightCase{"running", "off\r\n", 200, 0x2FD24A, "Box 127.0.0.1: running, Das Erste HD", ""},
        LightCase{"standby", "on\r\n", 200, 0xFFB000, "Box 127.0.0.1: in standby", ""},
        LightCase{"refused", nullptr, 200, 0xE8261C, "Box 127.0.0.1: unreachable",
                  "Box: connection refused by 127.0.0.1:%1"},
        LightCase{"login", "", 401, 0xE8261C, "Box 127.0.0.1: asks for a user name and password",
                  "Box: 127.0.0.1:%1 asks for a user name and password"}));

} // namespace
