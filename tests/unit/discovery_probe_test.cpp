// The scan's probes: what they read from any bytes (tables), and against real peers on
// loopback what they send, how they end, that no more than 32 run at once, and that a cancel
// sends nothing after it.
#include "box/kinds/neutrino/NeutrinoAnswers.h"
#include "discovery/ProbeAnswers.h"
#include "discovery/ProbeQueue.h"
#include "support/LoopbackPeer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <optional>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// The address as a number in host byte order, the form a probe request takes.
const quint32 kLoopback = QHostAddress(QHostAddress::LocalHost).toIPv4Address();

// A peer that says `greeting` as soon as a connection is made, `answer` once the first bytes
// come, and closes after the answer when told to; it records every connection's bytes.
class ScriptedPeer {
public:
    // The handlers capture `this` and run only while the test's event loop turns, for example
    // inside waitUntil().
    ScriptedPeer(QByteArray greeting, QByteArray answer, bool closeAfterAnswer)
        : greeting_(std::move(greeting)), answer_(std::move(answer)) {
        // Port 0 lets the system pick a free port, so tests do not collide; port() tells which one
        // it was.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, closeAfterAnswer] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The handler keeps an index, not a reference: `received_` grows with every
                // connection, and growing may move its elements.
                const int index = int(received_.size());
                received_.append(QByteArray());
                socket->write(greeting_);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, index, closeAfterAnswer] {
                                     // Must be read before the new bytes are appended, or it would
                                     // be false every time. It keeps the answer to one per
                                     // connection, even when a request arrives in several pieces.
                                     const bool first = received_[index].isEmpty();
                                     received_[index] += socket->readAll();
                                     if (first && !answer_.isEmpty()) {
                                         socket->write(answer_);
                                         if (closeAfterAnswer)
                                             socket->disconnectFromHost();
                                     }
                                 });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return int(received_.size()); }
    // An index without a connection gives empty bytes, so a missing connection shows as a failed
    // comparison.
    QByteArray received(int index) const { return received_.value(index); }

private:
    QTcpServer server_;
    QByteArray greeting_;
    QByteArray answer_;
    QList<QByteArray> received_;
};

// Runs one probe in a queue of its own and turns the event loop until its result is in. Gives
// nullopt when none comes within five seconds, which is why callers assert the result before they
// read it.
std::optional<ProbeResult> probeOnce(const ProbeRequest& request) {
    ProbeQueue queue;
    std::optional<ProbeResult> result;
    queue.add(request, [&](const ProbeResult& r) { result = r; });
    waitUntil([&] { return result.has_value(); }, 5000);
    return result;
}

// --- what the readers make of any bytes -------------------------------------------------------

struct HttpCase {
    const char* name;
    QByteArray received;
    std::optional<int> status; // nullopt: no answer read
    QByteArray body;
    // True only when the answer itself shows that its body is whole: the announced length has been
    // reached, or the status is 204, which has no body. Without a length it stays false, as only
    // the end of the connection can tell.
    bool complete;
};

class HttpAnswerTable : public testing::TestWithParam<HttpCase> {};

TEST_P(HttpAnswerTable, ReadsTheStatusAndTheBody) {
    const HttpCase& c = GetParam();
    const std::optional<HttpAnswer> answer = readHttpAnswer(c.received);
    ASSERT_EQ(answer.has_value(), c.status.has_value());
    // Rows without a status end here; their body and `complete` are not compared.
    if (!answer)
        return;
    EXPECT_EQ(answer->status, *c.status);
    EXPECT_EQ(answer->body, c.body);
    EXPECT_EQ(answer->complete, c.complete);
}

// The length bounds the body in both directions: "okAND MORE" with a length of 2 is read as "ok"
// and complete, while "Tuxbox" with a length of 26 is kept as it is and marked incomplete. Header
// names match in any case.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpAnswerTable,
    testing::Values(
        HttpCase{"Neutrino",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 26\r\n\r\n"
                 "Tuxbox-Neutrino 2026.7.53\n",
                 200, "Tuxbox-Neutrino 2026.7.53\n", true},
        HttpCase{"CutBeforeItsLength", "HTTP/1.0 200 OK\r\nContent-Length: 26\r\n\r\nTuxbox", 200,
                 "Tuxbox", false},
        HttpCase{"MoreThanItsLength", "HTTP/1.1 200 OK\r\ncontent-length:  2\r\n\r\nokAND MORE",
                 200, "ok", true},
        HttpCase{"WithoutALengthEndsWithTheConnection", "HTTP/1.0 200 OK\r\n\r\nNeutrino\n", 200,
                 "Neutrino\n", false},
        HttpCase{"BareLineEnds", "HTTP/1.0 404 Not Found\n\nnothing", 404, "nothing", false},
        HttpCase{"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", true},
        HttpCase{"HeadersNotEndedYet", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n", std::nullopt, "",
                 false},
        HttpCase{"NotHttp", "SSH-2.0-dropbear\r\n\r\n", std::nullopt, "", false},
        HttpCase{"AStatusOfTwoDigits", "HTTP/1.0 20 OK\r\n\r\n", std::nullopt, "", false},
        HttpCase{"AStatusThatIsNoNumber", "HTTP/1.0 2x0 OK\r\n\r\n", std::nullopt, "", false},
        HttpCase{"Nothing", "", std::nullopt, "", false}),
    [](const testing::TestParamInfo<HttpCase>& info) { return std::string(info.param.name); });

TEST(NeutrinoInfo, NamesNeutrinoOrNothing) {
    EXPECT_EQ(neutrinoInfo("Tuxbox-Neutrino 2026.7.53\n"), "Tuxbox-Neutrino 2026.7.53");
    EXPECT_EQ(neutrinoInfo("Neutrino\n"), "Neutrino");
    // Only the first line counts, trimmed, and the name is found in any case but returned as the
    // box wrote it.
    EXPECT_EQ(neutrinoInfo("  NEUTRINO-HD \r\nmore"), "NEUTRINO-HD");
    EXPECT_EQ(neutrinoInfo("<html>Not found</html>"), "");
    EXPECT_EQ(neutrinoInfo(""), "");
    // 8 + 2 + 100 = 110 bytes go in and 64 characters come out, so a box cannot fill the dialog
    // with its name.
    EXPECT_EQ(neutrinoInfo("Neutrino\x01\xff" + QByteArray(100, 'x')).size(), 64);
    EXPECT_EQ(neutrinoModel("CST Neo (arm)\nMAC:00:11:22:33:44:55\n"), "CST Neo (arm)");
    // The 64th character a blank: cut, then trimmed again.
    EXPECT_EQ(neutrinoModel(QByteArray(63, 'a') + " b\n"), QString(63, u'a'));
}

TEST(TelnetGreeting, AnswersEveryOptionWithNoAndSeesTheLoginPrompt) {
    // DO TTYPE, DO NAWS, WILL ECHO, a subnegotiation, then the prompt, cut in awkward places.
    const QByteArray greeting =
        "\xff\xfd\x18\xff\xfd\x1f\xff\xfb\x01\xff\xfa\x18\x01login:\xff\xf0\r\ndbox login: ";
    // DO (FD) is answered with WONT (FC) and WILL (FB) with DONT (FE), each naming the same
    // option; the subnegotiation gets no reply.
    const QByteArray expected = "\xff\xfc\x18\xff\xfc\x1f\xff\xfe\x01";
    // Tries every place where the network could split the greeting, both ends included, so the
    // reader has to carry a half-received command or prompt over to the next feed().
    for (qsizetype cut = 0; cut <= greeting.size(); ++cut) {
        TelnetGreeting reader;
        QByteArray replies = reader.feed(greeting.left(cut));
        // The greeting ends in "login: ", so its colon is the last byte but one. A shorter first
        // part must not report a prompt, not even once the "login:" inside the subnegotiation has
        // gone by.
        EXPECT_FALSE(reader.loginSeen() && cut < greeting.size() - 1) << cut;
        replies += reader.feed(greeting.mid(cut));
        EXPECT_EQ(replies, expected) << cut;
        EXPECT_TRUE(reader.loginSeen()) << cut;
    }
}

TEST(TelnetGreeting, ALoginInsideASubnegotiationOrAfterTheBoundIsNotSeen) {
    TelnetGreeting inside;
    inside.feed("\xff\xfa\x18login:\xff\xf0 welcome");
    EXPECT_FALSE(inside.loginSeen());
    TelnetGreeting late;
    // Uses up the whole bound, so the prompt in the next feed() comes too late although it is
    // complete.
    late.feed(QByteArray(kProbeAnswerLimit, 'x'));
    late.feed("login: ");
    EXPECT_FALSE(late.loginSeen());
}

// --- against peers on loopback ----------------------------------------------------------------

TEST(Probe, AskingAWebServerSendsOneGetAndReadsItsAnswer) {
    ScriptedPeer neutrino({},
                          "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 26\r\n"
                          "Connection: close\r\n\r\nTuxbox-Neutrino 2026.7.53\n",
                          true);
    // A request with a path is asked over HTTP; the telnet tests below leave the path empty.
    const auto result = probeOnce({kLoopback, neutrino.port(), "/control/info"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, ProbeResult::Outcome::Answered);
    ASSERT_TRUE(result->http);
    EXPECT_EQ(result->http->status, 200);
    EXPECT_EQ(result->http->body, "Tuxbox-Neutrino 2026.7.53\n");
    // Compares all bytes of the connection, so a second request or an extra header would fail too.
    EXPECT_EQ(neutrino.received(0),
              "GET /control/info HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

TEST(Probe, AClosedPortIsRefused) {
    const auto result = probeOnce({kLoopback, unusedTcpPort(), "/control/info"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, ProbeResult::Outcome::Refused);
}

TEST(Probe, AServerThatSaysNothingEndsTheProbeAfterItsTimeWithNoAnswer) {
    ScriptedPeer mute({}, {}, false);
    const auto result = probeOnce({kLoopback, mute.port(), "/control/info"});
    ASSERT_TRUE(result);
    // The outcome tells only that the connection was made. That nothing was said shows in the
    // missing `http`, so both have to be looked at.
    EXPECT_EQ(result->outcome, ProbeResult::Outcome::Answered);
    EXPECT_FALSE(result->http);
}

TEST(Probe, ATelnetServerIsAnsweredNoToItsOptionsAndItsLoginPromptSeen) {
    // Like a telnet server that holds its prompt until its questions are answered.
    ScriptedPeer box("\xff\xfd\x18\xff\xfb\x01", "\r\ndbox login: ", false);
    const auto result = probeOnce({kLoopback, box.port(), {}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, ProbeResult::Outcome::Answered);
    EXPECT_TRUE(result->loginSeen);
    // The peer holds its prompt back until bytes arrive, so the prompt seen above also proves that
    // these refusals were sent while the probe was still reading.
    EXPECT_EQ(box.received(0), "\xff\xfc\x18\xff\xfe\x01");
}

TEST(Probe, ATelnetServerWithoutALoginPromptIsNoBox) {
    ScriptedPeer shell("Welcome\r\n# ", {}, false);
    const auto result = probeOnce({kLoopback, shell.port(), {}});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->loginSeen);
}

TEST(Probe, AFloodIsReadNoFurtherThanTheBound) {
    // The answer has no length and the peer keeps the connection open, so neither can end the
    // reading before the 4 MiB are through.
    ScriptedPeer flood({}, "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(4 * 1024 * 1024, 'x'), false);
    const auto result = probeOnce({kLoopback, flood.port(), "/control/info"});
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->http);
    EXPECT_LE(result->http->body.size(), kProbeAnswerLimit);
}

// Forty probes of a peer that never answers: more than may run at once.
struct FortyWaiting {
    // The members below are ready before this body runs, so the peer already listens and its port
    // is known. The callbacks capture `this`, so the object has to stay where it was made.
    FortyWaiting() {
        for (int i = 0; i < 40; ++i)
            queue.add({kLoopback, mute.port(), "/control/info"},
                      [this](const ProbeResult&) { ++done; });
    }
    ScriptedPeer mute{{}, {}, false};
    // Declared after the peer and so destroyed before it: the probes go while their peer still
    // exists.
    ProbeQueue queue;
    int done = 0;
};

TEST(ProbeQueue, RunsAtMost32AtATimeAndAllInTheEnd) {
    FortyWaiting forty;
    ProbeQueue& queue = forty.queue;
    int& done = forty.done;
    ScriptedPeer& mute = forty.mute;
    // Checked before the event loop has turned: add() itself starts probes up to the limit and
    // leaves the other 40 - 32 = 8 waiting.
    EXPECT_EQ(queue.running(), kMostProbes);
    EXPECT_EQ(queue.waiting(), 40 - kMostProbes);
    // The peer never answers, so each probe lasts its full time and the forty need two rounds, 32
    // and then 8.
    ASSERT_TRUE(waitUntil([&] { return done == 40; }, 10000));
    // The high mark over the whole run; running() would show an overshoot only at the moment it is
    // asked.
    EXPECT_EQ(queue.mostRunning(), kMostProbes);
    EXPECT_EQ(mute.connections(), 40);
}

TEST(ProbeQueue, ACancelEndsEveryProbeAndSendsNothingAfter) {
    FortyWaiting forty;
    ProbeQueue& queue = forty.queue;
    int& done = forty.done;
    ScriptedPeer& mute = forty.mute;
    // Cancels only once the peer has all 32 connections, so that the count below cannot grow from
    // connections that were already under way.
    ASSERT_TRUE(waitUntil([&] { return mute.connections() == kMostProbes; }, 5000));
    queue.cancel();
    EXPECT_EQ(queue.running(), 0);
    EXPECT_EQ(queue.waiting(), 0);
    // Longer than a probe's time: none of the 8 waiting ones starts, none ends with a word.
    waitUntil([] { return false; }, 2 * kProbeTimeoutMs);
    // The places freed by the cancel were not filled from the waiting probes.
    EXPECT_EQ(mute.connections(), kMostProbes);
    // A cancelled probe never calls its callback, whether it was running or still waiting.
    EXPECT_EQ(done, 0);
}

} // namespace
