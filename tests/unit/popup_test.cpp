/*
 * Checks popup texts and their delivery against servers on this machine: first the two percent
 * encodings and the URL built from them, then the fetch that goes through download.tmp, and last
 * PopupSender, which joins both. A fetch test starts a server, fetches into a temporary folder of
 * its own and then looks at the text returned, the request lines the server saw and whether
 * download.tmp is gone. The fetch blocks the calling thread, so a server that is to answer needs
 * another thread. Tests of the time bounds measure the fetch with a QElapsedTimer.
 */
#include "box/PopupText.h"
#include "box/kinds/telnet/PopupSender.h"
#include "box/kinds/telnet/TemporaryDownload.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxyFactory>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace kanalino;
using kanalino::test::HttpTestServer;
using kanalino::test::waitUntil;

namespace {

// The same message in both encodings. Non-ASCII characters are spelled as byte escapes, so the
// expected bytes do not depend on how the source file is saved.
struct EncodeCase {
    const char* message; // UTF-8
    const char* windows1252;
    const char* utf8;
};

class PopupEncoding : public ::testing::TestWithParam<EncodeCase> {};

// The euro sign shows the difference: one byte, %80, in Windows-1252, but three, %E2%82%AC, in
// UTF-8.
TEST_P(PopupEncoding, KeepsUnreservedAndPercentEncodesEveryOtherByte) {
    const QString message = QString::fromUtf8(GetParam().message);
    EXPECT_EQ(encodePopupText(message), QByteArray(GetParam().windows1252));
    EXPECT_EQ(encodePopupTextUtf8(message), QByteArray(GetParam().utf8));
}

// A character that Windows-1252 lacks becomes one question mark, itself escaped. The television
// sign takes two QChars, yet must give a single %3F and not two. The percent sign is escaped too,
// as %25, so a text that is already encoded would be encoded a second time.
INSTANTIATE_TEST_SUITE_P(
    Texts, PopupEncoding,
    ::testing::Values(EncodeCase{"Keyboard Mode = normal", "Keyboard%20Mode%20%3D%20normal",
                                 "Keyboard%20Mode%20%3D%20normal"},
                      EncodeCase{"Keyboard Mode = DBOX", "Keyboard%20Mode%20%3D%20DBOX",
                                 "Keyboard%20Mode%20%3D%20DBOX"},
                      EncodeCase{"&=#?+", "%26%3D%23%3F%2B", "%26%3D%23%3F%2B"},
                      EncodeCase{"gr\xC3\xBCn", "gr%FCn", "gr%C3%BCn"},
                      EncodeCase{"\xE2\x82\xAC \xC3\x9F", "%80%20%DF", "%E2%82%AC%20%C3%9F"},
                      EncodeCase{"tv \xF0\x9F\x93\xBA", "tv%20%3F", "tv%20%F0%9F%93%BA"},
                      EncodeCase{"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
                      EncodeCase{"/%\\\"", "%2F%25%5C%22", "%2F%25%5C%22"},
                      EncodeCase{"kanalino bereit.", "kanalino%20bereit.", "kanalino%20bereit."},
                      EncodeCase{"", "", ""}));

TEST(PopupEncoding, GivesHalfASurrogatePairAsAQuestionMarkInUtf8) {
    // A high surrogate with no low one after it has no UTF-8 form. The array has no terminator, so
    // the length 3 must be given when the string is made.
    const QChar lone[] = {QLatin1Char('a'), QChar(0xD83D), QLatin1Char('b')};
    EXPECT_EQ(encodePopupTextUtf8(QString(lone, 3)), QByteArray("a%3Fb"));
}

TEST(PopupUrl, JoinsHostPathAndEncodedText) {
    // Port 80 is HTTP's default and stays out of the URL; another port, such as 8080 below,
    // follows the host.
    EXPECT_EQ(popupUrl(QStringLiteral("192.168.0.5"), QStringLiteral("a b"), 80),
              QByteArray("http://192.168.0.5/control/message?popup=a%20b"));
    // An empty text still gives a complete URL, with nothing after the equals sign.
    EXPECT_EQ(popupUrl(QStringLiteral("dbox"), QString(), 80),
              QByteArray("http://dbox/control/message?popup="));
    EXPECT_EQ(popupUrl(QStringLiteral("127.0.0.1"), QStringLiteral("x"), 8080),
              QByteArray("http://127.0.0.1:8080/control/message?popup=x"));
    // The host as typed, in the code page of the whole URL.
    EXPECT_EQ(popupUrl(QString::fromUtf8("b\xC3\xBCro"), QStringLiteral("x"), 80),
              QByteArray("http://b\xFCro/control/message?popup=x"));
}

// One test's own folder, deleted with its contents when the object goes. The name in tmp() must be
// the one httpGetText uses, or the checks that no file is left behind would pass without checking
// anything.
struct Folder {
    QTemporaryDir dir;
    QString tmp() const { return dir.filePath(QStringLiteral("download.tmp")); }
};

// The target goes in as it stands, so it must begin with a slash and already be encoded.
QByteArray localUrl(quint16 port, const char* target) {
    return "http://127.0.0.1:" + QByteArray::number(port) + target;
}

// The body of a fetch by way of the temporary file; nothing when it failed.
std::optional<QString> fetchText(const QByteArray& url, const QString& folder) {
    // The empty braces leave the time bounds at their defaults. The failure text is dropped here;
    // tests that need it call httpGetText or downloadUrlToFile themselves.
    return httpGetText({url, {}}, folder).body;
}

TEST(HttpGetText, ReturnsTheBodyAndLeavesNoTemporaryFile) {
    // The lone byte FC is not valid UTF-8. It must come back as U+00FC, so the body has to be read
    // in a single-byte code page.
    HttpTestServer server({200, "ok \xFC", false});
    ASSERT_NE(server.port(), 0);
    Folder folder;
    EXPECT_EQ(
        fetchText(localUrl(server.port(), "/control/message?popup=gr%FCn"), folder.dir.path()),
        QStringLiteral("ok \u00FC"));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    // Fatal on purpose: first() on an empty list is undefined behaviour.
    ASSERT_EQ(server.requestLines().size(), 1);
    EXPECT_EQ(server.requestLines().first(),
              QByteArray("GET /control/message?popup=gr%FCn HTTP/1.1"));
}

TEST(HttpGetText, ReplacesAStaleTemporaryFile) {
    HttpTestServer server({200, "fresh", false});
    Folder folder;
    // The old content has 37 bytes and the answer five. Were the file not truncated, the rest of
    // the old text would show up behind the new one.
    QFile stale(folder.tmp());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale and much longer than the answer");
    // Closing flushes the old text to disk and lets go of the file before the fetch replaces it.
    stale.close();
    // A folder path that already ends in a separator gets none added.
    EXPECT_EQ(fetchText(localUrl(server.port(), "/"), folder.dir.path() + QLatin1Char('/')),
              QStringLiteral("fresh"));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

TEST(HttpGetText, EmptyBodyIsAnEmptyTextNotAnError) {
    HttpTestServer server({200, "", false});
    Folder folder;
    // An optional that holds an empty text is a success; only nullopt means that the fetch failed.
    EXPECT_EQ(fetchText(localUrl(server.port(), "/"), folder.dir.path()), QString(""));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

// Silent and Backlog differ in who takes the connection. Silent has a server that accepts it and
// then sends nothing; with Backlog the system completes the connection, but no code ever accepts
// it.
enum class Peer { Status404, Status500, Silent, Refused, Backlog, EmptyHost, NoFolder };

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits, as googletest demands.
struct FailureCase {
    const char* name;
    Peer peer;
};

class HttpGetTextFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpGetTextFailures, GiveErrorAndLeaveNoTemporaryFile) {
    Folder folder;
    QString temporaryFolder = folder.dir.path();
    QByteArray url;
    // Declared outside the switch so that the server outlives its case and is still there during
    // the fetch.
    std::unique_ptr<HttpTestServer> server;
    QTcpServer backlog; // listens, but this thread is busy in the transfer: never answers
    switch (GetParam().peer) {
    // An error status may come with a body. That page must not be taken for the box's answer, so
    // the body has to be dropped in favour of a failure text.
    case Peer::Status404:
    case Peer::Status500:
        server = std::make_unique<HttpTestServer>(HttpTestServer::Reply{
            GetParam().peer == Peer::Status404 ? 404 : 500, "error page", false});
        url = localUrl(server->port(), "/control/message?popup=x");
        break;
    case Peer::Silent:
        server = std::make_unique<HttpTestServer>(HttpTestServer::Reply{200, "", true});
        url = localUrl(server->port(), "/control/message?popup=x");
        break;
    case Peer::Refused:
        // No socket listens on this port, so the system refuses the connection at once and no time
        // bound is involved.
        url = localUrl(kanalino::test::unusedTcpPort(), "/control/message?popup=x");
        break;
    case Peer::Backlog:
        // Port 0 lets the system pick a free port, which serverPort() then reports.
        ASSERT_TRUE(backlog.listen(QHostAddress::LocalHost, 0));
        url = localUrl(backlog.serverPort(), "/control/message?popup=x");
        break;
    case Peer::EmptyHost:
        url = popupUrl(QString(), QStringLiteral("x"), 80);
        break;
    case Peer::NoFolder:
        // The server would answer properly here. Only the folder for the temporary file is
        // missing, so the fetch has to fail on its own side.
        server = std::make_unique<HttpTestServer>(HttpTestServer::Reply{200, "ok", false});
        url = localUrl(server->port(), "/");
        temporaryFolder = folder.dir.filePath(QStringLiteral("missing"));
        break;
    }
    // Called directly rather than through fetchText, because the failure text is checked as well.
    const Fetched<QString> fetched = httpGetText({url, {}}, temporaryFolder);
    EXPECT_EQ(fetched.body, std::nullopt);
    EXPECT_FALSE(fetched.failure.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    // Catches a leftover under another name, which the check for download.tmp alone would miss.
    EXPECT_TRUE(QDir(folder.dir.path()).entryList(QDir::Files).isEmpty());
}

// The lambda puts the case's name in place of googletest's running number, so a failed test shows
// which peer it was.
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
    // The directory blocks the path, so the temporary file cannot be opened. Clearing away a stale
    // file beforehand must not extend to a directory.
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir(QStringLiteral("download.tmp")));
    EXPECT_EQ(fetchText(localUrl(server.port(), "/"), folder.dir.path()), std::nullopt);
    EXPECT_TRUE(QFileInfo(folder.tmp()).isDir());
}

TEST(HttpGetText, AHugeAnswerIsCutAtTheLimitAndStillCountsAsDelivered) {
    // 100 MB announced and streamed: only the limit may reach the disk and memory.
    HttpTestServer server({200, "head", false}, {{}, 100 * 1024 * 1024});
    Folder folder;
    const std::optional<QString> body =
        fetchText(localUrl(server.port(), "/control/message?popup=x"), folder.dir.path());
    // Fatal, because the checks below dereference the optional.
    ASSERT_TRUE(body);
    // Each byte becomes one character, so the limit in bytes is also the length of the text.
    EXPECT_EQ(body->size(), kHttpBodyLimit);
    EXPECT_TRUE(body->startsWith(QStringLiteral("headxxx")));
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    // The transfer stopped: what left the server is socket buffers' worth, not the answer.
    EXPECT_LT(server.bytesSent(), 20 * 1024 * 1024);
}

TEST(HttpGetText, ARedirectIsNotFollowedAndIsAFailedSend) {
    // Would answer 200 if a redirect led here, so following one would turn the expected failure
    // into a text.
    HttpTestServer elsewhere({200, "ok", false});
    const QByteArray location =
        "Location: http://127.0.0.1:" + QByteArray::number(elsewhere.port()) +
        "/control/message\r\n";
    // A new server for each status, so that the count of one request holds per status.
    for (int status : {301, 302, 307}) {
        HttpTestServer box({status, "moved", false}, {location});
        Folder folder;
        EXPECT_EQ(fetchText(localUrl(box.port(), "/control/message?popup=x"), folder.dir.path()),
                  std::nullopt)
            << status;
        EXPECT_EQ(box.requestLines().size(), 1);
        EXPECT_FALSE(QFile::exists(folder.tmp()));
    }
    // Checked once after the loop: none of the three redirects may have reached this server.
    EXPECT_TRUE(elsewhere.requestLines().isEmpty());
}

// Every byte the encoder can produce, as the escape or the character it makes.
QByteArray everyEncodedByte() {
    QByteArray encoded;
    // Of the 256 values 66 stay as they are (52 letters, 10 digits and 4 signs) and 190 become
    // three characters, 636 in all. Where char is signed, bytes from 128 up are negative; they
    // fail the range tests and are escaped, as they should be.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        // toHex() gives lower-case digits, hence toUpper(): byte 10 becomes %0A.
        encoded += unreserved ? QByteArray(1, c) : '%' + QByteArray(1, c).toHex().toUpper();
    }
    return encoded;
}

TEST(HttpGetText, PercentEscapesReachTheBoxByteForByte) {
    HttpTestServer server({200, "ok", false});
    Folder folder;
    // Byte 0 appears as %00, so the target holds no real NUL and passes whole through the const
    // char* of localUrl.
    const QByteArray target = "/control/message?popup=%FC%26%2B%20" + everyEncodedByte();
    EXPECT_EQ(fetchText(localUrl(server.port(), target.constData()), folder.dir.path()),
              QStringLiteral("ok"));
    ASSERT_EQ(server.requestLines().size(), 1);
    // The match is exact: a client that decodes the URL and encodes it anew, or changes the case
    // of the hex digits, fails here.
    EXPECT_EQ(server.requestLines().first(), "GET " + target + " HTTP/1.1");
}

// Names of this process's threads.
QStringList threadNames() {
    // Linux shows each thread as a directory whose comm file holds its name and a newline, hence
    // the trimming. A thread may end between the listing and the open; it is then left out. The
    // kernel keeps 15 characters of a name, and kanalino-http has 13.
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll().trimmed()));
    }
    return names;
}

TEST(HttpGetText, ManySendsInARowShareOneWorkerThread) {
#ifdef _WIN32
    GTEST_SKIP() << "thread names are read from Linux's /proc";
#endif
    if (!QFile::exists(QStringLiteral("/proc/self/task")))
        GTEST_SKIP() << "no per-thread view of the process here";
    HttpTestServer server({200, "ok", false});
    Folder folder;
    // The first fetch starts whatever threads stay for later ones, so the count taken below
    // already includes them.
    ASSERT_EQ(fetchText(localUrl(server.port(), "/"), folder.dir.path()), QStringLiteral("ok"));
    // What the network access leaves running between transfers, once the first has settled.
    QThread::msleep(100);
    const qsizetype settled = threadNames().size();
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(fetchText(localUrl(server.port(), "/"), folder.dir.path()), QStringLiteral("ok"))
            << i;
    // The first fetch and the 40 of the loop.
    EXPECT_EQ(server.requestLines().size(), 41);
    EXPECT_EQ(threadNames().count(QStringLiteral("kanalino-http")), 1);
    // Threads may still be ending after the last fetch, so the count gets some time to fall back.
    EXPECT_TRUE(waitUntil([&] { return threadNames().size() <= settled; }, 2000))
        << threadNames().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

TEST(HttpGetText, AConnectionNeverEstablishedGivesErrorWithinTheConnectBound) {
    // A listening socket whose accept queue is full: the system drops further connection
    // attempts, so the connection is never made (nothing here accepts).
    QTcpServer full;
    // Has to be set before listen(). Linux still queues one connection with a backlog of 0, and
    // the filler takes that place.
    full.setListenBacklogSize(0);
    ASSERT_TRUE(full.listen(QHostAddress::LocalHost, 0));
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, full.serverPort());
    ASSERT_TRUE(filler.waitForConnected(1000));
    Folder folder;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetchText(localUrl(full.serverPort(), "/control/message?popup=x"), folder.dir.path()),
              std::nullopt);
    // The lower bound shows that the connect timeout ended the fetch and not a refusal, which
    // would come at once. The 100 ms allow for coarse timers.
    EXPECT_GE(clock.elapsed(), kHttpConnectTimeoutMs - 100);
    EXPECT_LT(clock.elapsed(), kHttpConnectTimeoutMs + 1000);
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

TEST(HttpGetText, ASendRightAfterOneThatTimedOutIsDelivered) {
    HttpTestServer silent({200, "", true});
    HttpTestServer box({200, "ok", false});
    Folder folder;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetchText(localUrl(silent.port(), "/control/message?popup=a"), folder.dir.path()),
              std::nullopt);
    // The first fetch has to run into the total bound, or the second would not come right after a
    // timeout.
    EXPECT_GE(clock.elapsed(), kHttpTotalTimeoutMs - 100);
    EXPECT_LT(clock.elapsed(), kHttpTotalTimeoutMs + kHttpWaitMarginMs);
    clock.restart();
    EXPECT_EQ(fetchText(localUrl(box.port(), "/control/message?popup=b"), folder.dir.path()),
              QStringLiteral("ok"));
    EXPECT_LT(clock.elapsed(), 1000);
    // Exactly one request: a fetch that timed out is not tried again.
    EXPECT_EQ(silent.requestLines().size(), 1);
    EXPECT_EQ(box.requestLines().size(), 1);
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

TEST(DownloadUrlToFile, ACallerThatStopsWaitingFailsAndTheNextSendIsNotHeldUp) {
    HttpTestServer silent({200, "", true});
    HttpTestServer box({200, "ok", false});
    Folder folder;
    QElapsedTimer clock;
    clock.start();
    // The worker would wait the full bound for the silent box; the caller stops sooner.
    HttpBounds impatient;
    // Shortens only the caller's wait; the other bounds keep their defaults.
    impatient.waitMs = 300;
    const Fetched<QByteArray> fetched = downloadUrlToFile(
        {localUrl(silent.port(), "/control/message?popup=a"), impatient}, folder.tmp());
    EXPECT_EQ(fetched.body, std::nullopt);
    // The text names host and port, so the user can tell which box did not answer.
    EXPECT_EQ(fetched.failure,
              QStringLiteral("no answer from 127.0.0.1:%1 in time").arg(silent.port()));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(QFile::exists(folder.tmp()));
    // The transfer given up on is ended, not left to run out its bound ahead of this one.
    clock.restart();
    // Transfers share one worker thread, so one that was still running would delay this fetch far
    // past the second allowed below.
    EXPECT_EQ(fetchText(localUrl(box.port(), "/control/message?popup=b"), folder.dir.path()),
              QStringLiteral("ok"));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

// A box on a thread of its own that answers one request over HTTP/1.1 and offers to keep the
// connection open for more; it notes whether the client closed the connection afterwards.
class KeepAliveBox {
public:
    explicit KeepAliveBox(const QHostAddress& address) {
        // Started in the constructor's body, when the members declared after thread_ exist too.
        // The address is captured by value because the thread may outlive the caller's reference.
        thread_ = std::thread([this, address] { serve(address); });
        // Waits until serve() has stored the port, so port() can be read without a lock from here
        // on.
        listening_.acquire();
    }
    // Destroying a std::thread that is still joinable ends the program, so a test that leaves
    // early at an ASSERT needs the join here.
    ~KeepAliveBox() { finish(); }

    quint16 port() const { return port_; }
    // Waits for the box to be done with its one connection.
    void finish() {
        // After one join the thread is no longer joinable, so a second call, such as the
        // destructor's, does nothing.
        if (thread_.joinable())
            thread_.join();
    }
    // Read this and closedByClient() only after finish(): the box's thread writes both without a
    // lock, and the join is what makes them visible.
    QByteArray requestLine() const { return requestLine_; }
    bool closedByClient() const { return closedByClient_; }

private:
    void serve(const QHostAddress& address) {
        // Created on the thread that uses it, as Qt's sockets require. The waitFor calls do the
        // work, so no event loop is needed.
        QTcpServer server;
        const bool listening = server.listen(address, 0);
        port_ = server.serverPort();
        // Released even when listening failed, or the constructor would hang. The port is then 0,
        // which the tests check first.
        listening_.release();
        if (!listening || !server.waitForNewConnection(5000))
            return;
        // Declared after the server, so the socket is destroyed before it.
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        QByteArray request;
        // Ends at the blank line that closes the request's header, or when nothing more arrives
        // for two seconds.
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(2000))
            request += socket->readAll();
        requestLine_ = request.left(request.indexOf("\r\n"));
        // The length tells the client where the body ends, and without a Connection: close header
        // HTTP/1.1 keeps the connection open. Closing it is thus left to the client.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        socket->waitForBytesWritten(2000);
        // The state is asked first because waitForDisconnected() returns false on a socket that is
        // already unconnected.
        closedByClient_ = socket->state() == QAbstractSocket::UnconnectedState ||
                          socket->waitForDisconnected(2000);
    }

    std::thread thread_;
    QSemaphore listening_;
    quint16 port_ = 0;
    QByteArray requestLine_;
    bool closedByClient_ = false;
};

TEST(HttpGetText, NoConnectionIsKeptOpenAfterASend) {
    KeepAliveBox box(QHostAddress::LocalHost);
    ASSERT_NE(box.port(), 0);
    Folder folder;
    EXPECT_EQ(fetchText(localUrl(box.port(), "/control/message?popup=a"), folder.dir.path()),
              QStringLiteral("ok"));
    // Joins before the results are read. A client that kept the connection open would make this
    // take two seconds and leave closedByClient() false.
    box.finish();
    EXPECT_EQ(box.requestLine(), QByteArray("GET /control/message?popup=a HTTP/1.1"));
    EXPECT_TRUE(box.closedByClient());
}

TEST(HttpGetText, AProxyFromTheEnvironmentIsNotUsed) {
    // An address other than loopback, so that a rule exempting loopback from proxies cannot let
    // the test pass.
    const QHostAddress address = kanalino::test::nonLoopbackAddress();
    if (address.isNull())
        GTEST_SKIP() << "no network address besides loopback";
    HttpTestServer proxy({200, "from the proxy", false});
    KeepAliveBox box(address);
    ASSERT_NE(box.port(), 0);
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
    // Makes Qt take its application-wide proxy from the system's settings, so the fetch has a
    // proxy it must pass by.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Folder folder;
    const QByteArray url = "http://" + address.toString().toLatin1() + ':' +
                           QByteArray::number(box.port()) + "/control/message?popup=a";
    const std::optional<QString> body = fetchText(url, folder.dir.path());
    // The setting and the variable hold for the whole process, so both are put back before the
    // checks, for the tests that follow.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    if (saved.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
    box.finish();
    // The two servers answer with different texts, so the body alone tells which one was asked.
    EXPECT_EQ(body, QStringLiteral("ok"));
    EXPECT_EQ(box.requestLine(), QByteArray("GET /control/message?popup=a HTTP/1.1"));
    EXPECT_TRUE(proxy.requestLines().isEmpty());
}

TEST(PopupSender, SendsOneRequestPerCallWithTheEncodedText) {
    HttpTestServer server({200, "ok", false});
    Folder folder;
    PopupSender sender(folder.dir.path(), server.port());
    sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("Keyboard Mode = DBOX"));
    // The same text again: a repeated message has to go out again and not be dropped as a
    // duplicate.
    sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("Keyboard Mode = DBOX"));
    // A null text is sent like an empty one, as a request with nothing after the equals sign.
    sender.send(QStringLiteral("127.0.0.1"), QString());
    const QList<QByteArray> expected{
        "GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1",
        "GET /control/message?popup=Keyboard%20Mode%20%3D%20DBOX HTTP/1.1",
        "GET /control/message?popup= HTTP/1.1"};
    EXPECT_EQ(server.requestLines(), expected);
    EXPECT_FALSE(QFile::exists(folder.tmp()));
}

TEST(PopupSender, AnAnswerThatReadsErrorIsStillADeliveredMessage) {
    // The box's answer is nobody's business: whatever its words, a 2xx means it has the message.
    HttpTestServer server({200, "Error", false});
    Folder folder;
    PopupSender sender(folder.dir.path(), server.port());
    // send() returns the failure text, so an empty string means delivered.
    EXPECT_EQ(sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("x")), QString());
    EXPECT_EQ(fetchText(localUrl(server.port(), "/"), folder.dir.path()), QStringLiteral("Error"));
}

} // namespace
