#include "box/HttpFetch.h"
#include "box/PopupSender.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kanalino;
using kanalino::test::HttpTestServer;

namespace {

struct EncodeCase {
    const char* message; // UTF-8
    const char* encoded;
};

class PopupEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PopupEncoding, KeepsUnreservedAndPercentEncodesEveryOtherCp1252Byte) {
    EXPECT_EQ(EncodePopupText(QString::fromUtf8(GetParam().message)),
              QByteArray(GetParam().encoded));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PopupEncoding,
    ::testing::Values(EncodeCase{"Keyboard Mode = normal", "Keyboard%20Mode%20%3D%20normal"},
                      EncodeCase{"Keyboard Mode = DBOX", "Keyboard%20Mode%20%3D%20DBOX"},
                      EncodeCase{"&=#?+", "%26%3D%23%3F%2B"}, EncodeCase{"gr\xC3\xBCn", "gr%FCn"},
                      EncodeCase{"\xE2\x82\xAC \xC3\x9F", "%80%20%DF"},
                      EncodeCase{"AZaz09-._~", "AZaz09-._~"}, EncodeCase{"/%\\\"", "%2F%25%5C%22"},
                      EncodeCase{"kanalino bereit.", "kanalino%20bereit."}, EncodeCase{"", ""}));

TEST(PopupUrl, JoinsHostPathAndEncodedText) {
    EXPECT_EQ(PopupUrl(QStringLiteral("192.168.0.5"), QStringLiteral("a b")),
              QStringLiteral("http://192.168.0.5/control/message?popup=a%20b"));
    EXPECT_EQ(PopupUrl(QStringLiteral("dbox"), QString()),
              QStringLiteral("http://dbox/control/message?popup="));
    EXPECT_EQ(PopupUrl(QStringLiteral("127.0.0.1"), QStringLiteral("x"), 8080),
              QStringLiteral("http://127.0.0.1:8080/control/message?popup=x"));
}

struct Folder {
    QTemporaryDir dir;
    QString tmp() const { return dir.filePath(QStringLiteral("download.tmp")); }
};

QString LocalUrl(quint16 port, const char* target) {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(target));
}

TEST(HttpGetText, ReturnsTheBodyAndLeavesNoTemporaryFile) {
    HttpTestServer server({200, "ok \xFC", false});
    ASSERT_NE(server.port(), 0);
    Folder folder;
    EXPECT_EQ(
        HttpGetText(LocalUrl(server.port(), "/control/message?popup=gr%FCn"), folder.dir.path()),
        QStringLiteral("ok \u00FC"));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    ASSERT_EQ(server.requestLines().size(), 1);
    EXPECT_EQ(server.requestLines().first(),
              QByteArray("GET /control/message?popup=gr%FCn HTTP/1.1"));
}

TEST(HttpGetText, ReplacesAStaleTemporaryFile) {
    HttpTestServer server({200, "fresh", false});
    Folder folder;
    QFile stale(folder.tmp());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale and much longer than the answer");
    stale.close();
    // A folder path that already ends in a separator gets none added.
    EXPECT_EQ(HttpGetText(LocalUrl(server.port(), "/"), folder.dir.path() + QLatin1Char('/')),
              QStringLiteral("fresh"));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

TEST(HttpGetText, EmptyBodyIsAnEmptyTextNotAnError) {
    HttpTestServer server({200, "", false});
    Folder folder;
    EXPECT_EQ(HttpGetText(LocalUrl(server.port(), "/"), folder.dir.path()), QString(""));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

enum class Peer { Status404, Status500, Silent, Refused, Backlog, EmptyHost, NoFolder };

struct FailureCase {
    const char* name;
    Peer peer;
};

class HttpGetTextFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpGetTextFailures, GiveErrorAndLeaveNoTemporaryFile) {
    Folder folder;
    QString programFolder = folder.dir.path();
    QString url;
    std::unique_ptr<HttpTestServer> server;
    QTcpServer backlog; // listens, but this thread is busy in the transfer: never answers
    switch (GetParam().peer) {
    case Peer::Status404:
    case Peer::Status500:
        server = std::make_unique<HttpTestServer>(HttpTestServer::Reply{
            GetParam().peer == Peer::Status404 ? 404 : 500, "error page", false});
        url = LocalUrl(server->port(), "/control/message?popup=x");
        break;
    case Peer::Silent:
        server = std::make_unique<HttpTestServer>(HttpTestServer::Reply{200, "", true});
        url = LocalUrl(server->port(), "/control/message?popup=x");
        break;
    case Peer::Refused:
        url = LocalUrl(kanalino::test::UnusedTcpPort(), "/control/message?popup=x");
        break;
    case Peer::Backlog:
        ASSERT_TRUE(backlog.listen(QHostAddress::LocalHost, 0));
        url = LocalUrl(backlog.serverPort(), "/control/message?popup=x");
        break;
    case Peer::EmptyHost:
        url = PopupUrl(QString(), QStringLiteral("x"));
        break;
    case Peer::NoFolder:
        server = std::make_unique<HttpTestServer>(HttpTestServer::Reply{200, "ok", false});
        url = LocalUrl(server->port(), "/");
        programFolder = folder.dir.filePath(QStringLiteral("missing"));
        break;
    }
    EXPECT_EQ(HttpGetText(url, programFolder), QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    EXPECT_TRUE(QDir(folder.dir.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Peers, HttpGetTextFailures,
                         ::testing::Values(FailureCase{"NotFound", Peer::Status404},
                                           FailureCase{"ServerError", Peer::Status500},
                                           FailureCase{"AcceptsNeverAnswers", Peer::Silent},
                                           FailureCase{"NeverAccepts", Peer::Backlog},
                                           FailureCase{"Refused", Peer::Refused},
                                           FailureCase{"EmptyAddress", Peer::EmptyHost},
                                           FailureCase{"FolderMissing", Peer::NoFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpGetText, ADirectoryNamedLikeTheTemporaryFileIsLeftAndGivesError) {
    HttpTestServer server({200, "ok", false});
    Folder folder;
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir(QStringLiteral("download.tmp")));
    EXPECT_EQ(HttpGetText(LocalUrl(server.port(), "/"), folder.dir.path()),
              QStringLiteral("Error"));
    EXPECT_TRUE(QFileInfo(folder.tmp()).isDir());
}

TEST(HttpGetText, AHugeAnswerIsCutAtTheLimitAndStillCountsAsDelivered) {
    // 100 MB announced and streamed: only the limit may reach the disk and memory.
    HttpTestServer server({200, "head", false}, {{}, 100 * 1024 * 1024});
    Folder folder;
    const QString body =
        HttpGetText(LocalUrl(server.port(), "/control/message?popup=x"), folder.dir.path());
    EXPECT_EQ(body.size(), kHttpBodyLimit);
    EXPECT_TRUE(body.startsWith(QStringLiteral("headxxx")));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    // The transfer stopped: what left the server is socket buffers' worth, not the answer.
    EXPECT_LT(server.bytesSent(), 20 * 1024 * 1024);
}

TEST(HttpGetText, ARedirectIsNotFollowedAndIsAFailedSend) {
    HttpTestServer elsewhere({200, "ok", false});
    const QByteArray location =
        "Location: http://127.0.0.1:" + QByteArray::number(elsewhere.port()) +
        "/control/message\r\n";
    for (int status : {301, 302, 307}) {
        HttpTestServer box({status, "moved", false}, {location});
        Folder folder;
        EXPECT_EQ(HttpGetText(LocalUrl(box.port(), "/control/message?popup=x"), folder.dir.path()),
                  QStringLiteral("Error"))
            << status;
        EXPECT_EQ(box.requestLines().size(), 1);
        EXPECT_FALSE(QFile::exists(folder.tmp()));
    }
    EXPECT_TRUE(elsewhere.requestLines().isEmpty());
}

TEST(PopupSender, SendsOneRequestPerCallWithTheEncodedText) {
    HttpTestServer server({200, "ok", false});
    Folder folder;
    PopupSender sender(folder.dir.path(), server.port());
    sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("Keyboard Mode = DBOX"));
    sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("Keyboard Mode = DBOX"));
    sender.send(QStringLiteral("127.0.0.1"), QString());
    const QList<QByteArray> expected{
        "GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1",
        "GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1",
        "GET /control/message?popup= HTTP/1.1"};
    EXPECT_EQ(server.requestLines(), expected);
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

} // namespace
