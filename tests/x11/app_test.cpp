// The program as a user meets it: real processes on a private X display with a window
// manager and a notification area.
#include "support/AppUnderTest.h"

#include "support/WindowRig.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kanalino::test;

namespace {

const QString kTitle = kanalino::test::expectedWindowTitle();

// The point of the screen over a pixel of the picture (the window opens at 181, 134).
QStringList clickAt(int x, int y) {
    // Arguments for one xdotool call. Pixel (100, 30) becomes screen point (281, 164), which is
    // right only while the window is still where it opened.
    return {QStringLiteral("mousemove"), QString::number(181 + x), QString::number(134 + y),
            QStringLiteral("click"), QStringLiteral("1")};
}

// Polls for up to 10 seconds and gives the first visible window with the title, or an empty string
// if none came. Callers check for that before using the id.
QString waitForWindow() {
    QString id;
    waitUntil(
        [&] {
            const QStringList ids = visibleWindows(kTitle);
            id = ids.isEmpty() ? QString() : ids.first();
            return !id.isEmpty();
        },
        10000);
    return id;
}

// Empty address: no connection is made, nothing slows the start down.
const QByteArray kUserFile = "; my remote\r\n"
                             "[INI]\r\n"
                             "DBOXip=\r\n"
                             "DBOXpassword = \"s3cret\"\r\n"
                             "TimeouT=abc\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "Key=1\r\n";

TEST(App, OpensAsTheRemoteAtItsPlaceWithItsTitle) {
    AppUnderTest app;
    app.writeIni(kUserFile);
    app.start();
    const QString id = waitForWindow();
    ASSERT_FALSE(id.isEmpty());
    const QString geometry =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
    // xdotool prints more around these values, such as the screen number, so the text is searched
    // rather than compared whole.
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 181,134"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 150x533"))) << geometry.toStdString();
}

// Its pictures are PNG and read as such: no image-format plugin (GIF, ICO, JPEG with its
// library) is loaded at start.
TEST(App, StartsWithoutImageFormatPlugins) {
    AppUnderTest app;
    app.writeIni(kUserFile);
    app.start();
    ASSERT_FALSE(waitForWindow().isEmpty());
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.process().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/imageformats/")) << mapped.toStdString();
}

TEST(App, SigtermWritesTheSevenSettingsAndKeepsTheRest) {
    AppUnderTest app;
    app.writeIni(kUserFile);
    app.start();
    ASSERT_FALSE(waitForWindow().isEmpty());
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.process().exitCode(), 0);
    // The unreadable "abc" is replaced by 300, and the missing settings are added at the end of
    // their section, before the blank line. The comment, the password line with its blanks and
    // quotes, and the other section come back byte for byte.
    EXPECT_EQ(app.readIni(), QByteArray("; my remote\r\n"
                                        "[INI]\r\n"
                                        "DBOXip=\r\n"
                                        "DBOXpassword = \"s3cret\"\r\n"
                                        "TimeouT=300\r\n"
                                        "ProgramFilesPath=\r\n"
                                        "DVDdecrypterPath=\r\n"
                                        "CloneDVDPath=\r\n"
                                        "PowerDVDPath=\r\n"
                                        "CodeKey=27\r\n"
                                        "\r\n"
                                        "[Other]\r\n"
                                        "Key=1\r\n"));
}

TEST(App, WindowManagerCloseWritesANewSettingsFile) {
    AppUnderTest app;
    app.start();
    ASSERT_FALSE(waitForWindow().isEmpty());
    // Starts at -1 so that a wmctrl that never ran does not look like a success.
    int rc = -1;
    runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), kTitle}, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(app.waitForExit());
    const QByteArray ini = app.readIni();
    EXPECT_TRUE(ini.startsWith("[INI]")) << ini.toStdString();
    EXPECT_LT(ini.indexOf("TimeouT=300"), ini.indexOf("CodeKey=27"));
    // The password is kept where a file already has it, as in the test above, but it is not among
    // the settings written to a new file.
    EXPECT_FALSE(ini.contains("DBOXpassword"));
}

TEST(App, PowerSymbolEndsAtOnceAndWritesNothing) {
    AppUnderTest app;
    app.start();
    ASSERT_FALSE(waitForWindow().isEmpty());
    runTool(QStringLiteral("xdotool"), clickAt(100, 30));
    ASSERT_TRUE(app.waitForExit());
    // Unlike SIGTERM or closing the window, this way out saves no settings, so a start without a
    // file leaves none behind.
    EXPECT_FALSE(app.iniExists());
}

TEST(App, SecondStartBringsTheFirstBackFromTheTrayAndEnds) {
    AppUnderTest app;
    app.writeIni(kUserFile);
    app.start();
    ASSERT_FALSE(waitForWindow().isEmpty());
    // Three seconds after start the window goes to the notification area.
    ASSERT_TRUE(waitUntil([] { return visibleWindows(kTitle).isEmpty(); }, 8000));
    // Read once the window has gone to the tray, so the later comparison covers what the second
    // start does to the file.
    const QByteArray before = app.readIni();
    const int second = app.start();
    ASSERT_TRUE(app.waitForExit(second));
    EXPECT_EQ(app.process(second).exitCode(), 0);
    // Exactly one window: the first copy shows its own again, and the second leaves none.
    EXPECT_TRUE(waitUntil([] { return visibleWindows(kTitle).size() == 1; }, 5000));
    EXPECT_EQ(app.readIni(), before);
    EXPECT_EQ(app.process(0).state(), QProcess::Running);
}

TEST(App, SeveralStartsAtOnceLeaveOneRunningCopy) {
    AppUnderTest app;
    // Started without waiting in between, so the copies compete for being the one that stays.
    for (int i = 0; i < 4; ++i)
        app.start();
    ASSERT_FALSE(waitForWindow().isEmpty());
    int ended = 0;
    waitUntil(
        [&] {
            // Counted afresh on every poll; otherwise a copy that has ended would be added again
            // each time.
            ended = 0;
            for (int i = 0; i < 4; ++i)
                ended += app.process(i).state() == QProcess::NotRunning;
            return ended == 3;
        },
        10000);
    // Also reached when the wait runs out, and then reports how many had ended at the last poll.
    EXPECT_EQ(ended, 3);
    for (int i = 0; i < 4; ++i) {
        if (app.process(i).state() == QProcess::NotRunning) {
            EXPECT_EQ(app.process(i).exitCode(), 0);
        }
    }
    EXPECT_EQ(visibleWindows(kTitle).size(), 1);
}

// The window comes back from the notification area on a second start, and stays up from then on.
QString shownForGood(AppUnderTest& app) {
    // The window has to appear and then hide before the second start. Started earlier, the window
    // could still go to the notification area in the middle of a drag.
    if (waitForWindow().isEmpty() ||
        !waitUntil([] { return visibleWindows(kTitle).isEmpty(); }, 10000))
        return {};
    const int second = app.start();
    app.waitForExit(second);
    return waitForWindow();
}

// From "Position: 181,134 (screen: 0)" it skips the ten characters of the label and cuts at the
// next blank, giving "181,134". Without the label the result is empty.
QString position(const QString& id) {
    const QString geometry =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
    const int at = geometry.indexOf(QStringLiteral("Position: "));
    return at < 0 ? QString() : geometry.mid(at + 10).section(QLatin1Char(' '), 0, 0);
}

// Presses the left button over a picture pixel and moves the mouse by (40, 30) in steps.
void dragFrom(const QString& id, int x, int y) {
    const QStringList at = position(id).split(QLatin1Char(','));
    // The window's place is read anew for each drag, so pixels are still hit after it has moved.
    // At 181,134 the pixel (73, 168) is screen point (254, 302).
    const int left = at.value(0).toInt() + x, top = at.value(1).toInt() + y;
    QStringList steps{QStringLiteral("mousemove"), QString::number(left), QString::number(top),
                      QStringLiteral("mousedown"), QStringLiteral("1")};
    // The offsets are (10, 8), (20, 15), (30, 23) and (40, 30): i / 2 drops the fraction and takes
    // 0, 1, 1 and 2 off the multiples of 8. The pauses give the program time to follow each move.
    for (int i = 1; i <= 4; ++i)
        steps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
              << QString::number(left + 10 * i) << QString::number(top + 8 * i - i / 2);
    steps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup")
          << QStringLiteral("1");
    runTool(QStringLiteral("xdotool"), steps);
}

TEST(App, DragsByBarePictureAndNotByAKey) {
    AppUnderTest app;
    app.writeIni(kUserFile);
    app.start();
    const QString id = shownForGood(app);
    ASSERT_FALSE(id.isEmpty());
    // The expected place after the drag rests on this one: 181 + 40 = 221 and 134 + 30 = 164.
    ASSERT_EQ(position(id), QStringLiteral("181,134"));
    dragFrom(id, 73, 168); // the centre of the direction pad has no zone
    EXPECT_TRUE(waitUntil([&] { return position(id) == QStringLiteral("221,164"); }, 5000))
        << position(id).toStdString();
    dragFrom(id, 38, 223); // the OK key
    // No change is expected, so there is nothing to poll for; the pause gives a wrong move time to
    // show.
    runTool(QStringLiteral("xdotool"), {QStringLiteral("sleep"), QStringLiteral("0.3")});
    EXPECT_EQ(position(id), QStringLiteral("221,164"));
    EXPECT_EQ(app.process(0).state(), QProcess::Running);
}

} // namespace
