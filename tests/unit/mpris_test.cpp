// The desktop's media widget and media keys: Kanalino on a private session bus (the test runs
// inside dbus-run-session), driven by Debian's own playerctl, dbus-send and gdbus against the box
// simulator of each kind on loopback: the exact request each button makes at the box, what the
// widget is told, PropertiesChanged when it changes and only then, calls of the wrong types, the
// TV picture as artwork, and Mpris=0.
#include "app/ConnectionLog.h"
#include "app/MediaPlayerService.h"
#include "app/PictureWindow.h"
#include "app/RemoteWindow.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace kanalino;
using namespace kanalino::test;

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.kanalino");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
// Generous for a loaded machine: a tool's start and its answer.
constexpr int kToolMs = 20000;

struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A tool run to its end while the remote keeps answering the bus.
Ran run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, kToolMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

Ran playerctl(const QStringList& arguments) {
    return run(QStringLiteral("playerctl"),
               QStringList{QStringLiteral("-p"), QStringLiteral("kanalino")} + arguments);
}

// One method call to the remote with dbus-send's typed arguments ("string:x").
Ran dbusSend(const QString& method, const QStringList& arguments = {}) {
    return run(QStringLiteral("dbus-send"),
               QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=") + kService, kPath, method} +
                   arguments);
}

// A property's value as dbus-send prints it ("boolean true" gives "true").
QByteArray property(const QString& interface, const QString& name) {
    const Ran got =
        dbusSend(QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                 {QStringLiteral("string:") + interface, QStringLiteral("string:") + name});
    const QList<QByteArray> words = got.out.simplified().split(' ');
    return got.exitCode == 0 ? words.last() : "error: " + got.err;
}

// The D-Bus error a tool printed ("Error org.freedesktop.DBus.Error.InvalidArgs: ..."), or
// nothing.
QByteArray errorName(const Ran& ran) {
    const qsizetype at = ran.err.indexOf("org.");
    if (ran.exitCode == 0 || at < 0)
        return {};
    const qsizetype end = ran.err.indexOf(':', at);
    return ran.err.mid(at, end - at);
}

bool nameOnTheBus() {
    const Ran asked =
        run(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
             QStringLiteral("string:") + kService});
    return asked.out.contains("boolean true");
}

// playerctl's metadata lines ("kanalino xesam:title  Tagesschau") by key.
QMap<QByteArray, QByteArray> metadataLines(const QByteArray& out) {
    QMap<QByteArray, QByteArray> lines;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 3 && words[0] == "kanalino")
            lines.insert(words[1], line.simplified().mid(words[0].size() + words[1].size() + 2));
    }
    return lines;
}

// A box of a kind in the simulator, with twelve channels and their programmes, and the remote
// over it, its settings saying what else `settings` says.
struct MprisRig {
    explicit MprisRig(const QString& kind, const QByteArray& settings = {})
        : kind(kind),
          sim(kind == QLatin1String("telnet")
                  ? std::make_unique<BoxSimProcess>(
                        QStringList{QStringLiteral("--channels"), QStringLiteral("12")})
                  : std::make_unique<BoxSimProcess>(
                        kind, QStringList{QStringLiteral("--channels"), QStringLiteral("12")})),
          rig({.telnet = sim->telnetPort() ? sim->telnetPort() : unusedTcpPort(),
               .http = sim->httpPort(),
               .stream = sim->streamPort()},
              "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=" + kind.toLatin1() + "\r\n" + settings) {}

    // The remote started; true once the box's status says it runs (and, where the kind tells
    // it, what is on).
    bool started() {
        if (!sim->ready())
            return false;
        rig.remote->start();
        if (kind == QLatin1String("telnet")) {
            // The login's steps, one tick each.
            TelnetConnection& telnet = TestAccess::telnet(link());
            TestAccess::loginTimer(telnet).stop();
            if (!rig.connect())
                return false;
            telnet.performLoginStep();
            telnet.performLoginStep();
            return waitUntil([&] { return link().status().state == BoxStatus::State::Running; });
        }
        return waitUntil([&] { return !link().status().now.title.isEmpty(); });
    }
    BoxLink& link() { return TestAccess::boxLink(*rig.remote); }
    MediaPlayerService& service() { return TestAccess::mediaPlayer(*rig.remote); }
    // Lets the box record `line`; false after the simulator's own bound.
    bool boxRecords(const char* line) { return sim->waitForLine(line, kToolMs); }

    QString kind;
    std::unique_ptr<BoxSimProcess> sim;
    WindowRig rig;
};

struct KindCase {
    const char* kind;
    // The box's record of each button: channel up and down, play/pause (nullptr: the kind has
    // none), the volume set to 0.4.
    const char* next;
    const char* previous;
    const char* playPause;
    const char* volume;
    bool tellsProgramme; // its status names the channel and what is on
    const char* album;   // the bouquet, where the status tells it
};

const KindCase kKinds[] = {
    {"telnet", "telnet line rcsim KEY_PAGEUP 0  300", "telnet line rcsim KEY_PAGEDOWN 0  300",
     nullptr, "http GET /control/volume?40", false, nullptr},
    {"neutrino", "http GET /control/rcem?KEY_PAGEUP", "http GET /control/rcem?KEY_PAGEDOWN",
     "http GET /control/rcem?KEY_PLAYPAUSE", "http GET /control/volume?40", true, nullptr},
    {"enigma2", "http GET /api/remotecontrol?command=402",
     "http GET /api/remotecontrol?command=403", "http GET /api/remotecontrol?command=164",
     "http GET /api/vol?set=set40", true, "Favoriten"},
};

class MprisKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MprisKinds, PlayerctlDrivesTheBoxWithTheKindsOwnKeys) {
    const KindCase& c = GetParam();
    MprisRig box(QString::fromLatin1(c.kind));
    ASSERT_TRUE(box.started());
    ASSERT_TRUE(box.service().isPublished());

    EXPECT_EQ(playerctl({QStringLiteral("status")}).out, "Playing\n");
    const BoxStatus status = box.link().status();
    const Ran title = playerctl({QStringLiteral("metadata"), QStringLiteral("title")});
    EXPECT_EQ(title.out, c.tellsProgramme ? status.now.title.toUtf8() + '\n' : QByteArray())
        << title.err.toStdString();

    const Ran listed = playerctl({QStringLiteral("metadata")});
    const QMap<QByteArray, QByteArray> metadata = metadataLines(listed.out);
    if (c.tellsProgramme) {
        EXPECT_EQ(metadata.value("xesam:title"), status.now.title.toUtf8());
        EXPECT_EQ(metadata.value("xesam:artist"), QByteArray("Das Erste HD"));
        EXPECT_EQ(metadata.value("mpris:length"), QByteArray::number(status.now.seconds * 1000000));
        EXPECT_TRUE(metadata.value("mpris:trackid").startsWith("'/kanalino/channel/"))
            << metadata.value("mpris:trackid").toStdString();
    } else {
        // No track: playerctl has nothing to print.
        EXPECT_TRUE(metadata.isEmpty()) << listed.out.toStdString();
        const Ran got =
            dbusSend(QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     {QStringLiteral("string:") + kPlayer, QStringLiteral("string:Metadata")});
        EXPECT_TRUE(got.out.contains("object path \"/org/mpris/MediaPlayer2/TrackList/NoTrack\""))
            << got.out.toStdString();
        EXPECT_FALSE(got.out.contains("xesam:title"));
    }
    EXPECT_EQ(metadata.value("xesam:album"), QByteArray(c.album ? c.album : ""));

    EXPECT_EQ(playerctl({QStringLiteral("next")}).exitCode, 0);
    ASSERT_TRUE(box.boxRecords(c.next));
    EXPECT_EQ(playerctl({QStringLiteral("previous")}).exitCode, 0);
    ASSERT_TRUE(box.boxRecords(c.previous));

    const qsizetype before = box.sim->lines().size();
    playerctl({QStringLiteral("play-pause")});
    if (c.playPause) {
        ASSERT_TRUE(box.boxRecords(c.playPause));
    }
    EXPECT_EQ(playerctl({QStringLiteral("volume"), QStringLiteral("0.4")}).exitCode, 0);
    ASSERT_TRUE(box.boxRecords(c.volume));
    if (!c.playPause) {
        // The volume's request came after it: play/pause sent nothing.
        for (const QByteArray& line : box.sim->lines().mid(before))
            EXPECT_FALSE(line.startsWith("telnet line") || line.contains("PLAY")) << line.data();
    }
    EXPECT_EQ(playerctl({QStringLiteral("volume")}).out, "0.400000\n");

    EXPECT_EQ(property(kPlayer, QStringLiteral("CanGoNext")), "true");
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanGoPrevious")), "true");
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanPlay")), c.playPause ? "true" : "false");
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanPause")), c.playPause ? "true" : "false");
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanControl")), "true");
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanSeek")), "false");
}

INSTANTIATE_TEST_SUITE_P(Kinds, MprisKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.kind); });

// playerctl --follow prints each new value: the volume set, and for the kinds that tell what is
// on, the title on the channel the box zapped to with its channel key.
TEST_P(MprisKinds, FollowersSeeEachChangeAsItHappens) {
    const KindCase& c = GetParam();
    MprisRig box(QString::fromLatin1(c.kind));
    ASSERT_TRUE(box.started());

    QProcess volume;
    volume.start(QStringLiteral("playerctl"),
                 {QStringLiteral("-p"), QStringLiteral("kanalino"), QStringLiteral("--follow"),
                  QStringLiteral("volume")});
    // Its first line is the value as it stands: from then on it listens.
    ASSERT_TRUE(waitUntil([&] { return volume.canReadLine(); }, kToolMs));
    volume.readAll();
    playerctl({QStringLiteral("volume"), QStringLiteral("0.25")});
    ASSERT_TRUE(waitUntil([&] { return volume.canReadLine(); }, kToolMs));
    EXPECT_EQ(volume.readAll(), "0.250000\n");
    volume.kill();
    volume.waitForFinished();

    if (!c.tellsProgramme)
        return;
    QProcess title;
    title.start(QStringLiteral("playerctl"),
                {QStringLiteral("-p"), QStringLiteral("kanalino"), QStringLiteral("--follow"),
                 QStringLiteral("metadata"), QStringLiteral("title")});
    ASSERT_TRUE(waitUntil([&] { return title.canReadLine(); }, kToolMs));
    EXPECT_EQ(title.readLine(), box.link().status().now.title.toUtf8() + '\n');
    playerctl({QStringLiteral("next")});
    ASSERT_TRUE(box.boxRecords("zap ZDF HD"));
    ASSERT_TRUE(waitUntil([&] { return box.link().status().channel == QLatin1String("ZDF HD"); }));
    ASSERT_TRUE(waitUntil([&] { return title.canReadLine(); }, kToolMs));
    EXPECT_EQ(title.readLine(), box.link().status().now.title.toUtf8() + '\n');
    title.kill();
    title.waitForFinished();
}

// PropertiesChanged as a client on the bus receives it.
class ChangesSeen : public QObject {
    Q_OBJECT
public:
    explicit ChangesSeen(QDBusConnection bus) : bus_(std::move(bus)) {
        bus_.connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this,
                     SLOT(changed(QString, QVariantMap, QStringList)));
        // The match rule is in place once the bus has answered a later question.
        bus_.interface()->isServiceRegistered(kService);
    }
    QList<QPair<QString, QStringList>> seen; // the interface, the names of what changed

public slots:
    void changed(const QString& interface, const QVariantMap& values, const QStringList&) {
        seen.append({interface, values.keys()});
    }

private:
    QDBusConnection bus_;
};

// A status that changes nothing the widget shows tells nothing; a zap tells the new metadata, a
// volume the volume, each once, in one signal.
TEST(MprisChanges, AreToldOnlyWhenAValueChanges) {
    MprisRig box(QStringLiteral("enigma2"));
    ASSERT_TRUE(box.started());
    ChangesSeen changes(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                      QStringLiteral("mpris-test-listener")));

    // The same status told again: nothing to tell.
    emit box.link().statusChanged(box.link().status());
    // A marker that does change: the volume.
    playerctl({QStringLiteral("volume"), QStringLiteral("0.3")});
    ASSERT_TRUE(waitUntil([&] { return !changes.seen.isEmpty(); }, kToolMs));
    ASSERT_TRUE(box.boxRecords("volume 30"));
    EXPECT_EQ(changes.seen, (QList<QPair<QString, QStringList>>{{kPlayer, {"Volume"}}}));
    changes.seen.clear();

    // The box's next status tells the volume it was set to: no change either.
    box.link().contactAgain();
    ASSERT_TRUE(waitUntil([&] { return box.link().status().volume.percent == 30; }));
    box.link().zap({.id = QStringLiteral("1:0:19:283E:3FB:1:C00000:0:0:0:"),
                    .name = QStringLiteral("ZDF HD")});
    ASSERT_TRUE(waitUntil([&] { return box.link().status().channel == QLatin1String("ZDF HD"); }));
    ASSERT_TRUE(waitUntil([&] { return !changes.seen.isEmpty(); }, kToolMs));
    EXPECT_EQ(changes.seen, (QList<QPair<QString, QStringList>>{{kPlayer, {"Metadata"}}}));

    // The box goes into standby: the status pauses, what is on goes.
    changes.seen.clear();
    box.link().sendKey(QStringLiteral("KEY_POWER"));
    ASSERT_TRUE(waitUntil([&] { return box.link().status().state == BoxStatus::State::Standby; }));
    ASSERT_TRUE(waitUntil([&] { return !changes.seen.isEmpty(); }, kToolMs));
    EXPECT_EQ(changes.seen,
              (QList<QPair<QString, QStringList>>{{kPlayer, {"Metadata", "PlaybackStatus"}}}));
    EXPECT_EQ(playerctl({QStringLiteral("status")}).out, "Paused\n");
}

// Raise brings the remote forward; Quit ends it as the menu's Quit does, the settings written.
TEST(MprisWindow, RaiseShowsTheRemoteAndQuitClosesItWritingTheSettings) {
    MprisRig box(QStringLiteral("neutrino"));
    ASSERT_TRUE(box.started());
    box.rig.window->hide();
    EXPECT_EQ(dbusSend(QStringLiteral("org.mpris.MediaPlayer2.Raise")).exitCode, 0);
    ASSERT_TRUE(waitUntil([&] { return box.rig.window->isVisible(); }));

    bool closed = false;
    QObject::connect(box.rig.window.get(), &RemoteWindow::closedBySystem, [&] { closed = true; });
    const Ran quit = dbusSend(QStringLiteral("org.mpris.MediaPlayer2.Quit"));
    EXPECT_EQ(quit.exitCode, 0) << quit.err.toStdString();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_FALSE(box.rig.window->isVisible());
    QFile settings(box.rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("TimeouT=300")) << "written at the close";
}

// What the root interface says of the program; DesktopEntry names the desktop file the
// package installs.
TEST(MprisIdentity, NamesTheProgramAndItsDesktopFile) {
    MprisRig box(QStringLiteral("enigma2"));
    ASSERT_TRUE(box.started());
    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    EXPECT_EQ(property(root, QStringLiteral("Identity")), "\"Kanalino\"");
    const QByteArray entry = property(root, QStringLiteral("DesktopEntry"));
    ASSERT_TRUE(entry.startsWith('"') && entry.endsWith('"')) << entry.toStdString();
    const QString desktopFile =
        QFileInfo(QStringLiteral(KANALINO_BIN))
            .dir()
            .filePath(QStringLiteral("../packaging/linux/") +
                      QString::fromLatin1(entry.mid(1).chopped(1)) + QStringLiteral(".desktop"));
    EXPECT_TRUE(QFile::exists(desktopFile)) << desktopFile.toStdString();
    EXPECT_EQ(property(root, QStringLiteral("CanQuit")), "true");
    EXPECT_EQ(property(root, QStringLiteral("CanRaise")), "true");
    EXPECT_EQ(property(root, QStringLiteral("HasTrackList")), "false");
    EXPECT_EQ(property(root, QStringLiteral("CanSetFullscreen")), "false");
    EXPECT_EQ(property(root, QStringLiteral("Fullscreen")), "false");
    for (const char* list : {"SupportedUriSchemes", "SupportedMimeTypes"}) {
        const Ran got = dbusSend(
            QStringLiteral("org.freedesktop.DBus.Properties.Get"),
            {QStringLiteral("string:") + root, QStringLiteral("string:") + QLatin1String(list)});
        EXPECT_TRUE(got.out.simplified().endsWith("variant array [ ]")) << got.out.data();
    }
    EXPECT_EQ(property(kPlayer, QStringLiteral("Rate")), "1");
    EXPECT_EQ(property(kPlayer, QStringLiteral("MinimumRate")), "1");
    EXPECT_EQ(property(kPlayer, QStringLiteral("MaximumRate")), "1");
    // How far the programme on now has run.
    const qint64 position = property(kPlayer, QStringLiteral("Position")).toLongLong();
    const Programme& now = box.link().status().now;
    EXPECT_GE(position, 0);
    EXPECT_LE(position, now.seconds * 1000000);
    EXPECT_NEAR(double(position) / 1e6, double(QDateTime::currentSecsSinceEpoch() - now.begin),
                60.0);
}

// Calls of wrong types or values, one after the other: each refused with the D-Bus error named,
// or clamped as MPRIS says, and nothing else reaches the box (the next request that does comes
// after them on the one connection, so the box's record shows it).
struct CallCase {
    const char* what;
    const char* tool; // "dbus-send" or "gdbus"
    QStringList arguments;
    const char* error;  // the D-Bus error, empty: answered
    const char* record; // what the box records, nullptr: nothing
    const char* volumeAfter;
};

QStringList setVolume(const QString& value) {
    return {QStringLiteral("org.freedesktop.DBus.Properties.Set"),
            QStringLiteral("string:") + kPlayer, QStringLiteral("string:Volume"), value};
}

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

TEST(MprisCalls, OfWrongTypesAreRefusedAndOutOfRangeValuesClamped) {
    MprisRig box(QStringLiteral("enigma2"));
    ASSERT_TRUE(box.started());
    const QList<CallCase> cases{
        {"a volume as text", "dbus-send", setVolume(QStringLiteral("variant:string:loud")),
         "org.freedesktop.DBus.Error.InvalidArgs", nullptr, "0.5"},
        {"a volume as a whole number", "dbus-send", setVolume(QStringLiteral("variant:int32:1")),
         "org.freedesktop.DBus.Error.InvalidArgs", nullptr, "0.5"},
        {"a volume that is no number", "dbus-send", setVolume(QStringLiteral("variant:double:nan")),
         "org.freedesktop.DBus.Error.InvalidArgs", nullptr, "0.5"},
        {"a volume as text, through gdbus",
         "gdbus",
         {QStringLiteral("org.freedesktop.DBus.Properties.Set"), kPlayer, QStringLiteral("Volume"),
          QStringLiteral("<'loud'>")},
         "org.freedesktop.DBus.Error.InvalidArgs",
         nullptr,
         "0.5"},
        {"a read-only property",
         "dbus-send",
         {QStringLiteral("org.freedesktop.DBus.Properties.Set"),
          QStringLiteral("string:org.mpris.MediaPlayer2"), QStringLiteral("string:Identity"),
          QStringLiteral("variant:string:x")},
         "org.freedesktop.DBus.Error.PropertyReadOnly",
         nullptr,
         "0.5"},
        {"the playback status",
         "dbus-send",
         {QStringLiteral("org.freedesktop.DBus.Properties.Set"),
          QStringLiteral("string:") + kPlayer, QStringLiteral("string:PlaybackStatus"),
          QStringLiteral("variant:string:Stopped")},
         "org.freedesktop.DBus.Error.PropertyReadOnly",
         nullptr,
         "0.5"},
        {"a property there is not",
         "dbus-send",
         {QStringLiteral("org.freedesktop.DBus.Properties.Get"),
          QStringLiteral("string:") + kPlayer, QStringLiteral("string:Loudness")},
         "org.freedesktop.DBus.Error.UnknownProperty",
         nullptr,
         "0.5"},
        {"an interface there is not",
         "dbus-send",
         {QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
          QStringLiteral("string:org.example.Nothing")},
         "org.freedesktop.DBus.Error.UnknownInterface",
         nullptr,
         "0.5"},
        {"Get without a name",
         "dbus-send",
         {QStringLiteral("org.freedesktop.DBus.Properties.Get"),
          QStringLiteral("string:") + kPlayer},
         "org.freedesktop.DBus.Error.InvalidArgs",
         nullptr,
         "0.5"},
        {"Next with an argument",
         "dbus-send",
         {QStringLiteral("org.mpris.MediaPlayer2.Player.Next"), QStringLiteral("string:x")},
         "org.freedesktop.DBus.Error.InvalidArgs",
         nullptr,
         "0.5"},
        {"Seek by text",
         "dbus-send",
         {QStringLiteral("org.mpris.MediaPlayer2.Player.Seek"), QStringLiteral("string:x")},
         "org.freedesktop.DBus.Error.InvalidArgs",
         nullptr,
         "0.5"},
        {"Seek: nothing to seek",
         "dbus-send",
         {QStringLiteral("org.mpris.MediaPlayer2.Player.Seek"), QStringLiteral("int64:5000000")},
         "",
         nullptr,
         "0.5"},
        {"SetPosition: likewise",
         "dbus-send",
         {QStringLiteral("org.mpris.MediaPlayer2.Player.SetPosition"),
          QStringLiteral("objpath:/kanalino/channel/x"), QStringLiteral("int64:0")},
         "",
         nullptr,
         "0.5"},
        {"OpenUri",
         "dbus-send",
         {QStringLiteral("org.mpris.MediaPlayer2.Player.OpenUri"),
          QStringLiteral("string:file:///etc/passwd")},
         "org.freedesktop.DBus.Error.NotSupported",
         nullptr,
         "0.5"},
        {"a method there is not",
         "dbus-send",
         {QStringLiteral("org.mpris.MediaPlayer2.Player.Rewind")},
         "org.freedesktop.DBus.Error.UnknownMethod",
         nullptr,
         "0.5"},
        {"a rate of 2 (the box has one)",
         "dbus-send",
         {QStringLiteral("org.freedesktop.DBus.Properties.Set"),
          QStringLiteral("string:") + kPlayer, QStringLiteral("string:Rate"),
          QStringLiteral("variant:double:2")},
         "",
         nullptr,
         "0.5"},
        {"a volume above 1", "dbus-send", setVolume(QStringLiteral("variant:double:7.0")), "",
         "http GET /api/vol?set=set100", "1"},
        {"a volume below 0", "dbus-send", setVolume(QStringLiteral("variant:double:-1")), "",
         "http GET /api/vol?set=set0", "0"},
    };
    for (const CallCase& c : cases) {
        const qsizetype before = box.sim->lines().size();
        const Ran ran = QLatin1String(c.tool) == QLatin1String("gdbus")
                            ? run(QStringLiteral("gdbus"),
                                  QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                                              QStringLiteral("--dest"), kService,
                                              QStringLiteral("--object-path"), kPath,
                                              QStringLiteral("--method")} +
                                      c.arguments)
                            : dbusSend(c.arguments.first(), c.arguments.mid(1));
        EXPECT_EQ(errorName(ran), QByteArray(c.error)) << c.what << ": " << ran.err.toStdString();
        if (c.record) {
            ASSERT_TRUE(box.boxRecords(c.record)) << c.what;
            QList<QByteArray> commands;
            for (const QByteArray& line : box.sim->lines().mid(before))
                if (line.startsWith("http GET /api/vol") ||
                    line.startsWith("http GET /api/remotecontrol"))
                    commands.append(line);
            EXPECT_EQ(commands, QList<QByteArray>{c.record}) << c.what;
        }
        EXPECT_EQ(property(kPlayer, QStringLiteral("Volume")), c.volumeAfter) << c.what;
    }
    // Everything before the last two reached the box as nothing.
    QList<QByteArray> commands;
    for (const QByteArray& line : box.sim->lines())
        if (line.startsWith("http GET /api/vol") || line.startsWith("http GET /api/remotecontrol"))
            commands.append(line);
    EXPECT_EQ(commands,
              (QList<QByteArray>{"http GET /api/vol?set=set100", "http GET /api/vol?set=set0"}));
    EXPECT_EQ(box.link().status().state, BoxStatus::State::Running);
}

// The TV picture window's newest picture is the widget's artwork: a copy of the box's bytes in
// the runtime folder, for its owner alone, gone with the program.
TEST(MprisArtwork, IsTheLastTvPictureCopiedForItsOwnerAlone) {
    const auto box = std::make_unique<MprisRig>(QStringLiteral("enigma2"));
    ASSERT_TRUE(box->started());
    EXPECT_EQ(metadataLines(playerctl({QStringLiteral("metadata")}).out).value("mpris:artUrl"),
              QByteArray());
    PictureWindow& window = TestAccess::pictureWindow(*box->rig.remote);
    window.present();
    ASSERT_TRUE(waitUntil([&] { return !window.picture().isNull(); }));
    window.hide();

    const QString copy = box->rig.folder.filePath(QStringLiteral("Kanalino-picture-1.jpg"));
    const QByteArray artUrl =
        metadataLines(playerctl({QStringLiteral("metadata")}).out).value("mpris:artUrl");
    EXPECT_EQ(artUrl, QUrl::fromLocalFile(copy).toEncoded());
    EXPECT_EQ(QFile(copy).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    QNetworkAccessManager manager;
    QNetworkReply* grab = manager.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/grab?format=jpg&r=640&mode=all")
                                 .arg(box->sim->httpPort()))));
    ASSERT_TRUE(waitUntil([&] { return grab->isFinished(); }));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), grab->readAll()) << "the box's own bytes";
    grab->deleteLater();

    // The remote goes, its folder stays.
    box->rig.remote.reset();
    EXPECT_TRUE(QDir(box->rig.folder.path()).exists());
    EXPECT_FALSE(QFile::exists(copy));
}

// Mpris=0 in [INI]: the remote works as before, and nothing of it is on the bus.
TEST(MprisOff, LeavesTheNameOffTheBus) {
    MprisRig box(QStringLiteral("enigma2"), "Mpris=0\r\n");
    ASSERT_TRUE(box.started());
    EXPECT_FALSE(box.service().isPublished());
    EXPECT_FALSE(nameOnTheBus());
    EXPECT_FALSE(playerctl({QStringLiteral("-l")}).out.contains("kanalino"));

    MprisRig on(QStringLiteral("enigma2"), "Mpris=1\r\n");
    ASSERT_TRUE(on.started());
    EXPECT_TRUE(nameOnTheBus());
}

// The lines of the log view, as they also go to standard error ("kanalino.app: ...").
class LoggedLines {
public:
    LoggedLines() {
        current_ = this;
        previous_ = qInstallMessageHandler(&record);
    }
    ~LoggedLines() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines;

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (current_ && context.category && QLatin1String(context.category) == "kanalino.app")
            current_->lines << message;
    }
    static inline LoggedLines* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

// Another program that holds the name keeps it; the remote says so once in the log view.
TEST(MprisTaken, NameIsOneLineInTheLogView) {
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("mpris-test-other"));
    ASSERT_TRUE(other.registerService(kService));
    LoggedLines logged;
    MprisRig box(QStringLiteral("enigma2"));
    ASSERT_TRUE(box.started());
    EXPECT_FALSE(box.service().isPublished());
    EXPECT_EQ(logged.lines, QStringList{QStringLiteral("Media keys: off, another program holds "
                                                       "org.mpris.MediaPlayer2.kanalino on the "
                                                       "session bus")});
    other.unregisterService(kService);
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-test-other"));
}

} // namespace

#include "mpris_test.moc"
