#include "box/KeySender.h"
#include "box/PopupSender.h"
#include "box/TelnetConnection.h"
#include "box/TemporaryDownload.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using kanalino::test::BoxSimProcess;
using kanalino::test::waitUntil;

namespace {

TEST(BoxSimulator, PlaysTheTelnetLoginAndRecordsKeyLines) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.ready());

    TelnetConnection connection(sim.telnetPort());
    connection.setAddressSource([] { return QStringLiteral("127.0.0.1"); });
    connection.setPassword(QStringLiteral("geheim"));
    QByteArray log;
    QObject::connect(&connection, &TelnetConnection::logged,
                     [&](const QByteArray& bytes) { log += bytes; });
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet connect"));
    ASSERT_TRUE(
        waitUntil([&] { return connection.socket().state() == QAbstractSocket::ConnectedState; }));
    connection.performLoginStep();
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet password geheim"));

    KeySender sender([&](const QByteArray& line) { return connection.writeLine(line); });
    sender.sendKey(QStringLiteral("KEY_OK"));
    connection.writeLine("a\tb\\\n");
    ASSERT_TRUE(sim.waitForLine("telnet line a\\x09b\\\\\\x0A"));

    const QList<QByteArray> expected{"telnet connect", "telnet line root", "telnet password geheim",
                                     "telnet line rcsim KEY_OK 0  300",
                                     "telnet line a\\x09b\\\\\\x0A"};
    EXPECT_EQ(sim.lines().mid(1), expected);
    ASSERT_TRUE(waitUntil([&] { return log.endsWith("root@box:~# ") && log.contains("KEY_OK"); }));
    EXPECT_TRUE(log.startsWith(QByteArray("Client: connect\r\n\xFF\xFB\x01\xFF\xFB\x03login: ")));

    connection.restartLogin();
    connection.performLoginStep();
    ASSERT_TRUE(sim.waitForLine("telnet disconnect"));
}

TEST(BoxSimulator, ShowsDecodedPopupsAndAnswersOk) {
    BoxSimProcess sim;
    ASSERT_TRUE(sim.ready());
    QTemporaryDir folder;
    const QByteArray url = popupUrl(QStringLiteral("127.0.0.1"),
                                    QString::fromUtf8("gr\xC3\xBCn & blau = 100%"), sim.httpPort());
    EXPECT_EQ(httpGetText({url, {}}, folder.path()).body, QStringLiteral("ok\n"));
    ASSERT_TRUE(sim.waitForLine("popup gr\xC3\xBCn & blau = 100%"));
    EXPECT_TRUE(
        sim.lines().contains("http GET /control/message?popup=gr%FCn%20%26%20blau%20%3D%20100%25"));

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
    PopupSender(folder.path(), sim.httpPort()).send(QStringLiteral("127.0.0.1"), "x");
    ASSERT_TRUE(sim.waitForLine("popup x"));
    EXPECT_EQ(
        httpGetText({popupUrl(QStringLiteral("127.0.0.1"), "y", sim.httpPort()), {}}, folder.path())
            .body,
        std::nullopt);
}

} // namespace
