// The box's guide, kind by kind against the simulator: the exact requests of each call (a table,
// as the box kinds' tests have them), what they bring, the status with what is on and the volume,
// the stream's address and the television's picture; and what a box that misbehaves makes of
// them.

#include "app/PictureWindow.h"
#include "box/BoxLink.h"
#include "box/ControlApi.h"
#include "box/kinds/enigma2/Enigma2Answers.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// What a call of the guide ends in, once it has.
template <typename T, typename Ask> Outcome<T> awaited(Ask ask) {
    std::optional<Outcome<T>> got;
    ask([&got](const Outcome<T>& outcome) { got = outcome; });
    waitUntil([&] { return got.has_value(); });
    return got.value_or(Outcome<T>::failed(QStringLiteral("no answer in the test's time")));
}

// A box link to a simulated box of a kind, with twelve channels and their programmes.
struct GuideRig {
    explicit GuideRig(const QString& kind, QStringList extra = {})
        : sim(kind, QStringList{QStringLiteral("--channels"), QStringLiteral("12")} + extra),
          link(folder.path(),
               {.telnet = unusedTcpPort(), .http = sim.httpPort(), .stream = sim.streamPort()}) {
        link.setBox({.address = QStringLiteral("127.0.0.1"), .kind = kind}, {});
        QObject::connect(&link, &BoxLink::logged,
                         [this](const QByteArray& bytes) { log += bytes; });
    }
    // The web requests the box had since the last call, once it has told at least `atLeast`
    // of them: its record comes by a pipe of its own, which may lag behind its answers.
    QList<QByteArray> newRequests(qsizetype atLeast = 0) {
        const auto requests = [this] {
            QList<QByteArray> got;
            const QList<QByteArray>& lines = sim.lines();
            for (qsizetype i = seen; i < lines.size(); ++i)
                if (lines[i].startsWith("http GET "))
                    got.append(lines[i].mid(9));
            return got;
        };
        waitUntil([&] { return requests().size() >= atLeast; });
        const QList<QByteArray> got = requests();
        seen = sim.lines().size();
        return got;
    }
    // Lets the requests under way end.
    void settle() {
        waitUntil([&] { return !TestAccess::web(link).busy(); });
    }

    QTemporaryDir folder;
    BoxSimProcess sim;
    BoxLink link;
    QByteArray log;
    qsizetype seen = 0;
};

struct KindCase {
    const char* kind;
    const char* bouquets;
    QList<QByteArray> channels; // of the first bouquet
    const char* zap;            // to "arte HD"
    QList<QByteArray> status;   // a status request, running
    const char* volume;         // to 15
    const char* mute;           // on
    QList<QByteArray> picture;  // the television's picture
    const char* stream;         // the address of the first channel's stream, %1 its port
};

const QByteArray kFavourites =
    "1%3A7%3A1%3A0%3A0%3A0%3A0%3A0%3A0%3A0%3AFROM%20BOUQUET%20%22userbouquet.favourites.tv%22%20"
    "ORDER%20BY%20bouquet";

const KindCase kKinds[] = {
    {"neutrino",
     "/control/getbouquets",
     {"/control/getbouquet?bouquet=1&mode=TV", "/control/epg?ext"},
     "/control/zapto?c00441000132f2",
     {"/control/standby", "/control/zapto", "/control/channellist", "/control/epg?c003fb0001283d",
      "/control/volume", "/control/volume?status"},
     "/control/volume?15",
     "/control/volume?mute",
     {"/control/screenshot?name=kanalino&osd=1&video=1", "/tmp/kanalino.png"},
     "http://127.0.0.1:%1/id=c003fb0001283d"},
    {"enigma2",
     "/api/getservices",
     {"/api/getservices?sRef=" + kFavourites, "/api/epgnow?bRef=" + kFavourites},
     "/api/zap?sRef=1%3A0%3A19%3A283F%3A3FB%3A1%3AC00000%3A0%3A0%3A0%3A",
     {"/api/statusinfo", "/api/getcurrent"},
     "/api/vol?set=set15",
     "/api/vol?set=mute",
     {"/grab?format=jpg&r=640&mode=all"},
     "http://127.0.0.1:%1/1:0:19:283D:3FB:1:C00000:0:0:0:"},
};

class GuideRequests : public ::testing::TestWithParam<KindCase> {};

TEST_P(GuideRequests, EachCallIsItsRequestAndBringsWhatTheBoxHas) {
    const KindCase& c = GetParam();
    GuideRig rig(QString::fromLatin1(c.kind));
    ASSERT_TRUE(rig.sim.ready());

    const auto bouquets =
        awaited<QList<Bouquet>>([&](auto done) { rig.link.askBouquets(std::move(done)); });
    ASSERT_TRUE(bouquets.value) << bouquets.failure.toStdString();
    EXPECT_EQ(rig.newRequests(1), QList<QByteArray>{c.bouquets});
    ASSERT_EQ(bouquets.value->size(), 2);
    EXPECT_EQ(bouquets.value->at(0).name, QStringLiteral("Favoriten"));
    EXPECT_EQ(bouquets.value->at(1).name, QString::fromUtf8("Öffentlich-Rechtliche"));

    const auto channels = awaited<QList<Channel>>(
        [&](auto done) { rig.link.askChannels(bouquets.value->at(0), std::move(done)); });
    ASSERT_TRUE(channels.value) << channels.failure.toStdString();
    EXPECT_EQ(rig.newRequests(c.channels.size()), c.channels);
    ASSERT_EQ(channels.value->size(), 12) << "the marker is no channel";
    const Channel& first = channels.value->at(0);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.name, QStringLiteral("Das Erste HD"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(first.now.plausible(now)) << first.now.title.toStdString();
    EXPECT_LE(first.now.begin, now);
    EXPECT_GT(first.now.end(), now);
    EXPECT_EQ(channels.value->at(11).number, 12);

    rig.link.start();
    ASSERT_TRUE(waitUntil([&] { return rig.link.status().state == BoxStatus::State::Running; }));
    rig.settle();
    EXPECT_EQ(rig.newRequests(c.status.size()).mid(0, c.status.size()), c.status);
    const BoxStatus status = rig.link.status();
    EXPECT_EQ(status.channel, QStringLiteral("Das Erste HD"));
    EXPECT_TRUE(status.now.plausible(now));
    EXPECT_TRUE(status.next.plausible(now));
    EXPECT_EQ(status.next.begin, status.now.end());
    EXPECT_GE(status.minutesLeft, 1);
    EXPECT_LE(status.minutesLeft, 30);
    EXPECT_EQ(status.volume, (Volume{50, false}));
    const QString clock = QStringLiteral("hh:mm");
    EXPECT_EQ(status.describe(QStringLiteral("b")),
              QStringLiteral("Box b: running, Das Erste HD \u2014 %1, %2\u2013%3 (%4 min left); "
                             "next: %5, %6\nVolume 50 %")
                  .arg(status.now.title,
                       QDateTime::fromSecsSinceEpoch(status.now.begin).toString(clock),
                       QDateTime::fromSecsSinceEpoch(status.now.end()).toString(clock))
                  .arg(status.minutesLeft)
                  .arg(status.next.title,
                       QDateTime::fromSecsSinceEpoch(status.next.begin).toString(clock)));

    EXPECT_EQ(rig.link.streamAddress(nullptr),
              QString::fromLatin1(c.stream).arg(rig.sim.streamPort()));

    rig.newRequests();
    rig.link.zap(channels.value->at(2));
    ASSERT_TRUE(rig.sim.waitForLine("zap arte HD"));
    // The status follows the box to the channel: asked again at once.
    ASSERT_TRUE(waitUntil([&] { return rig.link.status().channel == QStringLiteral("arte HD"); }));
    EXPECT_TRUE(rig.newRequests(1).contains(c.zap)) << c.zap;

    rig.settle();
    rig.newRequests();
    rig.link.setVolume(15);
    ASSERT_TRUE(rig.sim.waitForLine("volume 15"));
    rig.link.setMuted(true);
    ASSERT_TRUE(rig.sim.waitForLine("mute on"));
    rig.settle();
    EXPECT_EQ(rig.newRequests(2), (QList<QByteArray>{c.volume, c.mute}));

    const auto picture =
        awaited<QByteArray>([&](auto done) { rig.link.askPicture(std::move(done)); });
    ASSERT_TRUE(picture.value) << picture.failure.toStdString();
    EXPECT_EQ(rig.newRequests(c.picture.size()), c.picture);
    const QImage image = QImage::fromData(*picture.value);
    EXPECT_EQ(image.size(), QSize(640, 360));
    EXPECT_EQ(rig.log, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Kinds, GuideRequests, ::testing::ValuesIn(kKinds));

// The old box's web server speaks the control API of its time, or answers 404: the entry then
// says the box does not offer it.
TEST(OldBoxGuide, A404SaysTheBoxDoesNotOfferIt) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.ready());
    QTemporaryDir folder;
    BoxLink link(folder.path(), {.telnet = sim.telnetPort(), .http = sim.httpPort()});
    link.setBox({.address = QStringLiteral("127.0.0.1")}, {});
    const auto bouquets =
        awaited<QList<Bouquet>>([&](auto done) { link.askBouquets(std::move(done)); });
    EXPECT_EQ(bouquets.failure, QStringLiteral("the box does not offer a channel list"));
    const auto picture = awaited<QByteArray>([&](auto done) { link.askPicture(std::move(done)); });
    EXPECT_EQ(picture.failure,
              QStringLiteral("the box does not offer a picture of the television"));
    QString why;
    EXPECT_EQ(link.streamAddress(&why), QString());
    EXPECT_TRUE(why.startsWith(QStringLiteral("the old box streams a channel by")))
        << why.toStdString();
}

// The oldest firmwares number their channels in decimal; their lists read all the same.
TEST(OldBoxGuide, ListsInTheLineShapesOfItsTime) {
    WebBoxPeer box;
    box.answer("/control/getbouquets", "1 Favoriten\n2 ARD\n");
    box.answer("/control/getbouquet", "1 69531 Das Erste\n2 28006 ZDF\n");
    box.answer("/control/epg", "69531 3301 Tagesschau\n");
    QTemporaryDir folder;
    BoxLink link(folder.path(), {.telnet = unusedTcpPort(), .http = box.port()});
    link.setBox({.address = QStringLiteral("127.0.0.1")}, {});
    const auto bouquets =
        awaited<QList<Bouquet>>([&](auto done) { link.askBouquets(std::move(done)); });
    ASSERT_TRUE(bouquets.value);
    EXPECT_EQ(*bouquets.value, (QList<Bouquet>{{QStringLiteral("1"), QStringLiteral("Favoriten")},
                                               {QStringLiteral("2"), QStringLiteral("ARD")}}));
    const auto channels = awaited<QList<Channel>>(
        [&](auto done) { link.askChannels(bouquets.value->at(1), std::move(done)); });
    ASSERT_TRUE(channels.value);
    ASSERT_EQ(channels.value->size(), 2);
    EXPECT_EQ(channels.value->at(0).id, QStringLiteral("69531"));
    EXPECT_EQ(channels.value->at(1).name, QStringLiteral("ZDF"));
    link.zap(channels.value->at(1));
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() == 4; }));
    EXPECT_EQ(
        box.requestLines(),
        (QList<QByteArray>{"GET /control/getbouquets HTTP/1.1",
                           "GET /control/getbouquet?bouquet=2&mode=TV HTTP/1.1",
                           "GET /control/epg?ext HTTP/1.1", "GET /control/zapto?28006 HTTP/1.1"}));
}

// An Enigma2 box's refusal to zap (its parental lock) is its own words in the log view.
TEST(Enigma2Guide, ARefusedZapIsTheBoxsWordsInTheLog) {
    GuideRig rig(QStringLiteral("enigma2"),
                 {QStringLiteral("--locked"), QStringLiteral("KiKA HD")});
    ASSERT_TRUE(rig.sim.ready());
    const auto bouquets =
        awaited<QList<Bouquet>>([&](auto done) { rig.link.askBouquets(std::move(done)); });
    ASSERT_TRUE(bouquets.value);
    const auto channels = awaited<QList<Channel>>(
        [&](auto done) { rig.link.askChannels(bouquets.value->at(0), std::move(done)); });
    ASSERT_TRUE(channels.value);
    rig.link.zap(channels.value->at(5));
    ASSERT_TRUE(waitUntil([&] { return !rig.log.isEmpty(); }));
    EXPECT_EQ(rig.log, "Box: Service 'KiKA HD' is blocked by parental Control\r\n");
    EXPECT_FALSE(rig.sim.lines().contains("zap KiKA HD"));
}

// What a box that misbehaves sends: each call ends with a clear word, the rest goes on.
struct BadAnswer {
    const char* what;
    const char* target; // the start of the request it answers
    QByteArray body;
    int status;
    const char* failure; // %1: the box's host and port; empty: the call brings a value
};

QByteArray manyChannels(int count, qsizetype nameLength) {
    QByteArray json = R"({"result": true, "services": [)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        json += R"({"pos": )" + QByteArray::number(i + 1) + R"(, "servicename": ")" +
                QByteArray(nameLength, 'n') + R"(", "servicereference": "1:0:19:)" +
                QByteArray::number(i, 16) + R"(:3FB:1:C00000:0:0:0:"})";
    }
    return json + "]}";
}

class BadEnigma2Answers : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(BadEnigma2Answers, EndInAClearWord) {
    const BadAnswer& c = GetParam();
    WebBoxPeer box;
    box.answer("/api/epgnow", R"({"events": [], "result": true})");
    box.answer(c.target, c.body, c.status);
    QTemporaryDir folder;
    BoxLink link(folder.path(), {.telnet = unusedTcpPort(), .http = box.port()});
    link.setBox({.address = QStringLiteral("127.0.0.1"), .kind = QStringLiteral("enigma2")}, {});
    const auto channels = awaited<QList<Channel>>([&](auto done) {
        link.askChannels({QStringLiteral("1:7:1:0:0:0:0:0:0:0:"), QStringLiteral("Favoriten")},
                         std::move(done));
    });
    if (!*c.failure) {
        ASSERT_TRUE(channels.value) << c.what << ": " << channels.failure.toStdString();
        return;
    }
    EXPECT_EQ(channels.failure, QString::fromLatin1(c.failure).arg(box.port())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadEnigma2Answers,
    ::testing::Values(
        BadAnswer{"broken JSON", "/api/getservices", R"({"services": [{"pos": 1,)", 200,
                  "127.0.0.1:%1 gave an answer that does not read as a channel list"},
        BadAnswer{"not found", "/api/getservices", "", 404,
                  "the box does not offer a channel list"},
        BadAnswer{"ten thousand channels", "/api/getservices", manyChannels(10000, 20), 200, ""},
        BadAnswer{"names of a thousand characters", "/api/getservices", manyChannels(10, 1000), 200,
                  ""},
        BadAnswer{"more than the longest list", "/api/getservices", manyChannels(40000, 200), 200,
                  "127.0.0.1:%1 sent too long an answer"}));

// A PNG's chunk checksum, so that a header made to lie still reads as a PNG.
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A picture of 1 × 1 whose header says it has `width` × `height` pixels.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // The signature (8), IHDR's length and type (8), then its width and height.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    const quint32 crc = pngCrc(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// A firmware that sends fifty megabytes for its picture, or a small file that says it is a huge
// picture, or no picture at all: a word in the window, never the memory for it.
TEST(BadPictures, EndInAWordOfTheWindow) {
    WebBoxPeer box;
    box.answer("/grab", QByteArray(50 * 1024 * 1024, 'x'));
    QTemporaryDir folder;
    BoxLink link(folder.path(), {.telnet = unusedTcpPort(), .http = box.port()});
    link.setBox({.address = QStringLiteral("127.0.0.1"), .kind = QStringLiteral("enigma2")}, {});
    const auto huge = awaited<QByteArray>([&](auto done) { link.askPicture(std::move(done)); });
    EXPECT_FALSE(huge.value);
    EXPECT_EQ(huge.failure, QStringLiteral("127.0.0.1:%1 sent too long an answer").arg(box.port()));

    PictureWindow window;
    const QByteArray lying = pngClaiming(100000, 100000);
    ASSERT_EQ(QImage::fromData(pngClaiming(1, 1)).size(), QSize(1, 1)) << "the PNG is made right";
    window.showPicture(lying);
    EXPECT_EQ(window.note().text(),
              QString::fromUtf8("No picture: the box sent a picture of 100000 × 100000, larger "
                                "than any television's."));
    EXPECT_TRUE(window.picture().isNull());
    window.showPicture("<html>404</html>");
    EXPECT_EQ(window.note().text(),
              QStringLiteral("No picture: the box sent something that is no picture."));
}

TEST(GuideAnswers, NamesAreCutAndStrangeTimesNotBelieved) {
    const auto channels = enigma2Channels(manyChannels(2, 1000), 0);
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->at(0).name.size(), kLongestGuideText);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_FALSE((Programme{QStringLiteral("x"), 0, 1800}).plausible(now)) << "1970";
    EXPECT_FALSE((Programme{QStringLiteral("x"), now + 400LL * 86400, 1800}).plausible(now));
    EXPECT_FALSE((Programme{QStringLiteral("x"), now, 3 * 86400}).plausible(now));
    EXPECT_TRUE((Programme{QStringLiteral("x"), now - 60, 1800}).plausible(now));
    const auto [on, next] =
        controlNowAndNext("1 " + QByteArray::number(now - 600) + " 1800 Jetzt\n2 " +
                              QByteArray::number(now + 1200) + " 900 Gleich\nkaputt\n",
                          now);
    EXPECT_EQ(on.title, QStringLiteral("Jetzt"));
    EXPECT_EQ(next.title, QStringLiteral("Gleich"));
    EXPECT_EQ(controlVolume("101"), std::nullopt);
    EXPECT_EQ(controlVolume("15"), 15);
    EXPECT_EQ(controlMuted("1"), true);
    EXPECT_EQ(controlChannels("1 c003 Ok\nx y z\n2 not-an-id Bad\n3 c004\n").size(), 1);
    EXPECT_FALSE(isControlId(QStringLiteral("1&evil=1")));
}

// Times and positions as a box may write them: numbers of 19 digits or more, which no time or
// position has, read as none, whether JSON numbers or strings.
struct NumberCase {
    const char* what;
    QByteArray number; // as it stands in the JSON
    qint64 read;
};

const NumberCase kNumbers[] = {
    {"a time", "1700000000", 1700000000},
    {"a time as a string", R"("1700000000")", 1700000000},
    {"a fraction", "1700000000.75", 1700000000},
    {"negative", "-600", -600},
    {"18 digits as a string", R"("999999999999999999")", 999999999999999999},
    {"19 digits", "1000000000000000000", 0},
    {"past any integer", "1.7e135", 0},
    {"the largest integer as a string", R"("9223372036854775807")", 0},
    {"the smallest integer as a string", R"("-9223372036854775808")", 0},
    {"no number", R"("soon")", 0},
};

TEST(GuideAnswers, NumbersNoTimeHasReadAsNone) {
    const qint64 now = 1700000000;
    for (const NumberCase& c : kNumbers) {
        const QByteArray event = R"({"sref": "1:0:19:1:3FB:1:C00000:0:0:0:", "title": "T", )"
                                 R"("begin_timestamp": )" +
                                 c.number + R"(, "duration_sec": )" + c.number + "}";
        const QHash<QString, Programme> listed =
            enigma2NowList(R"({"result": true, "events": [)" + event + "]}");
        ASSERT_EQ(listed.size(), 1) << c.what;
        const Programme programme = listed.begin().value();
        EXPECT_EQ(programme.begin, c.read) << c.what;
        EXPECT_EQ(programme.seconds, c.read) << c.what;
        const double run = programme.progress(now);
        EXPECT_TRUE(run >= 0 && run <= 1) << c.what;

        const auto current = enigma2Current(R"({"now": )" + event + "}");
        ASSERT_TRUE(current) << c.what;
        EXPECT_EQ(current->now.begin, c.read) << c.what;

        // A bouquet's first position: 0 to 1000000, as a channel's number.
        const auto bouquets = enigma2Bouquets(
            R"({"services": [{"servicereference": "1:7:1:0:0:0:0:0:0:0:", "servicename": "B", )"
            R"("startpos": )" +
            c.number + "}]}");
        ASSERT_TRUE(bouquets && bouquets->size() == 1) << c.what;
        EXPECT_EQ(bouquets->front().firstNumber, std::clamp<qint64>(c.read, 0, 1000000)) << c.what;
    }
}

} // namespace
