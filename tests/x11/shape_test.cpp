// The shaped, draggable remote window on a real X server with openbox (xsession.sh).
#include "app/WindowDragger.h"
#include "app/WindowShape.h"
#include "panel/HotZones.h"

#include "support/AppUnderTest.h"
#include <QApplication>
#include <QDir>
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
using kanalino::test::RunInOwnSession;
using kanalino::test::Settle;
using kanalino::test::WaitUntil;

namespace {

void Xdotool(const QStringList& args) {
    QProcess::execute(QStringLiteral("xdotool"), args);
    QApplication::processEvents();
}

void MouseTo(QPoint p) {
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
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
        if (HotZoneAt(e->position().toPoint()) == nullptr)
            dragger_.Press(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { dragger_.Move(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { dragger_.Release(e); }

private:
    QImage picture_;
    WindowDragger dragger_;
};

QString ScreenshotDir() {
    // The test runs from <build>/tests; screenshots go to <build>/screenshots.
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

bool WmRunning() {
    return qgetenv("KANALINO_NO_WM") != "1";
}

class ShapedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        kanalino::InitAssets();
        picture =
            QImage(QStringLiteral(":/assets/remote.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        // Kept below, so that the window manager does not raise it over the remote on a click.
        beneath.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        beneath.setGeometry(100, 100, 400, 700);
        beneath.show();
        ASSERT_TRUE(WaitUntil([&] { return beneath.windowHandle()->isExposed(); }));
        remote = std::make_unique<Remote>(picture);
        remote->move(150, 150);
        ShapeToPicture(remote.get(), picture, kKey);
        remote->show();
        remote->raise();
        ASSERT_TRUE(WaitUntil([&] { return remote->windowHandle()->isExposed(); }));
        Settle();
        origin = remote->geometry().topLeft();
    }

    // A point of bare picture: on the body, off every hot zone and text box.
    static QPoint BarePicture() { return {75, 228}; }

    QImage picture;
    Beneath beneath;
    std::unique_ptr<Remote> remote;
    QPoint origin;
};

TEST_F(ShapedWindow, KeyPixelsShowTheWindowBeneath) {
    ASSERT_EQ(HotZoneAt(BarePicture()), nullptr);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    shot.save(ScreenshotDir() + QStringLiteral("/shaped_window.png"));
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
    MouseTo(origin + QPoint(1, 1));
    Xdotool({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return beneath.presses == 1; }));
    EXPECT_EQ(remote->presses, 0);

    MouseTo(origin + QRect(HotZones().front().rect).center());
    Xdotool({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return remote->presses == 1; }));
    EXPECT_EQ(beneath.presses, 1);
}

TEST_F(ShapedWindow, DragOnBarePictureMovesTheWindow) {
    // The left button goes through the window manager's move where there is one; the right
    // button always moves the window itself.
    QPoint expected = origin;
    for (const char* button : {"1", "3"}) {
        const QPoint start = expected + BarePicture();
        MouseTo(start);
        Settle();
        Xdotool({"mousedown", button});
        Settle();
        for (int step = 1; step <= 4; ++step) {
            MouseTo(start + QPoint(10 * step, 8 * step));
            Settle();
        }
        Xdotool({"mouseup", button});
        expected += QPoint(40, 32);
        EXPECT_TRUE(WaitUntil([&] { return remote->geometry().topLeft() == expected; }))
            << "button " << button << " left the window at " << remote->geometry().x() << ","
            << remote->geometry().y();
        expected = remote->geometry().topLeft();
    }

    // A press on a hot zone does not drag.
    const QPoint before = remote->geometry().topLeft();
    const QPoint zone = before + QRect(HotZones()[15].rect).center();
    MouseTo(zone);
    Xdotool({"mousedown", "1"});
    MouseTo(zone + QPoint(30, 30));
    Xdotool({"mouseup", "1"});
    Settle();
    EXPECT_EQ(remote->geometry().topLeft(), before);
}

// Runs the drag once more in a session without a window manager, where the window must
// move itself.
TEST(NoWindowManagerSession, Passes) {
    if (!WmRunning())
        GTEST_SKIP() << "already the session without a window manager";
    EXPECT_EQ(
        RunInOwnSession({QStringLiteral("KANALINO_NO_WM"), QStringLiteral("KANALINO_NO_TRAY")},
                        QStringLiteral("ShapedWindow.*")),
        0);
}

} // namespace
