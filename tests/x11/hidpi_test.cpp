// The remote on a screen of higher density (Qt scaled by 2 and by 1.5): drawn from the picture
// made for that density, shaped in device pixels so that no key-coloured pixel shows, and its
// keys still send their lines.
#include "app/RemotePicture.h"
#include "app/WindowShape.h"
#include "panel/HotZones.h"
#include "panel/Layout.h"
#include "support/AppUnderTest.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>
#include <private/qhighdpiscaling_p.h>

// Qt before Xlib: Xlib's macros (Bool, Status, None) break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

const QColor kBeneath(40, 200, 90);
constexpr QRgb kKey = 0x0b0c0d;

// The sessions below scale the whole program, by QT_SCALE_FACTOR or by the desktop's Xft.dpi.
bool scaled() {
    return QGuiApplication::primaryScreen()->devicePixelRatio() != 1.0;
}

// A plain window below the remote that counts the presses it receives.
class Beneath : public QWidget {
public:
    Beneath() {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kBeneath);
        setPalette(p);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct XDisplay {
    XDisplay() : display(XOpenDisplay(nullptr)) {}
    ~XDisplay() {
        if (display)
            XCloseDisplay(display);
    }
    Display* display;
};

// The remote window over a plain window, logged in to a loopback peer.
class RemoteOnScreen : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void open() {
        beneath.setGeometry(0, 0, 400, 700);
        beneath.show();
        ASSERT_TRUE(waitUntil([&] { return beneath.windowHandle()->isExposed(); }));
        rig = std::make_unique<WindowRig>(telnet.port(), http.port(),
                                          "[INI]\r\nDBOXip=127.0.0.1\r\n");
        // High on the screen, so that the whole remote fits at every density.
        rig->window->move(60, 20);
        rig->window->show();
        rig->window->raise();
        ASSERT_TRUE(waitUntil([&] { return rig->window->windowHandle()->isExposed(); }));
        ASSERT_TRUE(rig->connect());
        ASSERT_TRUE(waitUntil([&] { return telnet.connectionCount() == 1; }));
        settle();
        measure();
    }
    // The window's density and place on the screen, and the picture for that density.
    void measure() {
        ratio = rig->window->devicePixelRatioF();
        picture = remotePictureFor(ratio);
        ASSERT_NE(x.display, nullptr);
        window = static_cast<Window>(rig->window->winId());
        Window child = 0;
        ASSERT_TRUE(XTranslateCoordinates(x.display, window, DefaultRootWindow(x.display), 0, 0,
                                          &origin.rx(), &origin.ry(), &child));
    }

    // The window's bounding shape as the X server has it.
    QRegion shapeOnServer() const {
        int count = 0, ordering = 0;
        XRectangle* rects =
            XShapeGetRectangles(x.display, window, ShapeBounding, &count, &ordering);
        QRegion shape;
        for (int i = 0; i < count; ++i)
            shape += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        if (rects)
            XFree(rects);
        return shape;
    }

    // The screen as the X server shows it, in device pixels.
    static QImage grabScreen() {
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        import.waitForFinished(30000);
        return QImage::fromData(import.readAllStandardOutput(), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
    static void xdotool(const QStringList& args) {
        runTool(QStringLiteral("xdotool"), args);
        QApplication::processEvents();
    }
    // The screen point over a point of the picture (in picture pixels).
    QPoint devicePoint(QPointF pictureRelative) const {
        return origin + (pictureRelative * ratio).toPoint();
    }
    // The text boxes and the status light are drawn over the picture.
    bool inTextBox(QPoint device) const {
        const QPointF p = QPointF(device) / ratio;
        for (const QRect& box : {layout::kAddressBox, layout::kConnectionLog, layout::kMessageBox,
                                 layout::kStatusLight})
            if (QRectF(box).adjusted(-1, -1, 1, 1).contains(p))
                return true;
        return false;
    }

    LoopbackTcpPeer telnet;
    HttpTestServer http{HttpTestServer::Reply{}};
    Beneath beneath;
    std::unique_ptr<WindowRig> rig;
    XDisplay x;
    Window window = 0;
    QPoint origin;
    qreal ratio = 1;
    QImage picture;
};

class ScaledRemote : public RemoteOnScreen {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KANALINO_EXPECTED_RATIO"))
            GTEST_SKIP() << "runs in the scaled sessions below";
        ASSERT_TRUE(scaled()) << "the session is not scaled";
        open();
    }
};

TEST_F(ScaledRemote, ShowsThePictureForItsDensityPixelForPixel) {
    const QString factor = qEnvironmentVariable("KANALINO_EXPECTED_RATIO");
    EXPECT_DOUBLE_EQ(ratio, factor.toDouble());
    ASSERT_EQ(picture.size(), QSize(qRound(150 * ratio), qRound(533 * ratio)));
    const QImage shot = grabScreen();
    ASSERT_FALSE(shot.isNull());
    // Kept for a look: <build>/screenshots/hidpi-FACTOR.png (the test runs from <build>/tests).
    QDir screenshots(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    screenshots.mkpath(QStringLiteral("screenshots"));
    shot.save(screenshots.filePath(QStringLiteral("screenshots/hidpi-%1.png").arg(factor)));
    int keyPixels = 0, beneathPixels = 0, differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb got = shot.pixel(origin + QPoint(x, y)) & 0xffffff;
            const QRgb want = picture.pixel(x, y) & 0xffffff;
            keyPixels += got == kKey;
            if (want == kKey) {
                beneathPixels += got == (kBeneath.rgb() & 0xffffff);
            } else if (!inTextBox({x, y})) {
                differing += got != want;
            }
        }
    }
    EXPECT_EQ(keyPixels, 0) << "pixels of the key colour drawn";
    EXPECT_EQ(differing, 0) << "pixels of the body not drawn as the picture has them";
    EXPECT_GT(beneathPixels, 1000);
}

TEST_F(ScaledRemote, ShapeIsThePicturesRegionInDevicePixels) {
    // The bounding shape; the input shape follows it (the surround's click-through is tried
    // with a real click below).
    const QRegion shape = shapeOnServer();
    const QRegion want = regionOutsideKeyColour(picture, kKey);
    EXPECT_TRUE(shape == want) << "shape: " << shape.rectCount() << " rectangles within "
                               << shape.boundingRect().width() << "x"
                               << shape.boundingRect().height() << ", picture: " << want.rectCount()
                               << " within " << want.boundingRect().width() << "x"
                               << want.boundingRect().height();
}

TEST_F(ScaledRemote, AClickOnAKeySendsItsLineAndTheSurroundLetsClicksThrough) {
    struct Click {
        QPointF at; // picture pixels
        QByteArray line;
    };
    const Click clicks[] = {
        {QRectF(hotZones()[15].rect).center(), "rcsim KEY_OK 0  300\r\n"},
        {{98, 257}, "rcsim KEY_VOLUMEUP 0  300\r\n"},
        {{73, 400}, "rcsim KEY_0 0  300\r\n"},
    };
    for (const Click& click : clicks) {
        const QPoint at = devicePoint(click.at);
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        EXPECT_TRUE(waitUntil([&] { return telnet.received(0).endsWith(click.line); }, 5000))
            << click.line.toStdString() << telnet.received(0).toStdString();
    }
    const QPoint corner = devicePoint({1, 1});
    xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y()), "click", "1"});
    EXPECT_TRUE(waitUntil([&] { return beneath.presses == 1; }, 5000));
}

// The screen's density changes under the window (as when it is moved to another screen): the
// next paint takes the picture for the new density and shapes the window anew.
TEST_F(RemoteOnScreen, FollowsTheWindowToAnotherDensity) {
    if (scaled())
        GTEST_SKIP() << "runs in the session at 1x";
    QScreen* screen = rig->window->screen();
    for (qreal factor : {2.0, 1.5, 1.0}) {
        QHighDpiScaling::setScreenFactor(screen, factor);
        rig->window->update();
        ASSERT_TRUE(waitUntil([&] { return rig->window->devicePixelRatioF() == factor; }));
        settle();
        measure();
        EXPECT_EQ(picture.size(), QSize(qRound(150 * factor), qRound(533 * factor)));
        EXPECT_TRUE(shapeOnServer() == regionOutsideKeyColour(picture, kKey)) << "at " << factor;
    }
}

struct Session {
    const char* variable; // how the session is scaled
    const char* ratio;    // the device pixel ratio that gives
};

void PrintTo(const Session& session, std::ostream* os) {
    *os << session.variable;
}

class HighDensitySession : public ::testing::TestWithParam<Session> {};

TEST_P(HighDensitySession, Passes) {
    if (!qEnvironmentVariableIsEmpty("KANALINO_EXPECTED_RATIO"))
        GTEST_SKIP() << "already a scaled session";
    // A screen tall enough for the remote at twice its size (1066 device pixels).
    EXPECT_EQ(runInOwnSession(
                  {QLatin1String(GetParam().variable),
                   QStringLiteral("KANALINO_EXPECTED_RATIO=") + QLatin1String(GetParam().ratio),
                   QStringLiteral("KANALINO_SCREEN=1400x1300")},
                  QStringLiteral("ScaledRemote.*")),
              0);
}

INSTANTIATE_TEST_SUITE_P(Scalings, HighDensitySession,
                         ::testing::Values(Session{"QT_SCALE_FACTOR=2", "2"},
                                           Session{"QT_SCALE_FACTOR=1.5", "1.5"},
                                           Session{"KANALINO_XFT_DPI=192", "2"},
                                           Session{"KANALINO_XFT_DPI=144", "1.5"}));

} // namespace
