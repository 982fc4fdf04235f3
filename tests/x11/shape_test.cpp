// The shaped, draggable remote window on a real X server with openbox (xsession.sh).
#include "app/WindowDragger.h"
#include "app/WindowShape.h"
#include "panel/HotZones.h"

#include "support/AppUnderTest.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "app/Assets.h"
#include <gtest/gtest.h>

#include <functional>

using namespace kanalino;
using kanalino::test::runInOwnSession;
using kanalino::test::settle;
using kanalino::test::waitUntil;

namespace {

void xdotool(const QStringList& args) {
    QProcess::execute(QStringLiteral("xdotool"), args);
    QApplication::processEvents();
}

void mouseTo(QPoint p) {
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
}

const QColor kBeneath(40, 200, 90);
const QRgb kKey = qRgb(11, 12, 13);

// A plain window that counts the presses it receives.
class Beneath : public QWidget {
public:
    Beneath() {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kBeneath);
        setPalette(p);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The remote as the main window shows it: picture, shape, and a drag on bare picture.
class Remote : public QWidget {
public:
    explicit Remote(const QImage& picture) : picture_(picture), dragger_(this) {
        setWindowFlag(Qt::FramelessWindowHint);
        setFixedSize(picture.size());
    }
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        if (hotZoneAt(e->position().toPoint()) == nullptr)
            dragger_.press(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { dragger_.move(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { dragger_.release(e); }

private:
    QImage picture_;
    WindowDragger dragger_;
};

bool wmRunning() {
    return qgetenv("KANALINO_NO_WM") != "1";
}

class ShapedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        kanalino::initAssets();
        picture =
            QImage(QStringLiteral(":/assets/remote.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        // Kept below, so that the window manager does not raise it over the remote on a click.
        beneath.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        beneath.setGeometry(100, 100, 400, 700);
        beneath.show();
        ASSERT_TRUE(waitUntil([&] { return beneath.windowHandle()->isExposed(); }));
        remote = std::make_unique<Remote>(picture);
        remote->move(150, 150);
        shapeToPicture(remote.get(), picture, kKey);
        remote->show();
        remote->raise();
        ASSERT_TRUE(waitUntil([&] { return remote->windowHandle()->isExposed(); }));
        settle();
        origin = remote->geometry().topLeft();
    }

    // A point of bare picture: on the body, off every hot zone and text box.
    static QPoint barePicture() { return {75, 228}; }

    QImage picture;
    Beneath beneath;
    std::unique_ptr<Remote> remote;
    QPoint origin;
};

TEST_F(ShapedWindow, KeyPixelsShowTheWindowBeneath) {
    ASSERT_EQ(hotZoneAt(barePicture()), nullptr);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    shot.save(kanalino::test::screenshotDir() + QStringLiteral("/shaped_window.png"));
    int keyPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            const QRgb got = shot.pixel(origin + QPoint(x, y));
            if ((want & 0xffffff) == 0x0b0c0d) {
                ++keyPixels;
                ASSERT_EQ(got & 0xffffff, kBeneath.rgb() & 0xffffff) << x << "," << y;
            } else {
                ASSERT_EQ(got & 0xffffff, want & 0xffffff) << x << "," << y;
            }
        }
    }
    EXPECT_GT(keyPixels, 1000);
}

TEST_F(ShapedWindow, ClickOnAKeyPixelReachesTheWindowBeneath) {
    ASSERT_EQ(picture.pixel(1, 1) & 0xffffff, 0x0b0c0du);
    mouseTo(origin + QPoint(1, 1));
    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return beneath.presses == 1; }));
    EXPECT_EQ(remote->presses, 0);

    mouseTo(origin + QRect(hotZones().front().rect).center());
    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return remote->presses == 1; }));
    EXPECT_EQ(beneath.presses, 1);
}

TEST_F(ShapedWindow, DragOnBarePictureMovesTheWindow) {
    // The left button goes through the window manager's move where there is one; the right
    // button always moves the window itself.
    QPoint expected = origin;
    for (const char* button : {"1", "3"}) {
        const QPoint start = expected + barePicture();
        mouseTo(start);
        settle();
        xdotool({"mousedown", button});
        settle();
        for (int step = 1; step <= 4; ++step) {
            mouseTo(start + QPoint(10 * step, 8 * step));
            settle();
        }
        xdotool({"mouseup", button});
        expected += QPoint(40, 32);
        EXPECT_TRUE(waitUntil([&] { return remote->geometry().topLeft() == expected; }))
            << "button " << button << " left the window at " << remote->geometry().x() << ","
            << remote->geometry().y();
        expected = remote->geometry().topLeft();
    }

    // A press on a hot zone does not drag.
    const QPoint before = remote->geometry().topLeft();
    const QPoint zone = before + QRect(hotZones()[15].rect).center();
    mouseTo(zone);
    xdotool({"mousedown", "1"});
    mouseTo(zone + QPoint(30, 30));
    xdotool({"mouseup", "1"});
    settle();
    EXPECT_EQ(remote->geometry().topLeft(), before);
}

// Runs the drag once more in a session without a window manager, where the window must
// move itself.
TEST(NoWindowManagerSession, Passes) {
    if (!wmRunning())
        GTEST_SKIP() << "already the session without a window manager";
    EXPECT_EQ(
        runInOwnSession({QStringLiteral("KANALINO_NO_WM"), QStringLiteral("KANALINO_NO_TRAY")},
                        QStringLiteral("ShapedWindow.*")),
        0);
}

} // namespace
