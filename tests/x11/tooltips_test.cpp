// The painted keys explain themselves: the pointer rests on a key (moved there with xdotool on
// a real X server) and a tooltip says what the key does and which key drives it in keyboard
// mode.
#include "app/RemoteWindow.h"
#include "support/AppUnderTest.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

struct HoverCase {
    QPoint at; // picture pixels
    const char* text;
};

class Hover : public ::testing::TestWithParam<HoverCase> {
protected:
    void SetUp() override {
        rig = std::make_unique<WindowRig>(unusedTcpPort(), http.port(), "[INI]\r\nDBOXip=\r\n");
        rig->window->show();
        ASSERT_TRUE(waitUntil([&] { return rig->window->windowHandle()->isExposed(); }));
        settle();
    }
    void mouseTo(QPoint picturePoint) {
        const QPoint at = rig->window->mapToGlobal(picturePoint);
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }

    HttpTestServer http{HttpTestServer::Reply{}};
    std::unique_ptr<WindowRig> rig;
};

TEST_P(Hover, ShowsTheKeysTooltip) {
    // Start on bare picture, then rest on the key, nudged once so Qt sees the pointer arrive.
    mouseTo({75, 228});
    settle();
    mouseTo(GetParam().at);
    mouseTo(GetParam().at + QPoint(1, 0));
    const QString want = QString::fromUtf8(GetParam().text);
    EXPECT_TRUE(waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == want; }, 5000))
        << "shown: " << QToolTip::text().toStdString();
    // Off the keys again, on bare picture: the tooltip goes.
    mouseTo({75, 228});
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    PaintedKeys, Hover,
    ::testing::Values(HoverCase{{98, 257}, "Volume up — Home in keyboard mode"},
                      HoverCase{{50, 255}, "Volume down — End in keyboard mode"},
                      HoverCase{{37, 288}, "PowerDVD — P in keyboard mode"},
                      HoverCase{{38, 223}, "OK — O in keyboard mode"},
                      HoverCase{{108, 37}, "Quit Kanalino"},
                      HoverCase{{71, 511}, "Show the message on the television"}));

TEST(HoverOnBarePicture, ShowsNoTooltip) {
    HttpTestServer http{HttpTestServer::Reply{}};
    WindowRig rig(unusedTcpPort(), http.port(), "[INI]\r\nDBOXip=\r\n");
    rig.window->show();
    ASSERT_TRUE(waitUntil([&] { return rig.window->windowHandle()->isExposed(); }));
    settle();
    for (QPoint p : {QPoint(75, 228), QPoint(76, 229), QPoint(130, 300)}) {
        const QPoint at = rig.window->mapToGlobal(p);
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    // Longer than Qt's wake-up delay for tooltips (700 ms).
    waitUntil([] { return false; }, 1500);
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
}

} // namespace
