// Reconnect=1: a telnet connection that fails or drops is tried again with today's login, after
// 1, 2, 4, 8, 16, then every 30 s, and a box that stays away writes one line per 30 s at most.
// The waits are driven attempt by attempt, the login step by step.
#include "box/BoxLink.h"
#include "box/kinds/telnet/ReconnectBackoff.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Drives the retry schedule by hand, first on a bare ReconnectBackoff, then through a BoxLink
// whose telnet side meets a loopback peer or a port that refuses. A loss starts the single-shot
// timer, attemptNow() takes the place of its firing, and Rig::login() then performs the login
// steps that the login's own timer would have run. No test therefore sits through a wait; the
// intervals are read from the timer instead. Each round needs that order: loss, attempt, login,
// and the next loss doubles the wait up to 30 s.
TEST(ReconnectBackoff, WaitsOneTwoFourEightSixteenThenThirtySeconds) {
    ReconnectBackoff backoff;
    backoff.lost();
    EXPECT_FALSE(TestAccess::timer(backoff).isActive()) << "off by default";

    backoff.setEnabled(true);
    backoff.lost();
    struct Step {
        int waitMs;
        bool logTurn; // 30 s waited since the last line
    };
    // The log turn depends on the waits added up since the last line: 1 + 2 + 4 + 8 = 15 s is too
    // little, the 16 s wait makes it 31 s. From then on each 30 s wait is enough by itself.
    const Step steps[] = {{1000, false}, {2000, false}, {4000, false}, {8000, false},
                          {16000, true}, {30000, true}, {30000, true}, {30000, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.waitMs);
        ASSERT_TRUE(TestAccess::timer(backoff).isActive());
        EXPECT_TRUE(TestAccess::timer(backoff).isSingleShot());
        EXPECT_EQ(TestAccess::timer(backoff).interval(), step.waitMs);
        backoff.attemptNow();
        EXPECT_TRUE(backoff.attempting());
        EXPECT_FALSE(TestAccess::timer(backoff).isActive());
        EXPECT_EQ(backoff.takeLogTurn(), step.logTurn);
        EXPECT_FALSE(backoff.takeLogTurn()) << "one line per attempt at most";
        // If the second call counted as another loss, the next round would find 4000 instead of
        // 2000.
        backoff.lost();
        backoff.lost(); // an error and the end of the same connection time one attempt
    }

    // The loop's last lost() left a 30 s wait running, so this also checks that a success cancels
    // it.
    backoff.succeeded();
    EXPECT_FALSE(TestAccess::timer(backoff).isActive());
    EXPECT_FALSE(backoff.attempting());
    backoff.lost();
    EXPECT_EQ(TestAccess::timer(backoff).interval(), 1000)
        << "a login that got through starts afresh";
    backoff.setEnabled(false);
    EXPECT_FALSE(TestAccess::timer(backoff).isActive());
}

struct Rig {
    explicit Rig(quint16 telnetPort, bool reconnect)
        : link(folder.path(), {telnetPort, web.port()}), port(telnetPort) {
        link.setAddress(QStringLiteral("127.0.0.1"));
        link.setPassword(QStringLiteral("pw"));
        link.setReconnect(reconnect);
        QObject::connect(&link, &BoxLink::logged,
                         [this](const QByteArray& bytes) { log += bytes; });
        QObject::connect(&link, &BoxLink::announced, [this] { ++announced; });
        QObject::connect(&TestAccess::telnet(link).socket(), &QAbstractSocket::errorOccurred,
                         [this] { ++errors; });
    }

    // The link outlives the log and the counters, which are declared after it and so destroyed
    // first. Cutting the socket's signals keeps its closing from reaching handlers that write to
    // them.
    ~Rig() { TestAccess::telnet(link).socket().disconnect(); }

    // Today's login, one step at a time; returns once the connection has been made or failed.
    void login() {
        TelnetConnection& telnet = TestAccess::telnet(link);
        // Otherwise the timer could run a step of its own between the ones made here.
        TestAccess::loginTimer(telnet).stop();
        // A refused socket ends up unconnected, as it began, so only a new error tells that the
        // attempt is over.
        const int errorsBefore = errors;
        telnet.performLoginStep();
        EXPECT_TRUE(waitUntil([&] {
            return errors > errorsBefore ||
                   telnet.socket().state() == QAbstractSocket::ConnectedState;
        }));
        // These run after a refusal too; on a live connection the peer has the user name and
        // password afterwards.
        telnet.performLoginStep();
        telnet.performLoginStep();
    }
    ReconnectBackoff& backoff() { return TestAccess::reconnectBackoff(link); }
    QByteArray line(const char* text) const {
        return QString::fromLatin1(text).arg(port).toLatin1() + "\r\n";
    }

    // The link's constructor takes the folder's path and the web server's port, so both must be
    // declared before it.
    HttpTestServer web{HttpTestServer::Reply{}};
    QTemporaryDir folder;
    BoxLink link;
    quint16 port;
    QByteArray log;
    int announced = 0;
    int errors = 0;
};

TEST(Reconnect, ADroppedConnectionIsLoggedInAgainAfterOneSecond) {
    LoopbackTcpPeer box;
    Rig rig(box.port(), true);
    rig.login();
    ASSERT_EQ(box.connectionCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return box.received(0) == "root\r\npw\r\n"; }));
    EXPECT_FALSE(TestAccess::timer(rig.backoff()).isActive());

    box.closeLatest();
    ASSERT_TRUE(waitUntil([&] { return TestAccess::timer(rig.backoff()).isActive(); }));
    EXPECT_EQ(TestAccess::timer(rig.backoff()).interval(), 1000);

    rig.backoff().attemptNow();
    EXPECT_EQ(TestAccess::telnet(rig.link).loginStep(), 0) << "today's login, from its first step";
    rig.login();
    ASSERT_EQ(box.connectionCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return box.received(1) == "root\r\npw\r\n"; }));
    EXPECT_FALSE(rig.backoff().attempting());
    EXPECT_FALSE(TestAccess::timer(rig.backoff()).isActive());
    // One wait has been used, so without the reset by the successful login this would be 2000.
    EXPECT_EQ(rig.backoff().nextWaitMs(), 1000);
    EXPECT_EQ(rig.announced, 2);
    // A retry that gets through writes its own connect line; the refused ones in the next test do
    // not.
    EXPECT_EQ(rig.log, "Client: connect\r\n" +
                           rig.line("Client: connection closed by 127.0.0.1:%1") +
                           "Client: connect\r\n");
}

TEST(Reconnect, ABoxThatStaysAwayWritesOneLineInThirtySecondsAtMost) {
    Rig rig(unusedTcpPort(), true);
    rig.login();
    const QByteArray refused = rig.line("Client: connection refused by 127.0.0.1:%1");
    EXPECT_EQ(rig.log, "Client: connect\r\n" + refused);
    EXPECT_EQ(rig.announced, 1) << "the first login is today's";

    const int waits[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    // Running totals, not lines per attempt: the fifth wait brings the sum to 31 s and the first
    // extra line.
    const int linesAfter[] = {0, 0, 0, 0, 1, 2, 3}; // lines the attempts added
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(TestAccess::timer(rig.backoff()).isActive());
        EXPECT_EQ(TestAccess::timer(rig.backoff()).interval(), waits[i]);
        rig.backoff().attemptNow();
        rig.login();
        QByteArray expected = "Client: connect\r\n" + refused;
        for (int n = 0; n < linesAfter[i]; ++n)
            expected += refused;
        // Comparing the whole log also catches a stray connect line from a failed retry.
        EXPECT_EQ(rig.log, expected);
    }
    EXPECT_EQ(rig.announced, 1)
        << "an attempt that did not get through tells the television nothing";
    EXPECT_EQ(rig.web.requestLines().size(), 1);
}

TEST(Reconnect, IsOffByDefault) {
    Rig rig(unusedTcpPort(), false);
    rig.login();
    EXPECT_EQ(rig.log,
              "Client: connect\r\n" + rig.line("Client: connection refused by 127.0.0.1:%1"));
    EXPECT_FALSE(TestAccess::timer(rig.backoff()).isActive());
    EXPECT_EQ(rig.announced, 1);
}

} // namespace
