// The simulator's Neutrino kind answers the /control/ requests byte for byte as the firmware's
// web server (nhttpd) does.

#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/RawHttp.h"
#include "support/SimExchange.h"

#include <gtest/gtest.h>

using namespace kanalino::test;

namespace {

// nhttpd's frame of a 200 answer (HTTP/1.0, closed after the answer).
QByteArray nhttpd(const QByteArray& type, const QByteArray& body) {
    // Date and Last-Modified hold a literal asterisk, to be compared with an answer that
    // stableAnswer has gone over. The "error" answers use this frame too: the firmware reports a
    // refused command in the body, under status 200.
    return "HTTP/1.0 200 OK\r\nContent-Type: " + type +
           "\r\nCache-Control: no-cache\r\nServer: nhttpd/3.6.0 (yhttpd_core/1.3.2)\r\n"
           "Date: *\r\nConnection: close\r\nLast-Modified: *\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Kept apart from nhttpd() since, besides the status, it differs in having no Last-Modified header
// and an empty body.
const QByteArray kNotFound("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n"
                           "Cache-Control: no-cache\r\nServer: nhttpd/3.6.0 (yhttpd_core/1.3.2)\r\n"
                           "Date: *\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");

// The firmware ends its 401 header block without the empty line and closes.
const QByteArray kUnauthorized("HTTP/1.0 401 Unauthorized\r\nContent-Type: text/html\r\n"
                               "WWW-Authenticate: Basic realm=\"yhttpd\"\r\n");

// The requests share one process, but none of them changes the channel or standby, so the state
// queries in the table see the values from the start.
TEST(NeutrinoSimulator, AnswersEachRequestAsTheFirmwareDoes) {
    BoxSimProcess sim(QStringLiteral("neutrino"), {});
    ASSERT_TRUE(sim.ready());
    const QByteArray plain("text/plain");
    const QByteArray utf8("text/plain; charset=UTF-8");
    // KEY_EXIT gets "error" and no key line, although KEY_HOME is accepted. In the second popup
    // each + becomes a space and the spaces at both ends are then dropped, so "+zwei+W%C3%B6rter+"
    // is shown as "zwei Wörter". The line ends differ from one request to the next (standby ends
    // in CR LF, zapto in LF, getchannelinfo mixes both) and must not be evened out. The two
    // answers that carry channel names declare UTF-8.
    const QList<SimExchange> cases{
        {"/control/rcem?KEY_OK", nhttpd(plain, "ok"), {"key KEY_OK"}},
        {"/control/rcem?KEY_SETUP", nhttpd(plain, "ok"), {"key KEY_SETUP"}},
        {"/control/rcem?KEY_HOME", nhttpd(plain, "ok"), {"key KEY_HOME"}},
        {"/control/rcem?KEY_EXIT", nhttpd(plain, "error"), {}},
        {"/control/rcem", nhttpd(plain, "error"), {}},
        {"/control/message?popup=gr%C3%BCn%20%26%20blau%20%3D%20100%25%20%E2%82%AC",
         nhttpd(plain, "ok"),
         {"popup gr\xC3\xBCn & blau = 100% \xE2\x82\xAC"}},
        {"/control/message?popup=+zwei+W%C3%B6rter+",
         nhttpd(plain, "ok"),
         {"popup zwei W\xC3\xB6rter"}},
        {"/control/message", nhttpd(plain, "error"), {}},
        {"/control/standby", nhttpd(plain, "off\r\n"), {}},
        {"/control/getchannelinfo", nhttpd(utf8, "Das Erste HD\n\n0/0\n\n\r\n"), {}},
        {"/control/zapto", nhttpd(plain, "c003fb0001283d\n"), {}},
        {"/control/channellist",
         nhttpd(utf8, "c003fb0001283d Das Erste HD\nc003f300012b66 ZDF HD\n"
                      "c00441000132f2 arte HD\n"),
         {}},
        {"/control/info", nhttpd(plain, "Tuxbox-Neutrino 2026.7.53\n"), {}},
        {"/control/info?hwinfo", nhttpd(plain, "CST Neo (arm)\nMAC:00:11:22:33:44:55\n"), {}},
        {"/control/nothing", kNotFound, {}},
        {"/", kNotFound, {}},
    };
    expectExchanges(sim, cases);
}

TEST(NeutrinoSimulator, PowerKeyAndStandbyRequestsSwitchStandby) {
    BoxSimProcess sim(QStringLiteral("neutrino"), {});
    ASSERT_TRUE(sim.ready());
    const QByteArray plain("text/plain");
    // Each step relies on the state left by the one before, beginning with a box that is on. The
    // key toggles, while ?on and ?off set a state and answer "ok"; without a parameter the request
    // only reads the state and answers "on" or "off" with a line end. An unknown word is refused
    // and switches nothing.
    const QList<SimExchange> steps{
        {"/control/rcem?KEY_POWER", nhttpd(plain, "ok"), {"key KEY_POWER", "standby on"}},
        {"/control/standby", nhttpd(plain, "on\r\n"), {}},
        {"/control/standby?off", nhttpd(plain, "ok"), {"standby off"}},
        {"/control/standby", nhttpd(plain, "off\r\n"), {}},
        {"/control/standby?on", nhttpd(plain, "ok"), {"standby on"}},
        {"/control/rcem?KEY_POWER", nhttpd(plain, "ok"), {"key KEY_POWER", "standby off"}},
        {"/control/standby?sideways", nhttpd(plain, "error"), {}},
    };
    expectExchanges(sim, steps);
}

// The page keys are Neutrino's channel keys: they zap to the next and the previous channel,
// round the list; the Linux names of the channel keys are not the firmware's.
TEST(NeutrinoSimulator, PageKeysZapToTheNeighbouringChannel) {
    BoxSimProcess sim(QStringLiteral("neutrino"), {});
    ASSERT_TRUE(sim.ready());
    const QByteArray plain("text/plain");
    // From Das Erste HD the steps lead to ZDF HD, back again, and then round the start of the list
    // to arte HD. The refused channel keys must not zap, nor may the play key, so zapto at the end
    // still gives the id that channellist has for arte HD.
    expectExchanges(
        sim,
        {
            {"/control/rcem?KEY_PAGEUP", nhttpd(plain, "ok"), {"key KEY_PAGEUP", "zap ZDF HD"}},
            {"/control/rcem?KEY_PAGEDOWN",
             nhttpd(plain, "ok"),
             {"key KEY_PAGEDOWN", "zap Das Erste HD"}},
            {"/control/rcem?KEY_PAGEDOWN",
             nhttpd(plain, "ok"),
             {"key KEY_PAGEDOWN", "zap arte HD"}},
            {"/control/rcem?KEY_CHANNELUP", nhttpd(plain, "error"), {}},
            {"/control/rcem?KEY_CHANNELDOWN", nhttpd(plain, "error"), {}},
            {"/control/rcem?KEY_PLAYPAUSE", nhttpd(plain, "ok"), {"key KEY_PLAYPAUSE"}},
            {"/control/zapto", nhttpd(plain, "c00441000132f2\n"), {}},
        });
}

TEST(NeutrinoSimulator, TellsTheChannelAndMacItIsGiven) {
    // The address goes in with capitals and dashes and is expected back in lower case with colons.
    // The channel name ends in a two-byte character, which makes a Content-Length counted in
    // characters instead of bytes show up as an error.
    BoxSimProcess sim(QStringLiteral("neutrino"),
                      {QStringLiteral("--channel"), QString::fromUtf8("ZDF HD \xC3\xBC"),
                       QStringLiteral("--mac"), QStringLiteral("AA-BB-CC-00-11-22"),
                       QStringLiteral("--standby")});
    ASSERT_TRUE(sim.ready());
    EXPECT_EQ(stableAnswer(rawGet(sim.httpPort(), "/control/getchannelinfo")),
              nhttpd("text/plain; charset=UTF-8", "ZDF HD \xC3\xBC\n\n0/0\n\n\r\n"));
    EXPECT_EQ(stableAnswer(rawGet(sim.httpPort(), "/control/info?hwinfo")),
              nhttpd("text/plain", "CST Neo (arm)\nMAC:aa:bb:cc:00:11:22\n"));
    // No request has switched anything here, so "on" can only come from the --standby option.
    EXPECT_EQ(stableAnswer(rawGet(sim.httpPort(), "/control/standby")),
              nhttpd("text/plain", "on\r\n"));
}

TEST(NeutrinoSimulator, ClosesEachConnectionUnlessToldToKeepIt) {
    BoxSimProcess closing(QStringLiteral("neutrino"), {});
    ASSERT_TRUE(closing.ready());
    RawHttpClient client(closing.httpPort());
    // HTTP/1.1 keeps a connection open by default, and the second request is sent along with the
    // first. The simulator must still close after one answer, leaving the second request
    // unanswered.
    client.send("GET /control/standby HTTP/1.1\r\nHost: box\r\n\r\n"
                "GET /control/standby HTTP/1.1\r\nHost: box\r\n\r\n");
    const QByteArray once = client.readUntilClosed();
    EXPECT_TRUE(client.closedByPeer());
    EXPECT_EQ(splitAnswers(once).size(), 1);

    // A second process, because keeping connections is chosen by an option at the start.
    BoxSimProcess keeping(QStringLiteral("neutrino"), {QStringLiteral("--keep-alive")});
    ASSERT_TRUE(keeping.ready());
    RawHttpClient kept(keeping.httpPort());
    kept.send("GET /control/rcem?KEY_1 HTTP/1.1\r\nHost: box\r\n\r\n"
              "GET /control/rcem?KEY_2 HTTP/1.1\r\nHost: box\r\n\r\n");
    // Stops the test if an answer is missing, as both are then read by index.
    ASSERT_TRUE(kept.waitForAnswers(2));
    const QList<QByteArray> answers = splitAnswers(kept.received());
    // With --keep-alive the status line says HTTP/1.1, unlike the HTTP/1.0 that nhttpd() expects,
    // so the answers are checked in parts.
    EXPECT_TRUE(answers[0].startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answers[1].contains("\r\nConnection: keep-alive\r\n"));
    EXPECT_TRUE(kept.connected());
    // The answer on the socket does not prove that the reported line has been read yet, so the
    // test waits for it.
    ASSERT_TRUE(keeping.waitForLine("key KEY_2"));
}

TEST(NeutrinoSimulator, AsksForTheUserAndPasswordItIsGiven) {
    BoxSimProcess sim(QStringLiteral("neutrino"),
                      {QStringLiteral("--user"), QStringLiteral("root"),
                       QStringLiteral("--password"), QStringLiteral("geheim")});
    ASSERT_TRUE(sim.ready());
    // The answer is compared as it came, without stableAnswer: the 401 header block has neither
    // Date nor Last-Modified.
    const SimReply none = exchange(sim, "/control/rcem?KEY_OK", 1);
    EXPECT_EQ(none.answer, kUnauthorized);
    EXPECT_EQ(none.lines, QList<QByteArray>{"auth refused"});

    const QByteArray wrong =
        "Authorization: Basic " + QByteArray("root:falsch").toBase64() + "\r\n";
    // A mere status query is refused as well, so the password guards reading and not just the
    // keys.
    const SimReply refused = exchange(sim, "/control/standby", 2, wrong);
    EXPECT_EQ(refused.answer, kUnauthorized);
    EXPECT_EQ(refused.lines,
              (QList<QByteArray>{"http authorization Basic cm9vdDpmYWxzY2g=", "auth refused"}));

    const QByteArray right =
        "Authorization: Basic " + QByteArray("root:geheim").toBase64() + "\r\n";
    // Two lines are awaited: the header as received, then the key, which shows that the request
    // was carried out.
    const SimReply accepted = exchange(sim, "/control/rcem?KEY_RED", 2, right);
    EXPECT_EQ(stableAnswer(accepted.answer), nhttpd("text/plain", "ok"));
    EXPECT_EQ(accepted.lines,
              (QList<QByteArray>{"http authorization Basic cm9vdDpnZWhlaW0=", "key KEY_RED"}));
}

} // namespace
