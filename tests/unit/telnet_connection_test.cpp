#include "box/kinds/telnet/TelnetConnection.h"
#include "support/LoopbackPeer.h"
#include "support/TestAccess.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace kanalino;
using kanalino::test::LoopbackTcpPeer;
using kanalino::test::unusedTcpPort;
using kanalino::test::waitUntil;

namespace {

// A connection wired as the main window wires it, with the log and announcements recorded.
struct Rig {
    // The lambdas below capture this, so a Rig has to stay at one address while its connection
    // lives.
    explicit Rig(quint16 port, QString host = QStringLiteral("127.0.0.1"))
        : connection(port), host(std::move(host)) {
        connection.setAddressSource([this] {
            ++hostReads;
            // Named through this because plain host would mean the constructor's parameter, which
            // is already moved from and not captured.
            return this->host;
        });
        QObject::connect(&connection, &TelnetConnection::announcementDue,
                         [this](const QString& text) { announcements << text; });
        QObject::connect(&connection, &TelnetConnection::logged,
                         [this](const QByteArray& bytes) { log += bytes; });
    }

    // Tells only the client's side: the peer may not have accepted yet, which is why tests that
    // send from the peer also wait for its connectionCount.
    bool connected() {
        return waitUntil(
            [this] { return connection.socket().state() == QAbstractSocket::ConnectedState; });
    }

    TelnetConnection connection;
    QString host;
    int hostReads = 0;
    QStringList announcements;
    QByteArray log;
};

struct LoginCase {
    // UTF-8 text, whereas expected holds the raw bytes on the wire.
    const char* password;
    QByteArray expected;
};

class TelnetLogin : public ::testing::TestWithParam<LoginCase> {};

TEST_P(TelnetLogin, WritesUserAndPasswordLinesButLogsOnlyTheAttempt) {
    LoopbackTcpPeer peer;
    Rig rig(peer.port());
    rig.connection.setPasswordSource([] { return QString::fromUtf8(GetParam().password); });

    rig.connection.performLoginStep();
    EXPECT_EQ(rig.log, QByteArray("Client: connect\r\n"));
    ASSERT_TRUE(rig.connected());
    rig.connection.performLoginStep();
    rig.connection.performLoginStep();

    const QByteArray expected = GetParam().expected;
    ASSERT_TRUE(waitUntil([&] { return peer.received(0).size() >= expected.size(); }));
    EXPECT_EQ(peer.received(0), expected);
    EXPECT_EQ(rig.connection.loginStep(), 3);
    EXPECT_FALSE(TestAccess::loginTimer(rig.connection).isActive());
    EXPECT_EQ(rig.announcements, QStringList{QStringLiteral("kanalino bereit.")});
    EXPECT_EQ(rig.log, QByteArray("Client: connect\r\n"));
    EXPECT_EQ(rig.hostReads, 1);
}

// An empty password still sends its line end. The third case shows the encoding: ü is C3 BC in the
// UTF-8 source and must leave as the single byte FC, as in Latin-1.
INSTANTIATE_TEST_SUITE_P(Passwords, TelnetLogin,
                         ::testing::Values(LoginCase{"geheim", "root\r\ngeheim\r\n"},
                                           LoginCase{"", "root\r\n\r\n"},
                                           LoginCase{"gr\xC3\xBCn", "root\r\ngr\xFCn\r\n"}));

TEST(TelnetConnection, TimerIsThe500msStepMachineStartedByStart) {
    TelnetConnection connection(23);
    EXPECT_EQ(TestAccess::loginTimer(connection).interval(), 500);
    EXPECT_FALSE(TestAccess::loginTimer(connection).isActive());
    connection.startLogin();
    EXPECT_TRUE(TestAccess::loginTimer(connection).isActive());
    EXPECT_EQ(connection.loginStep(), 0);
}

TEST(TelnetConnection, RestartMidSequenceClosesTheHalfMadeConnectionAndLogsInAgain) {
    LoopbackTcpPeer peer;
    Rig rig(peer.port());
    rig.connection.setPasswordSource([] { return QStringLiteral("pw"); });
    rig.connection.startLogin();
    rig.connection.performLoginStep();
    ASSERT_TRUE(rig.connected());
    rig.connection.performLoginStep();

    rig.connection.restartLogin();
    EXPECT_EQ(rig.connection.loginStep(), 0);
    EXPECT_TRUE(TestAccess::loginTimer(rig.connection).isActive());
    // Nothing happens to the connection until the next tick.
    EXPECT_EQ(rig.connection.socket().state(), QAbstractSocket::ConnectedState);

    rig.host = QStringLiteral("localhost");
    rig.connection.performLoginStep();
    EXPECT_EQ(rig.hostReads, 2);
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 2 && !peer.isOpen(0); }));
    ASSERT_TRUE(rig.connected());
    rig.connection.performLoginStep();
    rig.connection.performLoginStep();
    ASSERT_TRUE(waitUntil([&] { return peer.received(1).size() >= 10; }));

    EXPECT_EQ(peer.received(0), QByteArray("root\r\n"));
    EXPECT_EQ(peer.received(1), QByteArray("root\r\npw\r\n"));
    EXPECT_EQ(rig.log, QByteArray("Client: connect\r\nClient: connect\r\n"));
    EXPECT_EQ(rig.announcements.size(), 1);

    // After a finished sequence a restart repeats all of it, announcement included.
    rig.connection.restartLogin();
    for (int tick = 0; tick < 3; ++tick)
        rig.connection.performLoginStep();
    EXPECT_EQ(rig.announcements.size(), 2);
    EXPECT_EQ(rig.connection.loginStep(), 3);
}

TEST(TelnetConnection, StepsAfterTheLastDoNothingButCount) {
    LoopbackTcpPeer peer;
    Rig rig(peer.port());
    for (int tick = 0; tick < 5; ++tick)
        rig.connection.performLoginStep();
    EXPECT_EQ(rig.connection.loginStep(), 5);
    EXPECT_EQ(rig.announcements.size(), 1);
    // Only the first of the five steps connects, so the host is read once.
    EXPECT_EQ(rig.hostReads, 1);
}

struct DeadHostCase {
    const char* name;
    bool emptyHost;
    const char* failure; // the line that says why; %1 is the port
};

class TelnetDeadHost : public ::testing::TestWithParam<DeadHostCase> {};

TEST_P(TelnetDeadHost, SequenceRunsItsCourseAndWritesAreDropped) {
    const quint16 port = unusedTcpPort();
    Rig rig(port, GetParam().emptyHost ? QString() : QStringLiteral("127.0.0.1"));
    rig.connection.startLogin();
    rig.connection.performLoginStep();
    const QByteArray failed = QString::fromLatin1(GetParam().failure)
                                  .replace(QStringLiteral("%1"), QString::number(port))
                                  .toLatin1();
    ASSERT_TRUE(waitUntil([&] { return rig.log == "Client: connect\r\n" + failed; }))
        << rig.log.toStdString();
    EXPECT_FALSE(rig.connection.writeLine("rcsim KEY_OK 0  300\r\n"));
    rig.connection.performLoginStep();
    rig.connection.performLoginStep();
    EXPECT_EQ(rig.connection.loginStep(), 3);
    EXPECT_FALSE(TestAccess::loginTimer(rig.connection).isActive());
    EXPECT_EQ(rig.announcements.size(), 1);
    // Only the failure is told, once; the dropped writes add nothing.
    EXPECT_EQ(rig.log, "Client: connect\r\n" + failed);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, TelnetDeadHost,
    ::testing::Values(
        DeadHostCase{"RefusedPort", false, "Client: connection refused by 127.0.0.1:%1\r\n"},
        DeadHostCase{"EmptyAddress", true, "Client: no box address to connect to\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TelnetConnection, ReceivedPiecesAreLoggedUnchangedAndNegotiationIsNotAnswered) {
    LoopbackTcpPeer peer;
    Rig rig(peer.port());
    rig.connection.performLoginStep();
    ASSERT_TRUE(rig.connected());
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 1; }));

    // Thirteen bytes: two telnet offers of three bytes each and the seven of the prompt.
    const QByteArray first("\xFF\xFB\x01\xFF\xFB\x03login: ", 13);
    peer.send(first);
    ASSERT_TRUE(waitUntil([&] { return rig.log.endsWith("login: "); }));
    // E4 followed by a line end is not valid UTF-8, so a log that had passed through a UTF-8
    // conversion would not match.
    peer.send("\xE4\r\nroot@box:~# ");
    ASSERT_TRUE(waitUntil([&] { return rig.log.endsWith("# "); }));

    EXPECT_EQ(rig.log, "Client: connect\r\n" + first + "\xE4\r\nroot@box:~# ");
    // A condition that is never true just lets time pass, so that an unwanted answer could still
    // arrive before the check.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(peer.received(0), QByteArray());
}

TEST(TelnetConnection, LastBytesBeforeTheBoxClosesAreLoggedBeforeTheClose) {
    LoopbackTcpPeer peer;
    Rig rig(peer.port());
    rig.connection.performLoginStep();
    ASSERT_TRUE(rig.connected());
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 1; }));

    peer.send("bye\r\n");
    peer.closeLatest();
    ASSERT_TRUE(waitUntil([&] { return rig.log.contains("closed"); }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(rig.log, "Client: connect\r\nbye\r\nClient: connection closed by 127.0.0.1:" +
                           QByteArray::number(peer.port()) + "\r\n");
}

// A box that floods the connection: on a thread of its own, it sends to the first connection
// as fast as that takes it, until `bytes` are sent or it is told to stop.
class FloodingPeer {
public:
    // Returns only when the port is known or listening has failed, so port() can be used at once
    // and 0 then means failure.
    explicit FloodingPeer(qint64 bytes) : thread_([this, bytes] { run(bytes); }) {
        std::unique_lock lock(mutex_);
        listening_.wait(lock, [this] { return port_ != 0 || failed_; });
    }
    // The flag has to be set before the join: run looks at it between waits of 50 ms and so ends
    // early instead of sending everything.
    ~FloodingPeer() {
        stop_ = true;
        thread_.join();
    }
    quint16 port() const { return port_; }
    bool flooding() const { return started_ && !done_; }

private:
    // Server and socket are made and used on this thread. It runs no event loop, so the blocking
    // waitFor calls move the data.
    void run(qint64 bytes) {
        QTcpServer server;
        const bool listening = server.listen(QHostAddress::LocalHost, 0);
        {
            std::lock_guard lock(mutex_);
            port_ = listening ? server.serverPort() : 0;
            failed_ = !listening;
        }
        listening_.notify_all();
        while (listening && !stop_ && !server.hasPendingConnections())
            server.waitForNewConnection(50);
        // Null when listening failed or the stop came before a client did.
        QTcpSocket* socket = server.nextPendingConnection();
        if (!socket)
            return;
        QByteArray chunk;
        // Whole lines of 29 bytes are added until 64 KiB is reached, which gives 2260 lines or
        // 65540 bytes. The total is rounded up to whole chunks: 100 MiB takes 1600 of them.
        while (chunk.size() < 64 * 1024)
            chunk += QByteArray("\xff\xfb\x01\x1b[0m<log> runaway output\r\n");
        started_ = true;
        for (qint64 sent = 0; !stop_ && sent < bytes; sent += chunk.size()) {
            // This only fills Qt's buffer. The inner loop empties it before the next chunk, so the
            // receiver sets the pace while it is connected.
            socket->write(chunk);
            while (!stop_ && socket->bytesToWrite() > 0 &&
                   socket->state() == QAbstractSocket::ConnectedState)
                socket->waitForBytesWritten(50);
        }
        done_ = true;
        delete socket;
    }

    std::mutex mutex_;
    std::condition_variable listening_;
    quint16 port_ = 0;
    bool failed_ = false;
    std::atomic<bool> started_ = false;
    std::atomic<bool> done_ = false;
    std::atomic<bool> stop_ = false;
    // Declared last so that the mutex, the condition and the flags exist before the thread starts
    // to use them.
    std::thread thread_;
};

// A flood must not hold up the rest of the program: the event loop turns between two bites of
// it, so a timer that falls due meanwhile fires while the flood still goes on.
TEST(TelnetConnection, AFloodDoesNotHoldUpTheEventLoop) {
    FloodingPeer box(100LL * 1024 * 1024);
    ASSERT_NE(box.port(), 0);
    Rig rig(box.port());
    qint64 received = 0;
    QObject::connect(&rig.connection, &TelnetConnection::logged,
                     [&](const QByteArray& bytes) { received += bytes.size(); });
    rig.connection.performLoginStep();
    ASSERT_TRUE(rig.connected());
    // More than 1 MiB has arrived, so the flood is under way before the timer is armed.
    ASSERT_TRUE(waitUntil([&] { return received > 1024 * 1024; }));

    bool fired = false;
    bool floodingWhenDue = false;
    QTimer::singleShot(20, [&] {
        fired = true;
        // Sampled inside the callback: had the event loop been held up until the last byte, done_
        // would already be set here.
        floodingWhenDue = box.flooding();
    });
    waitUntil([&] { return fired; }, 60000);
    ASSERT_TRUE(fired);
    EXPECT_TRUE(floodingWhenDue) << "the timer fired only once the flood was over";
}

TEST(TelnetConnection, WritesAreDroppedBeforeConnectingAndAfterThePeerClosed) {
    LoopbackTcpPeer peer;
    Rig rig(peer.port());
    EXPECT_FALSE(rig.connection.writeLine("root\r\n"));

    rig.connection.performLoginStep();
    ASSERT_TRUE(rig.connected());
    EXPECT_TRUE(rig.connection.writeLine("one\r\n"));
    ASSERT_TRUE(waitUntil([&] { return peer.received(0) == "one\r\n"; }));

    peer.closeLatest();
    ASSERT_TRUE(waitUntil(
        [&] { return rig.connection.socket().state() == QAbstractSocket::UnconnectedState; }));
    // The state is checked again at each write, so a connection that worked before gives no
    // lasting permission.
    EXPECT_FALSE(rig.connection.writeLine("two\r\n"));
    // No reconnect happens by itself.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(peer.connectionCount(), 1);
}

TEST(TelnetConnection, AnApplicationProxyIsNotUsedForTheBox) {
    const QHostAddress address = kanalino::test::nonLoopbackAddress();
    if (address.isNull())
        GTEST_SKIP() << "no network address besides loopback";
    QTcpServer box;
    QTcpServer proxy;
    ASSERT_TRUE(box.listen(address));
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
    Rig rig(box.serverPort(), address.toString());
    rig.connection.performLoginStep();
    const bool reachedBox = waitUntil([&] { return box.hasPendingConnections(); });
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    EXPECT_TRUE(reachedBox);
    EXPECT_FALSE(proxy.hasPendingConnections());
}

// Lines go straight to the system while the socket holds nothing back, and behind what it
// holds once the system takes no more: a box that reads slowly gets every line, in order.
TEST(TelnetConnection, LinesKeepTheirOrderWhenTheBoxReadsSlowly) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    Rig rig(server.serverPort());
    rig.connection.performLoginStep();
    ASSERT_TRUE(rig.connected());
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* box = server.nextPendingConnection();
    box->setReadBufferSize(1); // reads next to nothing until told

    QByteArray expected;
    int held = 0;
    for (int i = 0; held < 50 && i < 1000000; ++i) {
        const QByteArray line =
            "rcsim KEY_" + QByteArray::number(i) + QByteArray(1000, 'x') + "\r\n";
        EXPECT_TRUE(rig.connection.writeLine(line));
        expected += line;
        if (rig.connection.socket().bytesToWrite() > 0)
            ++held; // the system took no more: these wait in the socket
    }
    ASSERT_EQ(held, 50) << "the system never stopped taking lines";

    box->setReadBufferSize(0);
    QByteArray received;
    ASSERT_TRUE(waitUntil(
        [&] {
            received += box->readAll();
            return received.size() >= expected.size();
        },
        30000));
    EXPECT_TRUE(received == expected) << received.size() << " of " << expected.size();
}

} // namespace
