// The notification-area icon under a real X server with openbox and trayer (xsession.sh).
#include "app/TrayIcon.h"

#include "support/AppUnderTest.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace kanalino;
using kanalino::test::runInOwnSession;
using kanalino::test::settle;
using kanalino::test::waitUntil;

namespace {

// Runs a program to its end and returns what it printed on standard output. The exit code isn't
// looked at, so a program that can't be started gives an empty string, and the wait ends after ten
// seconds.
QString output(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Returns once xdotool has ended, so a move is sent before the click that follows it. Qt's own
// events aren't handled meanwhile, so callers go on with settle() or waitUntil() before they look
// at the window.
void xdotool(const QStringList& args) {
    output(QStringLiteral("xdotool"), args);
}

// Qt's widget for a docked icon, one per shown icon.
QList<QWidget*> iconWidgets() {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::allWidgets()) {
        // The class is private to Qt, so it can only be recognised by its name. Hidden widgets
        // stay in allWidgets(), hence the visibility check.
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
            found.append(w);
    }
    return found;
}

// The windows inside trayer's panel, as xwininfo lists them.
QString trayerTree() {
    QString tree;
    const QStringList ids =
        output(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer")})
            .split('\n', Qt::SkipEmptyParts);
    // More than one window may match the class. Their listings are joined, and with no match the
    // result is empty.
    for (const QString& id : ids)
        tree += output(QStringLiteral("xwininfo"),
                       {QStringLiteral("-tree"), QStringLiteral("-id"), id});
    return tree;
}

bool docked(QWidget* icon) {
    // Written the way xwininfo prints ids, in lower-case hex: 12582919 becomes 0xc00007.
    const QString hex = QStringLiteral("0x%1").arg(icon->winId(), 0, 16);
    return trayerTree().contains(hex);
}

QIcon testIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(200, 40, 40));
    return QIcon(pixmap);
}

// The variable splits the tests in two: the Tray fixture skips itself when it is set to 1, and the
// TrayAbsent test skips itself when it isn't.
bool trayMissing() {
    return qgetenv("KANALINO_NO_TRAY") == "1";
}

class Tray : public ::testing::Test {
protected:
    // A skip or a failed assertion in here also keeps the test body from running, so each body
    // starts with a tray available and the window on screen.
    void SetUp() override {
        if (trayMissing())
            GTEST_SKIP() << "needs a notification area";
        ASSERT_TRUE(waitUntil(&QSystemTrayIcon::isSystemTrayAvailable));
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(200, 150, 150, 533);
        window.show();
        // show() only asks for the window; the X server maps it later.
        ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    }

    // Minimises to the tray and waits until the icon sits in trayer's panel.
    QWidget* minimiseAndDock() {
        tray.minimiseToTray();
        QWidget* icon = nullptr;
        // The icon is looked up afresh on each round, because it may not exist yet and its docking
        // takes several round trips between processes.
        const bool inPanel = waitUntil([&] {
            const auto icons = iconWidgets();
            icon = icons.isEmpty() ? nullptr : icons.first();
            // Docked, and moved into trayer's panel along the bottom of the screen.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // On a screen 768 pixels high bottom() is 767, so the icon's top must lie below 727; a
            // panel 32 pixels high starts at 736. An icon not yet moved into the panel fails this.
            return icon != nullptr && docked(icon) &&
                   tray.icon().geometry().top() > screen.bottom() - 40;
        });
        // A timeout gives null even if an icon was seen, so callers check for null before they
        // click.
        return inPanel ? icon : nullptr;
    }

    // The button is an X button number: 1 is left, 2 middle and 3 right. The icon's position is
    // read again for each click.
    void clickIcon(const char* button) {
        const QPoint c = tray.icon().geometry().center();
        xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
        xdotool({"click", button});
    }

    QWidget window;
    QMenu menu;
    // Declared last because it is built from the window and the menu, and so it is destroyed
    // before them.
    TrayIcon tray{&window, testIcon(), menu};
};

TEST_F(Tray, DocksInTrayerAndLeftClickRestores) {
    QWidget* icon = minimiseAndDock();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray.iconShown());
    EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Kanalino"));

    // Pointing, the right and the middle button leave the window in the tray.
    const QPoint c = tray.icon().geometry().center();
    xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
    settle();
    for (const char* button : {"3", "2"}) {
        clickIcon(button);
        // Nothing is expected to happen, so there is no condition to wait for; pending events are
        // handled first to give a wrong restore the chance to show.
        settle();
        EXPECT_FALSE(window.isVisible()) << "button " << button;
        EXPECT_TRUE(tray.iconShown()) << "button " << button;
    }

    clickIcon("1");
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    EXPECT_FALSE(tray.iconShown());
    EXPECT_TRUE(waitUntil([] { return iconWidgets().isEmpty(); }));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST_F(Tray, LeftPressAloneRestores) {
    // Qt reports the left button on X11 as a Trigger on the press, not on the release.
    ASSERT_NE(minimiseAndDock(), nullptr);
    const QPoint c = tray.icon().geometry().center();
    xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
    settle();
    xdotool({"mousedown", "1"});
    // The button is still held down during this wait, so only the press can have brought the
    // window back.
    EXPECT_TRUE(waitUntil([&] { return window.isVisible(); }, 3000));
    // The release must not send the window away again, and without it the button would stay down
    // for the tests that follow.
    xdotool({"mouseup", "1"});
    settle();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.iconShown());
}

TEST_F(Tray, TwiceMinimisedLeavesOneIcon) {
    ASSERT_NE(minimiseAndDock(), nullptr);
    // The window is already in the tray here, so this second call must not add another icon.
    tray.minimiseToTray();
    settle();
    EXPECT_EQ(iconWidgets().size(), 1);
    EXPECT_EQ(trayerTree().count(QStringLiteral("0x%1").arg(iconWidgets().first()->winId(), 0, 16)),
              1);
    EXPECT_FALSE(window.isVisible());

    // One click is enough after two minimise calls: they aren't counted against each other.
    clickIcon("1");
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    EXPECT_TRUE(waitUntil([] { return iconWidgets().isEmpty(); }));
    EXPECT_FALSE(tray.iconShown());
}

TEST_F(Tray, MinimisedWindowComesBackNormal) {
    window.showMinimized();
    ASSERT_NE(minimiseAndDock(), nullptr);
    // Hiding the window keeps its minimised flag, so the restore has to clear it or the window
    // would come back minimised.
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    tray.onActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST_F(Tray, RemovingAnIconNeverShownChangesNothing) {
    tray.setIconShown(false);
    tray.setIconShown(false);
    EXPECT_FALSE(tray.iconShown());
    EXPECT_TRUE(window.isVisible());
}

// Drops a notification that arrives while one is being handled.
class NestedNotifier : public QObject {
public:
    explicit NestedNotifier(TrayIcon& tray) : tray_(tray) {}
    int nested = 0;

protected:
    // Runs inside the restore, at the moment the window is shown. It hides the window and asks for
    // another restore; if that nested request is dropped, the window stays hidden, which the test
    // can see.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && nested == 0) {
            // Counted before the nested call, so that a Show event caused by that call doesn't
            // start the same thing again.
            ++nested;
            static_cast<QWidget*>(watched)->hide();
            tray_.onActivated(QSystemTrayIcon::Trigger); // would show the window again
        }
        // The Show event still goes on to the window.
        return false;
    }

private:
    TrayIcon& tray_;
};

TEST_F(Tray, NestedNotificationIsDropped) {
    tray.minimiseToTray();
    NestedNotifier notifier(tray);
    window.installEventFilter(&notifier);
    tray.onActivated(QSystemTrayIcon::Trigger);
    // Without the filter the next notification can show the window undisturbed.
    window.removeEventFilter(&notifier);
    // Shows that the filter really ran; a window that was never shown would also pass the next
    // check.
    EXPECT_EQ(notifier.nested, 1);
    EXPECT_FALSE(window.isVisible()) << "the nested notification restored the window";

    // The guard is down again afterwards.
    tray.onActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Tray, NoNotificationAreaKeepsTheWindowShown) {
    bool available = false;
    // The check for a notification area is passed in and reads the local variable by reference, so
    // changing that variable below changes the answer for the same icon object.
    TrayIcon injected(&window, testIcon(), menu, [&] { return available; });
    injected.minimiseToTray();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(injected.iconShown());

    // A window hidden earlier comes back rather than staying out of reach.
    window.hide();
    injected.minimiseToTray();
    EXPECT_TRUE(window.isVisible());

    available = true;
    injected.minimiseToTray();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(injected.iconShown());
    injected.setIconShown(false);
}

// Runs the TrayAbsent tests in a session of their own that has no notification area.
TEST(TrayAbsentSession, Passes) {
    // Keeps a session without a tray from starting another one. The filter below doesn't match
    // this test either, since it wants a dot right after TrayAbsent.
    if (trayMissing())
        GTEST_SKIP() << "already the session without a tray";
    EXPECT_EQ(runInOwnSession({QStringLiteral("KANALINO_NO_TRAY")}, QStringLiteral("TrayAbsent.*")),
              0);
}

TEST(TrayAbsent, WindowStaysAndALaterTrayIsUsed) {
    if (!trayMissing())
        GTEST_SKIP() << "runs in the session without a tray";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(200, 150, 150, 533);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    QMenu menu;
    TrayIcon tray(&window, testIcon(), menu);

    tray.minimiseToTray();
    settle();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowHandle()->isExposed());
    EXPECT_TRUE(iconWidgets().isEmpty());

    // A notification area that appears meanwhile is used by the next minimise.
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"), {"--edge", "bottom", "--align", "right", "--widthtype",
                                            "pixel", "--width", "200", "--height", "32"});
    ASSERT_TRUE(trayer.waitForStarted());
    // A started process isn't yet a notification area: trayer still has to announce itself to the
    // X server.
    ASSERT_TRUE(waitUntil(&QSystemTrayIcon::isSystemTrayAvailable));
    tray.minimiseToTray();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(waitUntil([] {
        const auto icons = iconWidgets();
        return icons.size() == 1 && docked(icons.first());
    }));
    tray.restoreFromTray();
    EXPECT_TRUE(window.isVisible());
    // The panel is ended here and waited for, so it doesn't linger after the test.
    trayer.terminate();
    trayer.waitForFinished(5000);
}

} // namespace
