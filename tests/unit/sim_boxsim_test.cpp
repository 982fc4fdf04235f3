/*
 * Starts the box simulator as a process of its own and checks what it prints and how it answers
 * over telnet, HTTP and UDP. Most tests wait until it is ready, connect to the ports it reports,
 * send something, and wait for the matching line of its output. Some drive it through the
 * program's own TelnetConnection, KeySender and PopupSender, others through raw sockets for input
 * those would not send. The two sides run independently, so the tests wait for a printed line or a
 * socket state before a step that depends on it.
 */
#include "box/KeySender.h"
#include "box/kinds/telnet/KeyLine.h"
#include "box/kinds/telnet/PopupSender.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "box/kinds/telnet/TemporaryDownload.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/RawHttp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

TEST(BoxSimulator, PlaysTheTelnetLoginAndRecordsKeyLines) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.ready());
    // The old box's first line stays as it always was: no Wake-on-LAN port unless asked for.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ready telnet=\\d+ http=\\d+$"))
                    .match(QString::fromUtf8(sim.lines().first()))
                    .hasMatch());

    TelnetConnection connection(sim.telnetPort());
    connection.setAddressSource([] { return QStringLiteral("127.0.0.1"); });
    connection.setPasswordSource([] { return QStringLiteral("geheim"); });
    QByteArray log;
    QObject::connect(&connection, &TelnetConnection::logged,
                     [&](const QByteArray& bytes) { log += bytes; });
    // The first step connects, the second sends the user name root and the third the password, as
    // the expected lines below show.
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet connect"));
    // Both ends are waited for, because the simulator can print the connection before the client's
    // socket reports itself connected.
    ASSERT_TRUE(
        waitUntil([&] { return connection.socket().state() == QAbstractSocket::ConnectedState; }));
    connection.performLoginStep();
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet password geheim"));

    KeySender sender([&](const QString& keyName, const KeySent&) {
        connection.writeLine(keyCommandLine(keyName, 300));
    });
    sender.sendKey(QStringLiteral("KEY_OK"));
    // The simulator prints bytes that would spoil its line output as escapes: the tab becomes
    // \x09, the backslash is doubled and the line feed becomes \x0A.
    connection.writeLine("a\tb\\\n");
    ASSERT_TRUE(sim.waitForLine("telnet line a\\x09b\\\\\\x0A"));

    const QList<QByteArray> expected{"telnet connect", "telnet line root", "telnet password geheim",
                                     "telnet line rcsim KEY_OK 0  300",
                                     "telnet line a\\x09b\\\\\\x0A"};
    // The ready line is left out. Comparing the whole rest also shows that nothing was printed
    // twice or in between.
    EXPECT_EQ(sim.lines().mid(1), expected);
    // The simulator's output reaches the client later than its own printed lines appear, so the
    // log needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return log.endsWith("root@box:~# ") && log.contains("KEY_OK"); }));
    EXPECT_TRUE(log.startsWith(QByteArray("Client: connect\r\n\xFF\xFB\x01\xFF\xFB\x03login: ")));

#ifdef Q_OS_WIN
    // Under Wine the end of a connection does not always reach the host's side: neither the
    // reset of a restarted login nor a close (its socket closed at once, nothing left to write,
    // yet the simulator saw no end within 5 s in 3 of 20 runs). What the simulator prints at an
    // end is the Linux run's to check; here the client's side of it.
    connection.socket().disconnectFromHost();
    EXPECT_EQ(connection.socket().state(), QAbstractSocket::UnconnectedState);
#else
    // Restarting the login ends the old connection, and the simulator has to report that.
    connection.restartLogin();
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet disconnect"));
#endif
}

// A runaway process on the box: megabytes of output once a given line arrives, while the key
// lines sent meanwhile still arrive and are recorded, each event with the time it happened.
TEST(BoxSimulator, FloodsAfterTheLoginAndStillRecordsKeyLines) {
    BoxSimProcess sim({QStringLiteral("--flood-mb"), QStringLiteral("2"),
                       QStringLiteral("--flood-after"), QStringLiteral("go"),
                       QStringLiteral("--event-times")});
    ASSERT_TRUE(sim.ready());
    TelnetConnection connection(sim.telnetPort());
    connection.setAddressSource([] { return QStringLiteral("127.0.0.1"); });
    qint64 received = 0;
    QObject::connect(&connection, &TelnetConnection::logged,
                     [&](const QByteArray& bytes) { received += bytes.size(); });
    connection.performLoginStep();
    ASSERT_TRUE(
        waitUntil([&] { return connection.socket().state() == QAbstractSocket::ConnectedState; }));
    connection.performLoginStep();
    connection.performLoginStep();
    // With --event-times a line starts with a number, as in "1234 telnet flood start". Everything
    // up to the first space must be a number and the rest must equal the event; lines without a
    // time are passed over.
    auto seen = [&](const QByteArray& event) {
        for (const QByteArray& line : sim.lines()) {
            const qsizetype space = line.indexOf(' ');
            bool isTime = false;
            line.left(space).toLongLong(&isTime);
            if (isTime && line.mid(space + 1) == event)
                return true;
        }
        return false;
    };
    // No password source is set, so the password is empty and the line ends after the blank.
    ASSERT_TRUE(waitUntil([&] { return seen("telnet password "); }));
    // The login alone must not start the flood; that takes the line given with --flood-after.
    EXPECT_FALSE(seen("telnet flood start"));
    connection.writeLine("go\r\n");
    ASSERT_TRUE(waitUntil([&] { return seen("telnet flood start"); }));
    connection.writeLine("rcsim KEY_OK 0  300\r\n");
    EXPECT_TRUE(waitUntil([&] { return seen("telnet line rcsim KEY_OK 0  300"); }));
    // Two megabytes are 2 * 1024 * 1024 = 2097152 bytes.
    EXPECT_TRUE(waitUntil([&] { return seen("telnet flood end 2097152"); }, 30000));
    // The client may still be reading when the simulator reports the end. The count must exceed
    // the flood, because the login texts are logged as well.
    EXPECT_TRUE(waitUntil([&] { return received > 2 * 1024 * 1024; }, 30000)) << received;
}

TEST(BoxSimulator, AFloodEndsEarlyWhenItsStopLineArrives) {
    // So large a flood could not finish within the wait below, so its end can only come from the
    // stop line. Without --flood-after it starts once the login is done.
    BoxSimProcess sim({QStringLiteral("--flood-mb"), QStringLiteral("100000"),
                       QStringLiteral("--flood-until"), QStringLiteral("stop")});
    ASSERT_TRUE(sim.ready());
    TelnetConnection connection(sim.telnetPort());
    connection.setAddressSource([] { return QStringLiteral("127.0.0.1"); });
    connection.performLoginStep();
    ASSERT_TRUE(
        waitUntil([&] { return connection.socket().state() == QAbstractSocket::ConnectedState; }));
    connection.performLoginStep();
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet flood start"));
    connection.writeLine("stop\r\n");
    ASSERT_TRUE(sim.waitForLine("telnet line stop"));
    EXPECT_TRUE(waitUntil(
        [&] {
            // Only the start of the line is compared, since the number of bytes sent before the
            // stop varies from run to run.
            const QList<QByteArray>& lines = sim.lines();
            return !lines.isEmpty() && lines.last().startsWith("telnet flood end ");
        },
        30000));
}

TEST(BoxSimulator, ShowsDecodedPopupsAndAnswersOk) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.ready());
    QTemporaryDir folder;
    const QByteArray url = popupUrl(QStringLiteral("127.0.0.1"),
                                    QString::fromUtf8("gr\xC3\xBCn & blau = 100%"), sim.httpPort());
    EXPECT_EQ(httpGetText({url, {}}, folder.path()).body, QStringLiteral("ok\n"));
    ASSERT_TRUE(sim.waitForLine("popup gr\xC3\xBCn & blau = 100%"));
    // The request carries the ü as the single byte FC, while the simulator prints it as UTF-8. The
    // & and = are escaped too, or they would be read as the query's own separators.
    EXPECT_TRUE(
        sim.lines().contains("http GET /control/message?popup=gr%FCn%20%26%20blau%20%3D%20100%25"));

    // A path the simulator does not know gives no body but a failure text with address, port and
    // status.
    const Fetched<QString> other = httpGetText(
        {"http://127.0.0.1:" + QByteArray::number(sim.httpPort()) + "/other", {}}, folder.path());
    EXPECT_EQ(other.body, std::nullopt);
    EXPECT_EQ(other.failure,
              QStringLiteral("127.0.0.1:%1 answered 404 Not Found").arg(sim.httpPort()));
    ASSERT_TRUE(sim.waitForLine("http GET /other"));
}

TEST(BoxSimulator, AnswersWithTheStatusItIsGiven) {
    BoxSimProcess sim({QStringLiteral("--http-status"), QStringLiteral("500")});
    ASSERT_TRUE(sim.ready());
    QTemporaryDir folder;
    // send() hands back nothing that is checked here, so this shows only that the request arrived.
    // The second request shows that status 500 leaves the caller without a body.
    PopupSender(folder.path(), sim.httpPort()).send(QStringLiteral("127.0.0.1"), "x");
    ASSERT_TRUE(sim.waitForLine("popup x"));
    EXPECT_EQ(
        httpGetText({popupUrl(QStringLiteral("127.0.0.1"), "y", sim.httpPort()), {}}, folder.path())
            .body,
        std::nullopt);
}

TEST(BoxSimulator, PrintsEachWakeOnLanPacketAndWakesForItsOwnMac) {
    BoxSimProcess sim(QStringLiteral("neutrino"), {QStringLiteral("--standby")});
    ASSERT_TRUE(sim.ready());
    ASSERT_NE(sim.wakePort(), 0);
    const auto magic = [](const QByteArray& mac) {
        // A magic packet is six bytes FF and then the MAC sixteen times: 6 + 16 * 6 = 102 bytes.
        return QByteArray(6, '\xFF') + QByteArray::fromHex(mac).repeated(16);
    };
    QUdpSocket sender;
    const auto send = [&](const QByteArray& datagram) {
        sender.writeDatagram(datagram, QHostAddress::LocalHost, sim.wakePort());
    };
    send(magic("aabbcc001122"));
    ASSERT_TRUE(sim.waitForLine("wol aa:bb:cc:00:11:22"));
    // The six added bytes make 108. The simulator prints such a packet as plain hex and does not
    // wake, although the MAC is its own.
    send(magic("001122334455") + "\x01\x02\x03\x04\x05\x06"); // with a SecureOn password
    ASSERT_TRUE(sim.waitForLine("udp ffffffffffff" + QByteArray("001122334455").repeated(16) +
                                "010203040506"));
    send("junk");
    ASSERT_TRUE(sim.waitForLine("udp 6a756e6b"));
    // The three packets so far have each been reported, and none may have ended the standby: a
    // foreign MAC, a packet with extra bytes, and junk.
    EXPECT_FALSE(sim.lines().contains("standby off"));
    send(magic("001122334455"));
    ASSERT_TRUE(sim.waitForLine("standby off"));
    // No --mac was given, so this is the address the simulator has by default. Its packet is
    // printed before the standby ends, and nothing follows.
    EXPECT_EQ(sim.lines().mid(sim.lines().indexOf("wol 00:11:22:33:44:55")),
              (QList<QByteArray>{"wol 00:11:22:33:44:55", "standby off"}));
}

TEST(BoxSimulator, AnswersInOrderEachAfterItsDelay) {
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      {QStringLiteral("--delay-ms"), QStringLiteral("300")});
    ASSERT_TRUE(sim.ready());
    RawHttpClient client(sim.httpPort());
    QElapsedTimer clock;
    clock.start();
    // The three requests go out without waiting for answers, so the simulator has to queue its
    // answers on one connection.
    for (const char* code : {"2", "3", "4"})
        client.send(QByteArray("GET /api/remotecontrol?command=") + code +
                    " HTTP/1.1\r\nHost: box\r\n\r\n");
    // The box takes each key at once and answers late.
    ASSERT_TRUE(sim.waitForLine("key 4 KEY_3"));
    ASSERT_TRUE(client.waitForAnswers(3));
    // A lower bound only, as a slow machine may take longer. The clock started before the first
    // request was sent.
    EXPECT_GE(clock.elapsed(), 300);
    const QList<QByteArray> answers = splitAnswers(client.received());
    // Answer i must belong to command i + 2, which proves that the order of the requests was kept.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(answers[i].endsWith("\"RC command '" + QByteArray::number(i + 2) +
                                        "' has been issued\"\n}"));
}

TEST(BoxSimulator, NeverAnswersWhenSilent) {
    BoxSimProcess sim(QStringLiteral("neutrino"), {QStringLiteral("--http-silent")});
    ASSERT_TRUE(sim.ready());
    RawHttpClient client(sim.httpPort());
    client.send("GET /control/rcem?KEY_OK HTTP/1.1\r\nHost: box\r\n\r\n");
    ASSERT_TRUE(sim.waitForLine("key KEY_OK"));
    // The condition never holds, so this waits the full 300 ms and gives a late answer time to
    // arrive.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(client.received().isEmpty());
    // Still connected, so the simulator is silent and has not simply hung up.
    EXPECT_TRUE(client.connected());
}

TEST(BoxSimulator, EndsConnectionsThatWouldMakeItBufferWithoutBound) {
    for (const char* kind : {"telnet", "neutrino", "enigma2"}) {
        SCOPED_TRACE(kind);
        BoxSimProcess sim(QString::fromLatin1(kind), {});
        ASSERT_TRUE(sim.ready());
        RawHttpClient head(sim.httpPort());
        // No line end follows, so the request head never becomes complete and the simulator has to
        // give up by size.
        head.send("GET /" + QByteArray(64 * 1024, 'a'));
        EXPECT_TRUE(sim.waitForLine("http oversized"));
#ifndef Q_OS_WIN
        // Closing with the client's bytes unread resets the connection, which Wine does not
        // always report to the client.
        head.readUntilClosed();
        EXPECT_TRUE(head.closedByPeer());
#endif

        RawHttpClient body(sim.httpPort());
        // Only the length is announced and no body is sent, so the connection must be ended on the
        // strength of the header alone.
        body.send("POST /x HTTP/1.1\r\nContent-Length: 100000000\r\n\r\n");
        body.readUntilClosed();
        EXPECT_TRUE(body.closedByPeer());
        // And it goes on serving.
        EXPECT_TRUE(rawGet(sim.httpPort(), "/").startsWith("HTTP/1."));
    }
    BoxSimProcess oldBox;
    ASSERT_TRUE(oldBox.ready());
    RawHttpClient telnet(oldBox.telnetPort());
    // The same for telnet: 64 KiB without a line end never make up a line.
    telnet.send(QByteArray(64 * 1024, 'x'));
    telnet.readUntilClosed();
    EXPECT_TRUE(telnet.closedByPeer());
    EXPECT_TRUE(oldBox.waitForLine("telnet disconnect"));
}

TEST(BoxSimulator, RefusesBadOptionValues) {
    // In turn an unknown kind, a MAC of three bytes, a negative delay, a port above 65535 and a
    // host name where an address is expected.
    const QList<QStringList> cases{
        {QStringLiteral("--kind"), QStringLiteral("dreambox")},
        {QStringLiteral("--mac"), QStringLiteral("00:11:22")},
        {QStringLiteral("--delay-ms"), QStringLiteral("-1")},
        {QStringLiteral("--wol-port"), QStringLiteral("70000")},
        {QStringLiteral("--listen"), QStringLiteral("box.local")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        // Port 0 lets the system choose a free one, so the start cannot fail because a port is
        // taken, and the bad option is left as the cause.
        process.start(QStringLiteral(KANALINO_SIM_BIN),
                      QStringList{QStringLiteral("--http-port"), QStringLiteral("0")} + arguments);
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitCode(), 2);
        // Empty output means that no ready line was printed, so a caller waiting for one is not
        // misled.
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}

} // namespace
