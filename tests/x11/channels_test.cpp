// The channel window, the TV picture window and "Watch on this PC" on a real X server, against
// the box simulator as an Enigma2 box with its channels and programmes: opened from the menu,
// typed into with real key presses, the picture's pixels compared with the box's own, the
// playlist handed to a handler registered in a private XDG data folder.
#include "app/ChannelListModel.h"
#include "app/ChannelWindow.h"
#include "app/ConnectionLog.h"
#include "app/PictureWindow.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "app/StatusLight.h"
#include "support/AppUnderTest.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

void xdotool(const QStringList& arguments) {
    runTool(QStringLiteral("xdotool"), arguments);
}

// Keys typed into the window that has the focus, as a person types them.
void type(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}
void press(const QString& key) {
    xdotool({QStringLiteral("key"), key});
}

// What the box's web server answers for `target`, read by the test itself.
QByteArray fetched(quint16 port, const QByteArray& target) {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromLatin1(target))));
    waitUntil([&] { return reply->isFinished(); });
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// An Enigma2 box with 30 channels and the remote over it, shown, its status known.
struct OnScreen {
    explicit OnScreen(const QStringList& extra = {}, const QByteArray& settings = {})
        : box(QStringLiteral("enigma2"),
              QStringList{QStringLiteral("--channels"), QStringLiteral("30")} + extra),
          rig({.telnet = unusedTcpPort(), .http = box.httpPort(), .stream = box.streamPort()},
              "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=enigma2\r\nBoxMac=00:11:22:33:44:55\r\n" +
                  settings) {}

    bool started() {
        if (!box.ready())
            return false;
        rig.window->show();
        if (!waitUntil([&] { return rig.window->windowHandle()->isExposed(); }))
            return false;
        TestAccess::boxLink(*rig.remote).start();
        return waitUntil(
            [&] { return !TestAccess::boxLink(*rig.remote).status().now.title.isEmpty(); });
    }
    BoxLink& link() { return TestAccess::boxLink(*rig.remote); }

    BoxSimProcess box;
    WindowRig rig;
};

// A picture for the README, where the build keeps its screenshots.
void keepScreenshot(QWidget& widget, const char* name) {
    const QString folder = QStringLiteral(KANALINO_TEST_SUPPORT_DIR "/../../build/screenshots");
    QDir().mkpath(folder);
    widget.grab().save(folder + u'/' + QLatin1String(name));
}

TEST(ChannelWindowOnScreen, OpensOnTheCurrentChannelAndATypedFilterAndEnterZap) {
    OnScreen screen;
    ASSERT_TRUE(screen.started());
    screen.rig.window->menu().channelsAction().trigger();
    ChannelWindow& window = TestAccess::channelWindow(*screen.rig.remote);
    ASSERT_TRUE(waitUntil([&] { return window.model().allChannels() == 30; }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.bouquets().currentText(), QStringLiteral("Favoriten"));
    EXPECT_EQ(window.note().text(), QStringLiteral("30 channels."));
    // The current channel marked and chosen; the filter has the focus.
    EXPECT_EQ(window.model().currentRow(), 0);
    EXPECT_EQ(window.list().currentIndex().row(), 0);
    EXPECT_TRUE(window.model().index(0).data(Qt::FontRole).value<QFont>().bold());
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &window.filter(); }));
    EXPECT_FALSE(window.model().index(0).data(ChannelListModel::NowTitleRole).toString().isEmpty())
        << "what is on now, from one request for the bouquet";

    type(QStringLiteral("erste"));
    ASSERT_TRUE(waitUntil([&] { return window.model().rowCount() == 2; }))
        << window.model().rowCount();
    EXPECT_EQ(window.model().channelAt(1)->name, QString::fromUtf8("Das Erste HD (Österreich)"));
    keepScreenshot(window, "channels.png");

    // Without regard to letter case and accents.
    press(QStringLiteral("ctrl+a"));
    type(QStringLiteral("OSTERREICH"));
    ASSERT_TRUE(waitUntil([&] { return window.model().rowCount() == 1; }));
    const qsizetype before = screen.box.lines().size();
    press(QStringLiteral("Return"));
    ASSERT_TRUE(screen.box.waitForLine("zap Das Erste HD (\\xC3\\x96sterreich)") ||
                screen.box.waitForLine(QString::fromUtf8("zap Das Erste HD (Österreich)").toUtf8()))
        << screen.box.lines().mid(before).join('\n').toStdString();
    EXPECT_TRUE(screen.box.lines().mid(before).contains(
        "http GET /api/zap?sRef=1%3A0%3A19%3A284F%3A3FB%3A1%3AC00000%3A0%3A0%3A0%3A"));
    EXPECT_FALSE(window.isVisible());
    // The status then names the new channel, and the light's words say what is on there.
    ASSERT_TRUE(waitUntil([&] {
        return screen.link().status().channel == QString::fromUtf8("Das Erste HD (Österreich)");
    }));
    ASSERT_TRUE(waitUntil([&] { return !screen.link().status().now.title.isEmpty(); }));
    EXPECT_TRUE(
        screen.rig.window->statusLight().toolTip().contains(screen.link().status().now.title))
        << screen.rig.window->statusLight().toolTip().toStdString();

    // Beside the remote, not in front of it: the remote still takes clicks.
    screen.rig.window->menu().channelsAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &window.filter(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window.frameGeometry().intersects(screen.rig.window->frameGeometry()))
        << "over the remote's keys";
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));

    // Escape closes; opened again, the bouquets are not asked again.
    screen.rig.window->menu().channelsAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return window.model().allChannels() == 30; }));
    const qsizetype asked = screen.box.lines().size();
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    screen.rig.window->menu().channelsAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return window.model().allChannels() == 30; }));
    for (const QByteArray& line : screen.box.lines().mid(asked))
        EXPECT_NE(line, "http GET /api/getservices") << "the bouquet list once per box";
}

TEST(PictureWindowOnScreen, ShowsTheBoxsPictureAndSavesIt) {
    OnScreen screen;
    ASSERT_TRUE(screen.started());
    screen.rig.window->menu().pictureAction().trigger();
    PictureWindow& window = TestAccess::pictureWindow(*screen.rig.remote);
    ASSERT_TRUE(waitUntil([&] { return !window.picture().isNull(); }));
    const QImage own =
        QImage::fromData(fetched(screen.box.httpPort(), "/grab?format=jpg&r=640&mode=all"));
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(window.picture().convertToFormat(QImage::Format_RGB32),
              own.convertToFormat(QImage::Format_RGB32));
    keepScreenshot(window, "tv-picture.png");

    // The remote keeps taking clicks beside it: a person watches the picture while pressing keys.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
             QString::number(screen.rig.window->winId()), QStringLiteral("38"),
             QStringLiteral("223"), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(screen.box.waitForLine("key 352 KEY_OK")) << "the OK key, clicked on the remote";

    // Every 5 s while shown: the tick asks again.
    const qsizetype before = screen.box.lines().size();
    EXPECT_EQ(TestAccess::timer(window).interval(), 5000);
    EXPECT_TRUE(TestAccess::timer(window).isActive());
    QMetaObject::invokeMethod(&TestAccess::timer(window), "timeout");
    ASSERT_TRUE(waitUntil([&] {
        return screen.box.lines().mid(before).contains("http GET /grab?format=jpg&r=640&mode=all");
    }));

    QTemporaryDir folder;
    QString why;
    const QString path = folder.filePath(QStringLiteral("tv.png"));
    ASSERT_TRUE(window.save(path, &why)) << why.toStdString();
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32),
              window.picture().convertToFormat(QImage::Format_RGB32));
    window.reject();
    EXPECT_FALSE(TestAccess::timer(window).isActive()) << "nothing asked while it is closed";
}

TEST(PictureWindowOnScreen, AFirmwareWithoutPicturesSaysSo) {
    OnScreen screen({QStringLiteral("--no-screenshot")});
    ASSERT_TRUE(screen.started());
    screen.rig.window->menu().pictureAction().trigger();
    PictureWindow& window = TestAccess::pictureWindow(*screen.rig.remote);
    ASSERT_TRUE(waitUntil([&] { return window.note().text().startsWith("No picture"); }));
    EXPECT_EQ(window.note().text(),
              QStringLiteral("No picture: 127.0.0.1:%1 gave an answer that does not read as a "
                             "picture of the television.")
                  .arg(screen.box.httpPort()));
    EXPECT_TRUE(window.picture().isNull());
}

// A handler for playlists in a private XDG data folder, as a desktop registers a player: it
// writes what it is given to a file.
struct PlaylistHandler {
    PlaylistHandler() {
        QDir root(home.path());
        root.mkpath(QStringLiteral("data/applications"));
        root.mkpath(QStringLiteral("config"));
        const QString recorder = home.filePath(QStringLiteral("recorder.sh"));
        QFile script(recorder);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done >>\"$0.log\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile desktop(home.filePath(QStringLiteral("data/applications/recorder.desktop")));
        desktop.open(QIODevice::WriteOnly);
        desktop.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                      recorder.toUtf8() + " %f\nMimeType=audio/x-mpegurl;\n");
        desktop.close();
        QFile mimeapps(home.filePath(QStringLiteral("config/mimeapps.list")));
        mimeapps.open(QIODevice::WriteOnly);
        mimeapps.write("[Default Applications]\naudio/x-mpegurl=recorder.desktop\n");
        mimeapps.close();
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        log = recorder + QStringLiteral(".log");
    }
    QStringList given() const {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QString recorderPath() const { return home.filePath(QStringLiteral("recorder.sh")); }

    QTemporaryDir home;
    QString log;
};

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WatchOnThisPc, HandsTheStreamToTheDesktopsPlayerAsAPlaylist) {
    PlaylistHandler handler;
    OnScreen screen;
    ASSERT_TRUE(screen.started());
    ASSERT_TRUE(screen.rig.window->menu().watchAction().isEnabled())
        << screen.rig.window->menu().watchAction().toolTip().toStdString();
    screen.rig.window->menu().watchAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return !handler.given().isEmpty(); }, 15000))
        << screen.rig.window->logView()->toPlainText().toStdString();
    const QString playlist = handler.given().first();
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(screen.box.streamPort()) +
                               "/1:0:19:283D:3FB:1:C00000:0:0:0:";
    EXPECT_EQ(contentOf(playlist), "#EXTM3U\n#EXTINF:-1,Das Erste HD\n" + address + '\n');
    EXPECT_EQ(QFile::permissions(playlist) & (QFile::ReadGroup | QFile::ReadOther),
              QFileDevice::Permissions())
        << "its owner's alone";
    int exitCode = -1;
    const QString probed =
        runTool(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=format_name"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), QString::fromLatin1(address)},
                &exitCode);
    EXPECT_EQ(probed.trimmed(), QStringLiteral("mpegts"));
}

TEST(WatchOnThisPc, PlayerGetsTheAddressAndAPasswordOnlyByThePlaylist) {
    PlaylistHandler handler;
    // A stream port that asks for a login: the address carries it, the command line does not.
    OnScreen screen({QStringLiteral("--user"), QStringLiteral("root"), QStringLiteral("--password"),
                     QStringLiteral("geheim"), QStringLiteral("--stream-login")},
                    "BoxUser=root\r\nDBOXpassword=geheim\r\nPlayer=" +
                        handler.recorderPath().toUtf8() + " --play %u\r\n");
    ASSERT_TRUE(screen.started());
    screen.rig.window->menu().watchAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return handler.given().size() == 2; }, 15000))
        << screen.rig.window->logView()->toPlainText().toStdString();
    EXPECT_EQ(handler.given().at(0), QStringLiteral("--play"));
    const QString playlist = handler.given().at(1);
    EXPECT_TRUE(playlist.endsWith(QStringLiteral("Kanalino.m3u"))) << playlist.toStdString();
    EXPECT_TRUE(contentOf(playlist).contains(
        "http://root:geheim@127.0.0.1:" + QByteArray::number(screen.box.streamPort()) + "/"));
}

TEST(WatchOnThisPc, AClosedStreamPortIsOneLineOfTheLog) {
    PlaylistHandler handler;
    BoxSimProcess box(QStringLiteral("enigma2"),
                      {QStringLiteral("--channels"), QStringLiteral("3")});
    ASSERT_TRUE(box.ready());
    const quint16 closed = unusedTcpPort();
    WindowRig rig({.telnet = unusedTcpPort(), .http = box.httpPort(), .stream = closed},
                  "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=enigma2\r\n");
    TestAccess::boxLink(*rig.remote).start();
    ASSERT_TRUE(waitUntil([&] { return rig.window->menu().watchAction().isEnabled(); }));
    rig.window->menu().watchAction().trigger();
    ASSERT_TRUE(waitUntil([&] { return !rig.window->logView()->toPlainText().isEmpty(); }));
    EXPECT_TRUE(rig.window->logView()->toPlainText().startsWith(
        QStringLiteral("Watch on this PC: connection refused by 127.0.0.1:%1").arg(closed)))
        << rig.window->logView()->toPlainText().toStdString();
    EXPECT_TRUE(handler.given().isEmpty());
}

TEST(WatchOnThisPc, TheOldBoxsEntryIsGreyedWithTheReason) {
    WindowRig rig(unusedTcpPort(), unusedTcpPort(), "[INI]\r\nDBOXip=127.0.0.1\r\n");
    QAction& watch = rig.window->menu().watchAction();
    EXPECT_FALSE(watch.isEnabled());
    EXPECT_TRUE(watch.toolTip().startsWith(QStringLiteral("Not possible: the old box streams")))
        << watch.toolTip().toStdString();
}

} // namespace
