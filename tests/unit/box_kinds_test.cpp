// Boxes of the HTTP kinds: the exact requests of keys, popups and status, and what a box that
// fails makes of the log and the status.

#include "box/AnswerReading.h"
#include "box/BoxKinds.h"
#include "box/BoxLink.h"
#include "box/WakeOnLan.h"
#include "box/kinds/enigma2/Enigma2Answers.h"
#include "box/kinds/neutrino/NeutrinoAnswers.h"
#include "box/kinds/telnet/KeyLine.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"

#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <array>

using namespace kanalino;
using kanalino::test::unusedTcpPort;
using kanalino::test::waitUntil;
using kanalino::test::WebBoxPeer;

namespace {

// The painted keys' names, in the order of the panel.
const char* const kPaintedKeys[] = {
    "KEY_1",          "KEY_2",    "KEY_3",    "KEY_4",     "KEY_5",    "KEY_6",
    "KEY_7",          "KEY_8",    "KEY_9",    "KEY_0",     "KEY_RED",  "KEY_GREEN",
    "KEY_YELLOW",     "KEY_BLUE", "KEY_UP",   "KEY_DOWN",  "KEY_LEFT", "KEY_RIGHT",
    "KEY_OK",         "KEY_HOME", "KEY_HELP", "KEY_SETUP", "KEY_MUTE", "KEY_VOLUMEUP",
    "KEY_VOLUMEDOWN", "KEY_POWER"};

// Goes by index with kPaintedKeys, so both tables must keep the same order and length: entry 18 is
// KEY_OK there and 352 here, the last is KEY_POWER and 116. A key added to one needs its partner
// in the other.
const char* const kEnigma2Codes[] = {"2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",
                                     "11",  "398", "399", "400", "401", "103", "108", "105", "106",
                                     "352", "174", "138", "139", "113", "115", "114", "116"};

// "root:dreambox"
const QByteArray kBasic = "Basic cm9vdDpkcmVhbWJveA==";

// The kinds, by the names the settings file stores them by.
const QString kNeutrino = QStringLiteral("neutrino");
const QString kEnigma2 = QStringLiteral("enigma2");

struct Rig {
    explicit Rig(const QString& kind, quint16 port, const QString& user = {})
        : link(folder.path(), {unusedTcpPort(), port}) {
        link.setBox({.address = QStringLiteral("127.0.0.1"),
                     .kind = kind,
                     .user = user,
                     .mac = QStringLiteral("00:11:22:33:44:55")},
                    QStringLiteral("dreambox"));
        // Connected after setBox(), so `log` begins with what the link says from here on. The
        // lambda holds `this`, so a Rig has to stay where it was made.
        QObject::connect(&link, &BoxLink::logged,
                         [this](const QByteArray& bytes) { log += bytes; });
    }
    // Stands before the link because members are made in this order and the link's constructor is
    // given the folder's path.
    QTemporaryDir folder;
    BoxLink link;
    QByteArray log;
};

// What key `i` of kPaintedKeys asks for: with i = 18 "/control/rcem?KEY_OK" for Neutrino and
// "/api/remotecontrol?command=352" for Enigma2.
QByteArray expectedKeyTarget(const QString& kind, int i) {
    if (kind == kNeutrino)
        return QByteArray("/control/rcem?") + kPaintedKeys[i];
    return QByteArray("/api/remotecontrol?command=") + kEnigma2Codes[i];
}

// One run of the key test: a kind, with or without a user name.
struct KindCase {
    const char* kind;
    const char* user; // empty: no Basic authentication
};

class KeyRequests : public ::testing::TestWithParam<KindCase> {};

// Presses the painted keys one after the other and compares the recorded requests by position, so
// a lost, doubled or swapped key shows at its index. One more request, for the status, belongs to
// the power key at the end.
TEST_P(KeyRequests, EachPaintedKeyIsOneGetInClickOrder) {
    WebBoxPeer box;
    // Set for the Enigma2 requests, whose answers must be JSON; the Neutrino ones begin with
    // "/control/" and get the peer's plain "ok".
    box.answer("/api/", R"({"result": true, "message": "RC command has been issued"})");
    const QString kind = QString::fromLatin1(GetParam().kind);
    Rig rig(kind, box.port(), QString::fromLatin1(GetParam().user));
    constexpr int count = static_cast<int>(std::size(kPaintedKeys));
    // Different keys pass the repeat guard at once; waiting ones keep their order.
    for (int i = 0; i < count; ++i) {
        rig.link.sendKey(QString::fromLatin1(kPaintedKeys[i]));
        // Waiting for each request before the next key keeps the queue short; sent in one go, the
        // 26 keys would run over the limit of eight waiting and some would be dropped.
        ASSERT_TRUE(waitUntil([&] { return box.requests().size() >= i + 1; })) << i;
    }
    // The power key's answer is followed by one status request.
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() == count + 1; }));
    const auto requests = box.requests();
    EXPECT_EQ(requests[count].line, kind == kNeutrino ? QByteArray("GET /control/standby HTTP/1.1")
                                                      : QByteArray("GET /api/statusinfo HTTP/1.1"));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(requests[i].line, "GET " + expectedKeyTarget(kind, i) + " HTTP/1.1");
        // The header is compared on each request, so the name and password must go along every
        // time, not just after a refusal.
        EXPECT_EQ(requests[i].authorization, *GetParam().user ? kBasic : QByteArray()) << i;
    }
    // An empty log means that no answer was taken for a failure and no key was dropped.
    EXPECT_EQ(rig.log, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyRequests,
                         ::testing::Values(KindCase{"neutrino", ""}, KindCase{"neutrino", "root"},
                                           KindCase{"enigma2", ""}, KindCase{"enigma2", "root"}));

// The keys the desktop's media keys press, by each kind's own names, and what each is on the
// wire: channel up and down, play, pause, play/pause, stop; an empty name is a key the kind has
// not.
struct MediaKeyCase {
    // One kind's row; both arrays go in the order of mediaKeyNames(), so position 0 is channel up
    // in `names` and in `sent`.
    const char* kind;
    std::array<const char*, 6> names;
    std::array<const char*, 6> sent; // the web kinds' requests, the old box's key lines
};

// The telnet row shows a kind that has the channel keys only. Neutrino puts the key's name into
// the request, Enigma2 its number, so KEY_PLAY becomes "KEY_PLAY" in one and 207 in the other.
const MediaKeyCase kMediaKeyCases[] = {
    {"telnet",
     {"KEY_PAGEUP", "KEY_PAGEDOWN", "", "", "", ""},
     {"rcsim KEY_PAGEUP 0  300\r\n", "rcsim KEY_PAGEDOWN 0  300\r\n", "", "", "", ""}},
    {"neutrino",
     {"KEY_PAGEUP", "KEY_PAGEDOWN", "KEY_PLAY", "KEY_PAUSE", "KEY_PLAYPAUSE", "KEY_STOP"},
     {"/control/rcem?KEY_PAGEUP", "/control/rcem?KEY_PAGEDOWN", "/control/rcem?KEY_PLAY",
      "/control/rcem?KEY_PAUSE", "/control/rcem?KEY_PLAYPAUSE", "/control/rcem?KEY_STOP"}},
    {"enigma2",
     {"KEY_CHANNELUP", "KEY_CHANNELDOWN", "KEY_PLAY", "KEY_PAUSE", "KEY_PLAYPAUSE", "KEY_STOP"},
     {"/api/remotecontrol?command=402", "/api/remotecontrol?command=403",
      "/api/remotecontrol?command=207", "/api/remotecontrol?command=119",
      "/api/remotecontrol?command=164", "/api/remotecontrol?command=128"}},
};

// Lays the fields out as an array so that they can be compared by index; the order must stay that
// of the rows in kMediaKeyCases.
std::array<const char*, 6> mediaKeyNames(const MediaKeys& keys) {
    return {keys.channelUp, keys.channelDown, keys.play, keys.pause, keys.playPause, keys.stop};
}

class MediaKeyRequests : public ::testing::TestWithParam<MediaKeyCase> {};

// Checks the kind's own table first, then what the names become on the wire. The web kinds go
// through a real link and a peer, the telnet kind through the function that writes its key lines.
TEST_P(MediaKeyRequests, EachKeyOfTheKindsRowIsItsOwnRequest) {
    const MediaKeyCase& c = GetParam();
    const QString kind = QString::fromLatin1(c.kind);
    const std::array<const char*, 6> names = mediaKeyNames(boxKindNamed(kind).mediaKeys);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_STREQ(names[i], c.names[i]) << i;
    // This kind sends its keys as telnet lines, so there are no web requests to record and the
    // text alone is compared.
    if (kind == QLatin1String("telnet")) {
        // `*names[i]` is false for an empty name; both sides are then empty, which keeps the loop
        // going over keys this kind has not.
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(*names[i] ? keyCommandLine(QLatin1String(names[i]), 300) : QByteArray(),
                      QByteArray(c.sent[i]))
                << i;
        return;
    }
    WebBoxPeer box;
    box.answer("/api/", R"({"result": true, "message": "RC command has been issued"})");
    Rig rig(kind, box.port());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The count before the press is also the index of the request the press causes; this holds
        // because the loop waits at its end until the link is idle.
        const qsizetype before = box.requests().size();
        rig.link.sendKey(QLatin1String(names[i]));
        ASSERT_TRUE(waitUntil([&] { return box.requests().size() > before; })) << i;
        EXPECT_EQ(box.requests()[before].line, QByteArray("GET ") + c.sent[i] + " HTTP/1.1");
        // The status follows a channel key to the channel the box zapped to.
        if (i < 2) {
            // The first two positions are the channel keys; their status request comes directly
            // after the key's own.
            ASSERT_TRUE(waitUntil([&] { return box.requests().size() > before + 1; })) << i;
            EXPECT_EQ(box.requests()[before + 1].line,
                      kind == kNeutrino ? QByteArray("GET /control/standby HTTP/1.1")
                                        : QByteArray("GET /api/statusinfo HTTP/1.1"));
        }
        // Lets the answers come in before the next key. A request still on its way would otherwise
        // be counted as the next key's.
        waitUntil([&] { return !TestAccess::web(rig.link).busy(); });
    }
    EXPECT_EQ(rig.log, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MediaKeyRequests, ::testing::ValuesIn(kMediaKeyCases),
                         [](const auto& info) { return std::string(info.param.kind); });

// The name is compared without regard to case or to blanks around it. An empty or unknown one,
// even a brand such as "dreambox", gives the telnet kind, so a settings file with an odd value
// still leads to a usable kind.
TEST(BoxKinds, StoredNamesChooseTheKindAndAnythingElseIsTheOldBox) {
    EXPECT_STREQ(boxKindNamed(QString()).name, "telnet");
    EXPECT_STREQ(boxKindNamed(QStringLiteral("telnet")).name, "telnet");
    EXPECT_STREQ(boxKindNamed(QStringLiteral("Neutrino")).name, "neutrino");
    EXPECT_STREQ(boxKindNamed(QStringLiteral(" enigma2 ")).name, "enigma2");
    EXPECT_STREQ(boxKindNamed(QStringLiteral("dreambox")).name, "telnet");
    // Compares addresses: the default is the same object the lookup returns, not a copy of it.
    EXPECT_EQ(&defaultBoxKind(), &boxKindNamed(QStringLiteral("telnet")));
}

// A kind and the full request target its popup must have.
struct PopupCase {
    const char* kind;
    const char* target;
};

class PopupRequests : public ::testing::TestWithParam<PopupCase> {};

// The text is chosen for what would break a query: "&" and "=" would start a new parameter, blanks
// would end the target, and the umlaut and the euro sign take two and three bytes in UTF-8. So "&"
// must arrive as %26, a blank as %20 and the euro sign as %E2%82%AC.
TEST_P(PopupRequests, CarryTheTextAsPercentEncodedUtf8) {
    WebBoxPeer box;
    box.answer("/api/", R"({"result": true, "message": "Message sent successfully!"})");
    Rig rig(QString::fromLatin1(GetParam().kind), box.port(), QStringLiteral("root"));
    rig.link.sendPopup(QString::fromUtf8("a&b=c d \xC3\xBC \xE2\x82\xAC"));
    ASSERT_TRUE(waitUntil([&] { return !box.requests().isEmpty(); }));
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].line, QByteArray("GET ") + GetParam().target + " HTTP/1.1");
    EXPECT_EQ(box.requests()[0].authorization, kBasic);
    EXPECT_EQ(rig.log, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupRequests,
    ::testing::Values(
        PopupCase{"neutrino", "/control/message?popup=a%26b%3Dc%20d%20%C3%BC%20%E2%82%AC"},
        PopupCase{"enigma2",
                  "/api/message?text=a%26b%3Dc%20d%20%C3%BC%20%E2%82%AC&type=1&timeout=10"}));

// The longest matching start is "/", so whatever the kind asks for gets a 401, and the Rig has no
// user name to offer. The line is the same for both kinds, and the status is LoginAsked, not
// Unreachable.
TEST_P(PopupRequests, ToABoxThatAsksForALoginGiveTheBoxLineAndTurnTheLightRed) {
    WebBoxPeer box;
    box.answer("/", "", 401);
    Rig rig(QString::fromLatin1(GetParam().kind), box.port());
    rig.link.sendPopup(QStringLiteral("x"));
    ASSERT_TRUE(waitUntil([&] { return !rig.log.isEmpty(); }));
    EXPECT_EQ(rig.log, QStringLiteral("Box: 127.0.0.1:%1 asks for a user name and password\r\n")
                           .arg(box.port())
                           .toLatin1());
    EXPECT_EQ(rig.link.status().state, BoxStatus::State::LoginAsked);
}

// Of three presses two arrive: the second falls within the guard time of the first and is dropped,
// not kept for later. The third passes because the guard time has been ended.
TEST(HttpKeys, TheRepeatGuardHoldsTheSameKeyBack) {
    WebBoxPeer box;
    Rig rig(kNeutrino, box.port());
    rig.link.sendKey(QStringLiteral("KEY_OK"));
    rig.link.sendKey(QStringLiteral("KEY_OK"));
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() == 1; }));
    // Ended by hand, so the test does not depend on how long the guard time is.
    TestAccess::keySender(rig.link).endGuardTime(); // the guard timer's tick
    rig.link.sendKey(QStringLiteral("KEY_OK"));
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() == 2; }));
    // A wait that cannot succeed, used as a pause in which a late third request would come in and
    // spoil the list below.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(box.requestLines(), (QList<QByteArray>{"GET /control/rcem?KEY_OK HTTP/1.1",
                                                     "GET /control/rcem?KEY_OK HTTP/1.1"}));
}

// Ten different keys at once against a box that takes 300 ms for each answer. KEY_1 is on its way,
// KEY_2 to KEY_9 fill the eight waiting places, and KEY_0 is the ninth to wait and is dropped.
TEST(HttpKeys, ASlowBoxGetsThemInOrderAndTheNinthWaitingIsDropped) {
    WebBoxPeer box;
    box.setDelayMs(300);
    Rig rig(kNeutrino, box.port());
    for (int i = 0; i < 10; ++i)
        rig.link.sendKey(QString::fromLatin1(kPaintedKeys[i]));
    // Checked without waiting, so the line has to be logged within sendKey() itself.
    EXPECT_EQ(rig.log, "Box: KEY_0 dropped, 8 key commands are waiting for 127.0.0.1:" +
                           QByteArray::number(box.port()) + "\r\n");
    // Nine is the one on its way plus the eight waiting.
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() == 9; }));
    // Waits for the last answer too, after which nothing more is due to be sent.
    waitUntil([&] { return !TestAccess::web(rig.link).busy(); });
    QList<QByteArray> expected;
    for (int i = 0; i < 9; ++i)
        expected.append(QByteArray("GET /control/rcem?") + kPaintedKeys[i] + " HTTP/1.1");
    EXPECT_EQ(box.requestLines(), expected);
}

// One way for a box to fail, the single log line it must give and the state it must leave.
struct FailureCase {
    const char* what;
    int status;       // the box's answer; 0: nothing listens; -1: the box never answers
    const char* line; // %1: the port
    BoxStatus::State state;
    qsizetype bodySize = 0; // of the box's answer
};

class FailingBox : public ::testing::TestWithParam<FailureCase> {};

// Sets the failure up from `status`: above 0 the peer answers with it, 0 points the link at a port
// where nothing listens, and below 0 the peer reads the request and stays silent. One key press
// must then give exactly one line.
TEST_P(FailingBox, AKeyGivesOneLineAndTurnsTheLightRed) {
    const FailureCase& c = GetParam();
    WebBoxPeer box;
    if (c.status > 0)
        box.answer("/", QByteArray(c.bodySize, 'x'), c.status);
    box.setSilent(c.status < 0);
    // The peer runs in the refused case as well but is passed over; its own port would have
    // answered.
    const quint16 port = c.status == 0 ? unusedTcpPort() : box.port();
    Rig rig(kNeutrino, port);
    rig.link.sendKey(QStringLiteral("KEY_OK"));
    // The silent case ends through the client's own time limit, which has to run out within these
    // 5 seconds.
    ASSERT_TRUE(waitUntil([&] { return !rig.log.isEmpty(); }, 5000)) << c.what;
    EXPECT_EQ(rig.log, QString::fromLatin1(c.line).arg(port).toLatin1() + "\r\n") << c.what;
    EXPECT_EQ(rig.link.status().state, c.state) << c.what;
    EXPECT_TRUE(rig.link.status().isRed());
}

// The last case sends one byte more than the client accepts, so it fails by its length although
// the status is 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingBox,
    ::testing::Values(
        FailureCase{"refused", 0, "Box: connection refused by 127.0.0.1:%1",
                    BoxStatus::State::Unreachable},
        FailureCase{"login asked", 401, "Box: 127.0.0.1:%1 asks for a user name and password",
                    BoxStatus::State::LoginAsked},
        FailureCase{"never answers", -1, "Box: no answer from 127.0.0.1:%1 in time",
                    BoxStatus::State::Unreachable},
        FailureCase{"too long an answer", 200, "Box: 127.0.0.1:%1 sent too long an answer",
                    BoxStatus::State::Unreachable, BoxWebClient::kLongestAnswer + 1}));

// Goes through the chain of requests that follows a start, then a second poll. The channel id from
// zapto is looked up in the channel list: c003fb0001283d is in the second line, so the channel is
// "Das Erste HD".
TEST(HttpStatus, NeutrinoRunningWithItsChannelThenStandby) {
    WebBoxPeer box;
    box.answer("/control/standby", "off\r\n");
    box.answer("/control/zapto", "c003fb0001283d\n");
    box.answer("/control/channellist", "c003fb0001283c ZDF HD\nc003fb0001283d Das Erste HD\n");
    box.answer("/control/info", "CST Neo (arm)\nMAC:00:11:22:33:44:aa\n");
    Rig rig(kNeutrino, box.port());
    // Set again without the MAC address the Rig gives, so that the one in the hwinfo answer is
    // there to be learned; user name and password are left out as well.
    rig.link.setBox({.address = QStringLiteral("127.0.0.1"), .kind = kNeutrino}, {});
    QStringList macs;
    int announced = 0;
    QObject::connect(&rig.link, &BoxLink::macLearned,
                     [&](const QString& mac) { macs.append(mac); });
    QObject::connect(&rig.link, &BoxLink::announced, [&] { ++announced; });
    rig.link.start();
    // The MAC address comes with the last request of the chain, so once it is there the status and
    // the whole list of requests can be compared.
    ASSERT_TRUE(waitUntil([&] { return macs.size() == 1; }));
    // The box wrote "aa"; learned addresses are in capitals.
    EXPECT_EQ(macs[0], QStringLiteral("00:11:22:33:44:AA"));
    EXPECT_EQ(rig.link.status().state, BoxStatus::State::Running);
    EXPECT_EQ(rig.link.status().channel, QStringLiteral("Das Erste HD"));
    EXPECT_EQ(rig.link.status().channelId, QStringLiteral("c003fb0001283d"));
    // describe() is given the address to show, so it need not be the one the link talks to.
    EXPECT_EQ(rig.link.status().describe(QStringLiteral("192.168.1.20")),
              QStringLiteral("Box 192.168.1.20: running, Das Erste HD"));
    EXPECT_EQ(announced, 1) << "the first answer is announced";
    // The guide's and the volume's answers here are no guide's nor volume's: left out.
    EXPECT_EQ(box.requestLines(),
              (QList<QByteArray>{"GET /control/standby HTTP/1.1", "GET /control/zapto HTTP/1.1",
                                 "GET /control/channellist HTTP/1.1",
                                 "GET /control/epg?c003fb0001283d HTTP/1.1",
                                 "GET /control/volume HTTP/1.1",
                                 "GET /control/message?popup=kanalino%20bereit. HTTP/1.1",
                                 "GET /control/info?hwinfo HTTP/1.1"}));

    // Replaces the answer set above; polling by hand then spares the test the wait for the timer.
    box.answer("/control/standby", "on\r\n");
    TestAccess::statusPoller(rig.link).pollNow();
    ASSERT_TRUE(waitUntil([&] { return rig.link.status().state == BoxStatus::State::Standby; }));
    EXPECT_EQ(announced, 1) << "announced once";
    EXPECT_EQ(rig.link.status().describe(QStringLiteral("b")), QStringLiteral("Box b: in standby"));
}

// Here one answer holds both the channel and the standby state. The second half changes that
// answer and presses the power key, so the new state has to come from the request that follows the
// key.
TEST(HttpStatus, Enigma2RunningAndStandbyFromStatusInfo) {
    WebBoxPeer box;
    box.answer("/api/statusinfo",
               R"({"volume": 50, "currservice_station": "Das Erste HD", "inStandby": "false"})");
    box.answer("/api/message", R"({"result": true})");
    box.answer("/api/remotecontrol", R"({"result": true})");
    Rig rig(kEnigma2, box.port());
    rig.link.start();
    ASSERT_TRUE(waitUntil([&] { return rig.link.status().state == BoxStatus::State::Running; }));
    EXPECT_EQ(rig.link.status().channel, QStringLiteral("Das Erste HD"));
    // Changed before the key is sent, as the status request may follow quickly and must find the
    // new answer.
    box.answer("/api/statusinfo", R"({"volume": 50, "inStandby": "true"})");
    // The power key asks for the status once its answer is in.
    rig.link.sendKey(QStringLiteral("KEY_POWER"));
    ASSERT_TRUE(waitUntil([&] { return rig.link.status().state == BoxStatus::State::Standby; }));
    const QList<QByteArray> lines = box.requestLines();
    EXPECT_EQ(lines.first(), "GET /api/statusinfo HTTP/1.1");
    EXPECT_EQ(lines.last(), "GET /api/statusinfo HTTP/1.1");
    EXPECT_TRUE(lines.contains("GET /api/remotecontrol?command=116 HTTP/1.1"));
}

// Reads the timer's interval instead of waiting for it. The third check makes sure that the short
// interval ends when nobody is watching any longer.
TEST(HttpStatus, PollsEveryFiveSecondsWhileWatchedAndEverySixtyOtherwise) {
    StatusPoller poller([] { return true; });
    EXPECT_EQ(TestAccess::timer(poller).interval(), 60000);
    poller.setWatched(true);
    EXPECT_EQ(TestAccess::timer(poller).interval(), 5000);
    poller.setWatched(false);
    EXPECT_EQ(TestAccess::timer(poller).interval(), 60000);
}

// A status made without a state is "not known yet" and grey. The two failing states share one red,
// so the colour alone does not tell a box out of reach from one that asks for a login.
TEST(BoxStatusValue, ColoursAndWords) {
    using State = BoxStatus::State;
    EXPECT_EQ(BoxStatus{}.describe(QStringLiteral("10.0.0.2")),
              QStringLiteral("Box 10.0.0.2: not known yet"));
    EXPECT_EQ((BoxStatus{State::Running, {}}).rgb(), 0x2FD24Au);
    EXPECT_EQ((BoxStatus{State::Standby, {}}).rgb(), 0xFFB000u);
    EXPECT_EQ((BoxStatus{State::Unreachable, {}}).rgb(), 0xE8261Cu);
    EXPECT_EQ((BoxStatus{State::LoginAsked, {}}).rgb(), 0xE8261Cu);
    EXPECT_EQ(BoxStatus{}.rgb(), 0x9A9A9Au);
}

// The listener takes the place of the broadcast address: bound to port 0, it gets a free port from
// the system, and the link is told to send there. The magic packet is 6 bytes of FF and then the
// MAC address 16 times, 6 + 16 * 6 = 102 bytes.
TEST(WakeOnLan, ThePowerKeyOfARedBoxSendsTheMagicPacket) {
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    Rig rig(kNeutrino, unusedTcpPort());
    rig.link.setWakeTargets({QHostAddress::LocalHost}, listener.localPort());
    rig.link.sendKey(QStringLiteral("KEY_OK")); // refused: the light turns red
    ASSERT_TRUE(waitUntil([&] { return rig.link.status().isRed(); }));
    // Drops the line about the refused KEY_OK, so that the log begins with what the power key
    // does.
    rig.log.clear();
    rig.link.sendKey(QStringLiteral("KEY_POWER"));
    ASSERT_TRUE(waitUntil([&] { return listener.hasPendingDatagrams(); }));
    const QByteArray packet = listener.receiveDatagram().data();
    QByteArray expected(6, char(0xFF));
    for (int i = 0; i < 16; ++i)
        expected += QByteArray::fromHex("001122334455");
    EXPECT_EQ(packet.size(), 102);
    EXPECT_EQ(packet, expected);
    // Only the start is compared, which leaves room for lines that follow the packet's.
    EXPECT_TRUE(rig.log.startsWith("Wake-on-LAN sent to 00:11:22:33:44:55\r\n")) << rig.log.data();
}

// The status is not red here, so the power key goes to the box as an ordinary request.
TEST(WakeOnLan, ThePowerKeyOfABoxThatAnswersSendsNoPacket) {
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    WebBoxPeer box;
    Rig rig(kNeutrino, box.port());
    rig.link.setWakeTargets({QHostAddress::LocalHost}, listener.localPort());
    rig.link.sendKey(QStringLiteral("KEY_POWER"));
    ASSERT_TRUE(waitUntil([&] { return box.requests().size() >= 1; }));
    // Gives a packet sent by mistake time to arrive before the check.
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(listener.hasPendingDatagrams());
    // Text that is no MAC address gives an empty packet.
    EXPECT_EQ(magicPacket(QStringLiteral("not a mac")), QByteArray());
    // The broadcast to the whole local network comes first in the list, whatever the box's
    // address.
    EXPECT_EQ(wakeTargets(QStringLiteral("10.1.2.3")).first(),
              QHostAddress(QHostAddress::Broadcast));
}

// ---- The answers --------------------------------------------------------------------------

TEST(BoxAnswers, Neutrino) {
    // A line end after the word is accepted, as boxes may send one.
    EXPECT_TRUE(isNeutrinoOk("ok"));
    EXPECT_TRUE(isNeutrinoOk("ok\n"));
    EXPECT_FALSE(isNeutrinoOk("error"));
    // The result has three values: on, off, and none for an answer that is neither, so an odd
    // answer is not taken for a running box.
    EXPECT_EQ(neutrinoInStandby("on\r\n"), true);
    EXPECT_EQ(neutrinoInStandby("off\n"), false);
    EXPECT_EQ(neutrinoInStandby("maybe"), std::nullopt);
    // A one-word answer with more after a long run of blanks is not that word.
    EXPECT_EQ(neutrinoInStandby("on" + QByteArray(600, ' ') + "x"), std::nullopt);
    EXPECT_EQ(neutrinoChannelId("ab" + QByteArray(600, ' ') + "x"), QByteArray());
    // Ids are brought to small letters without the line end, so they can be compared with one
    // another.
    EXPECT_EQ(neutrinoChannelId("C003fb0001283d\n"), QByteArray("c003fb0001283d"));
    EXPECT_EQ(neutrinoChannelId("no id"), QByteArray());
    // The id is the first word of a line and the name is the rest up to the line end, blanks
    // within it kept; an id that is not listed gives an empty name.
    EXPECT_EQ(neutrinoChannelName("1 One\r\n2 Two Three\r\n", "2"), QStringLiteral("Two Three"));
    EXPECT_EQ(neutrinoChannelName("1 One\n", "2"), QString());
    // The address is found on whichever line begins with "MAC:"; one that is not valid gives an
    // empty string.
    EXPECT_EQ(neutrinoMac("CST Neo\nMAC:00:11:22:33:44:55\n"), QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(neutrinoMac("MAC:zz\n"), QString());
}

TEST(BoxAnswers, Enigma2) {
    EXPECT_TRUE(isEnigma2Ok(R"({"result": true, "message": "x"})"));
    EXPECT_FALSE(isEnigma2Ok(R"({"result": false})"));
    EXPECT_FALSE(isEnigma2Ok("ok"));
    const auto running =
        enigma2Status(R"({"inStandby": "false", "currservice_station": "\u00dcber"})");
    // Stops the test when there is no value, as the lines below read it.
    ASSERT_TRUE(running);
    EXPECT_FALSE(running->inStandby);
    // Written in two pieces because "b" and "e" are hex digits: in one piece they would be read as
    // part of the \x9C escape.
    EXPECT_EQ(running->channel, QString::fromUtf8("\xC3\x9C"
                                                  "ber"));
    // The state may also be a JSON boolean; above it was the text "false".
    EXPECT_EQ(enigma2Status(R"({"inStandby": true})")->inStandby, true);
    // Without inStandby there is no status at all, even if the JSON is valid; an unfinished array
    // gives none either.
    EXPECT_EQ(enigma2Status(R"({"volume": 1})"), std::nullopt);
    EXPECT_EQ(enigma2Status("[1,2"), std::nullopt);
    // The loopback interface comes first with an address of zeros and must be passed over for the
    // one of eth0.
    EXPECT_EQ(enigma2Mac(R"({"ifaces": [{"name": "lo", "mac": "00:00:00:00:00:00"},)"
                         R"({"name": "eth0", "mac": "00:11:22:33:44:aa"}]})"),
              QStringLiteral("00:11:22:33:44:AA"));
    EXPECT_EQ(enigma2Mac(R"({"ifaces": "none"})"), QString());
    // An answer and the name to be made from it; an empty name means that there is none to show.
    struct NameCase {
        const char* body;
        const char* name;
    };
    // Brand and model are joined, but a model that already begins with the brand is not given it
    // twice; boxtype serves when neither is there. Control characters and runs of blanks shrink to
    // one blank. A brand alone, a model that is a number and an answer that is no JSON give no
    // name.
    for (const NameCase& c : {
             NameCase{R"({"brand": "Vu+", "model": "Uno 4K SE", "boxtype": "vuuno4kse"})",
                      "Vu+ Uno 4K SE"},
             NameCase{R"({"brand": "Dreambox", "model": "Dreambox DM920"})", "Dreambox DM920"},
             NameCase{R"({"boxtype": "dm920"})", "dm920"},
             NameCase{R"({"brand": " Vu+\n", "model": "Duo\u0007  2"})", "Vu+ Duo 2"},
             NameCase{R"({"brand": "Vu+"})", ""},
             NameCase{R"({"model": 7})", ""},
             NameCase{"no json", ""},
         })
        EXPECT_EQ(enigma2Name(c.body), QString::fromUtf8(c.name)) << c.body;
    // A name of 100 characters is cut to 64, so a box cannot make it as long as it likes.
    EXPECT_EQ(
        enigma2Name(QByteArray(R"({"model": ")") + QByteArray(100, 'x') + QByteArray("\"}")).size(),
        64);
    // Dashes become colons and small letters capitals, so one address has one spelling; five pairs
    // instead of six are refused with an empty string.
    EXPECT_EQ(normalisedMac(QStringLiteral("00-11-22-33-44-5f")),
              QStringLiteral("00:11:22:33:44:5F"));
    EXPECT_EQ(normalisedMac(QStringLiteral("00:11:22:33:44")), QString());
}

} // namespace
