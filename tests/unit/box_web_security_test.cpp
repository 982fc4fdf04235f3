// The web client's safe transport: TLS only with the pinned certificate (nothing of a request
// before it is accepted), no password over plain HTTP outside the local network, OpenWebif's
// refusal of a client outside its network, and its session cookie in place of the password.

#include "box/BoxWebClient.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#ifndef _WIN32
#include "support/OwnMountNamespace.h"
#endif
#include "support/QtPrinters.h"
#include "support/TestCertificate.h"
#include "support/TlsTestPeer.h"
#include "support/WebBoxPeer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <optional>

using namespace kanalino;
using kanalino::test::BoxSimProcess;
using kanalino::test::TestCertificate;
using kanalino::test::TlsTestPeer;
using kanalino::test::waitUntil;
using kanalino::test::WebBoxPeer;
using WebOutcome = BoxWebClient::Answer::Outcome;

namespace {

// What certificateToDecide() said, each time: the fingerprint seen and the one pinned.
struct Asked : QList<std::pair<QString, QString>> {
    explicit Asked(BoxWebClient& web) {
        QObject::connect(&web, &BoxWebClient::certificateToDecide,
                         [this](const QString& seen, const QString& pinned) {
                             append({seen, pinned});
                         });
    }
};

// One GET, waited for.
std::optional<BoxWebClient::Answer> fetch(BoxWebClient& web, const QByteArray& target) {
    std::optional<BoxWebClient::Answer> answer;
    if (!web.get(target, [&](const BoxWebClient::Answer& a) { answer = a; }))
        return std::nullopt;
    waitUntil([&] { return answer.has_value(); });
    return answer;
}

WebAccess tlsAccess(quint16 port, const QString& pinned = {}) {
    return {.host = QStringLiteral("127.0.0.1"),
            .port = port,
            .user = QStringLiteral("root"),
            .password = QStringLiteral("dreambox"),
            .tls = true,
            .pinnedSha256 = pinned};
}

class TlsPinning : public ::testing::Test {
protected:
    void SetUp() override {
        if (!certificate.made() || !other.made())
            GTEST_SKIP() << "openssl made no certificate";
        ASSERT_TRUE(peer.listening());
    }
    TestCertificate certificate;
    TestCertificate other;
    TlsTestPeer peer{certificate};
};

} // namespace

TEST_F(TlsPinning, TheFirstCertificateIsToDecideOnAndNothingOfTheRequestGoesOut) {
    BoxWebClient web;
    web.setAccess(tlsAccess(peer.port()));
    Asked asked(web);

    const auto answer = fetch(web, "/api/remotecontrol?command=352");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::CertificateAsked);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, certificate.fingerprint);
    EXPECT_EQ(asked[0].second, QString());
    EXPECT_TRUE(answer->failure.contains(certificate.fingerprint)) << answer->failure.toStdString();
    EXPECT_TRUE(web.certificatePending());

    // While it waits, requests end at once, and the box is not asked again.
    const auto meanwhile = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->outcome, WebOutcome::CertificateAsked);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(peer.received(), QByteArray());
}

TEST_F(TlsPinning, AcceptedTheCertificateIsPinnedAndTheRequestsGoOverTls) {
    BoxWebClient web;
    web.setAccess(tlsAccess(peer.port()));
    Asked asked(web);
    ASSERT_TRUE(fetch(web, "/api/statusinfo"));
    ASSERT_EQ(asked.size(), 1);

    web.acceptCertificate(asked[0].first);
    const auto answer = fetch(web, "/api/remotecontrol?command=352");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::Answered) << answer->failure.toStdString();
    EXPECT_EQ(answer->body, "ok");
    EXPECT_TRUE(peer.received().startsWith("GET /api/remotecontrol?command=352 HTTP/1.1\r\n"))
        << peer.received().constData();
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(TlsPinning, APinnedCertificateGoesOnWithoutAQuestion) {
    BoxWebClient web;
    web.setAccess(tlsAccess(peer.port(), certificate.fingerprint));
    Asked asked(web);
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::Answered) << answer->failure.toStdString();
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(peer.requests(), 1);
}

TEST_F(TlsPinning, AnotherCertificateThanThePinnedOneSendsNothingAndNamesBoth) {
    BoxWebClient web;
    web.setAccess(tlsAccess(peer.port(), other.fingerprint));
    Asked asked(web);

    const auto answer = fetch(web, "/api/remotecontrol?command=352");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::CertificateAsked);
    EXPECT_EQ(BoxWebClient::statusOf(*answer).state, BoxStatus::State::Unreachable);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, certificate.fingerprint);
    EXPECT_EQ(asked[0].second, other.fingerprint);
    EXPECT_TRUE(answer->failure.contains(certificate.fingerprint)) << answer->failure.toStdString();
    EXPECT_TRUE(answer->failure.contains(other.fingerprint)) << answer->failure.toStdString();
    EXPECT_EQ(peer.received(), QByteArray());

    // Asked again (the reset key), the box shows it again, and still nothing goes.
    web.askAgainAboutCertificate();
    ASSERT_TRUE(fetch(web, "/api/statusinfo"));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(peer.received(), QByteArray());
}

TEST_F(TlsPinning, AnAcceptanceOfAnotherFingerprintThanTheOneAskedAboutChangesNothing) {
    BoxWebClient web;
    web.setAccess(tlsAccess(peer.port()));
    ASSERT_TRUE(fetch(web, "/api/statusinfo"));
    web.acceptCertificate(other.fingerprint);
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::CertificateAsked);
    EXPECT_EQ(peer.received(), QByteArray());
}

// Where Basic authentication may go over plain HTTP.
struct ClearCase {
    const char* host;
    bool local;
};

class ClearAuthentication : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearAuthentication, GoesOnlyWithinThePrivateAndLinkLocalRanges) {
    EXPECT_EQ(BoxWebClient::mayAuthenticateInClear(QString::fromLatin1(GetParam().host)),
              GetParam().local)
        << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ClearAuthentication,
    ::testing::Values(ClearCase{"10.0.0.1", true}, ClearCase{"10.255.255.255", true},
                      ClearCase{"172.16.0.1", true}, ClearCase{"172.31.255.254", true},
                      ClearCase{"172.32.0.1", false}, ClearCase{"172.15.255.255", false},
                      ClearCase{"192.168.1.30", true}, ClearCase{"192.169.0.1", false},
                      ClearCase{"127.0.0.1", true}, ClearCase{"169.254.10.20", true},
                      ClearCase{"203.0.113.5", false}, ClearCase{"8.8.8.8", false},
                      ClearCase{"100.64.0.1", false}, ClearCase{"::1", true},
                      ClearCase{"fd12:3456::1", true}, ClearCase{"fc00::1", true},
                      ClearCase{"fe80::1", true}, ClearCase{"fe80::1%eth0", true},
                      ClearCase{"febf::1", true}, ClearCase{"fec0::1", false},
                      ClearCase{"2001:db8::1", false}, ClearCase{"::ffff:192.168.1.30", true},
                      ClearCase{"::ffff:203.0.113.5", false}, ClearCase{"dreambox", true},
                      ClearCase{"DreamBox.", true}, ClearCase{"box.local", true},
                      ClearCase{"box.lan", true}, ClearCase{"box.fritz.box", true},
                      ClearCase{"box.home.arpa", true}, ClearCase{"localhost", true},
                      ClearCase{"box.example.org", false}, ClearCase{"local", true},
                      ClearCase{"notlocal.com", false}, ClearCase{"", false}));

TEST(ClearAuthenticationOutside, ABoxOutsideGetsNothingAndTheLineSaysToUseHttps) {
    BoxWebClient web;
    web.setAccess({.host = QStringLiteral("203.0.113.5"),
                   .port = 80,
                   .user = QStringLiteral("root"),
                   .password = QStringLiteral("dreambox")});
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::Failed);
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(answer->failure,
              QStringLiteral("203.0.113.5:80 is outside the local network: its password does not "
                             "go there over plain HTTP; use https://203.0.113.5"));
}

TEST(ClearAuthenticationOutside, AnIpv6BoxOutsideIsToldWithItsAddressInBrackets) {
    BoxWebClient web;
    web.setAccess({.host = QStringLiteral("2001:db8::5"),
                   .port = 80,
                   .user = QStringLiteral("root"),
                   .password = QStringLiteral("dreambox")});
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failure.endsWith(QStringLiteral("use https://[2001:db8::5]")))
        << answer->failure.toStdString();
}

// In a network namespace of its own an address outside the local network can be a real peer:
// with a password over plain HTTP not even a connection is made to it; without one, the same
// request goes.
TEST(ClearAuthenticationOutside, NotEvenAConnectionGoesToTheBoxOutside) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no network namespaces; the refusal's text is checked anyway";
#else
    using namespace kanalino::test;
    if (!inOwnNetworkNamespace()) {
        const int result = runInOwnNetworkNamespace(
            QStringLiteral("ClearAuthenticationOutside.NotEvenAConnectionGoesToTheBoxOutside"));
        if (result == kNoMountNamespace)
            GTEST_SKIP() << "no network namespace can be made on this machine";
        EXPECT_EQ(result, 0) << "the run in a network namespace of its own failed";
        return;
    }
    const QString outside = QStringLiteral("203.0.113.5");
    ASSERT_TRUE(loopbackWithAddress(outside));
    QTcpServer box;
    ASSERT_TRUE(box.listen(QHostAddress(outside), 0));
    int connections = 0;
    QByteArray received;
    QObject::connect(&box, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = box.nextPendingConnection()) {
            ++connections;
            QObject::connect(socket, &QTcpSocket::readyRead, [&received, socket] {
                received += socket->readAll();
                if (received.contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            });
        }
    });

    BoxWebClient web;
    web.setAccess({.host = outside,
                   .port = box.serverPort(),
                   .user = QStringLiteral("root"),
                   .password = QStringLiteral("dreambox")});
    const auto refused = fetch(web, "/api/remotecontrol?command=352");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, WebOutcome::Failed);
    EXPECT_TRUE(refused->failure.endsWith(QStringLiteral("use https://203.0.113.5")))
        << refused->failure.toStdString();

    web.setAccess({.host = outside, .port = box.serverPort()});
    const auto answered = fetch(web, "/api/remotecontrol?command=352");
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->outcome, WebOutcome::Answered) << answered->failure.toStdString();
    EXPECT_EQ(connections, 1) << "only the request without a password";
    EXPECT_TRUE(received.startsWith("GET /api/remotecontrol?command=352 HTTP/1.1\r\n"));
    EXPECT_FALSE(received.contains("Authorization")) << received.constData();
#endif
}

TEST(ClearAuthenticationLocal, ABoxOnTheLocalNetworkGetsThePasswordAsBefore) {
    WebBoxPeer peer;
    BoxWebClient web;
    web.setAccess({.host = QStringLiteral("127.0.0.1"),
                   .port = peer.port(),
                   .user = QStringLiteral("root"),
                   .password = QStringLiteral("dreambox")});
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::Answered);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests()[0].authorization, "Basic cm9vdDpkcmVhbWJveA==");
}

TEST(OpenWebifRefusal, ItsIpAddressRejectedIsToldAsAcceptingOnlyItsOwnNetwork) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {QStringLiteral("--reject-ip")});
    ASSERT_TRUE(sim.ready());
    BoxWebClient web;
    web.setAccess({.host = QStringLiteral("127.0.0.1"), .port = sim.httpPort()});
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::Failed);
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(answer->failure,
              QStringLiteral("127.0.0.1:%1 accepts only its own network").arg(sim.httpPort()));
}

TEST(OpenWebifRefusal, AnotherForbiddenAnswerIsToldByItsStatusLine) {
    WebBoxPeer peer;
    peer.answer("/", "no", 403);
    BoxWebClient web;
    web.setAccess({.host = QStringLiteral("127.0.0.1"), .port = peer.port()});
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->failure.contains(QStringLiteral("own network")))
        << answer->failure.toStdString();
    EXPECT_TRUE(answer->failure.contains(QStringLiteral("403"))) << answer->failure.toStdString();
}

namespace {

qsizetype countStarting(const QList<QByteArray>& lines, const QByteArray& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const QByteArray& line) { return line.startsWith(start); });
}

WebAccess simAccess(quint16 port, const QString& password = QStringLiteral("dreambox")) {
    return {.host = QStringLiteral("127.0.0.1"),
            .port = port,
            .user = QStringLiteral("root"),
            .password = password};
}

} // namespace

TEST(OpenWebifSession, ThePasswordGoesOnceAndTheSessionCookieAfterIt) {
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      {QStringLiteral("--user"), QStringLiteral("root"),
                       QStringLiteral("--password"), QStringLiteral("dreambox")});
    ASSERT_TRUE(sim.ready());
    BoxWebClient web;
    web.setAccess(simAccess(sim.httpPort()));
    for (int i = 0; i < 4; ++i) {
        const auto answer = fetch(web, "/api/statusinfo");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, WebOutcome::Answered) << answer->failure.toStdString();
    }
    EXPECT_TRUE(web.holdsSession());
    ASSERT_TRUE(waitUntil([&] { return countStarting(sim.lines(), "http GET ") == 4; }));
    EXPECT_EQ(countStarting(sim.lines(), "http authorization "), 1);
    EXPECT_EQ(countStarting(sim.lines(), "http cookie TWISTED_SESSION="), 3);
    EXPECT_EQ(countStarting(sim.lines(), "auth refused"), 0);
}

// Over TLS Twisted names its cookie TWISTED_SECURE_SESSION and marks it Secure.
TEST(OpenWebifSession, OverTlsThePasswordGoesOnceAndTheSecureSessionAfterIt) {
    TestCertificate certificate;
    if (!certificate.made())
        GTEST_SKIP() << "openssl made no certificate";
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      {QStringLiteral("--user"), QStringLiteral("root"),
                       QStringLiteral("--password"), QStringLiteral("dreambox"),
                       QStringLiteral("--tls-cert"), certificate.certificatePath(),
                       QStringLiteral("--tls-key"), certificate.keyPath()});
    ASSERT_TRUE(sim.ready());
    BoxWebClient web;
    WebAccess access = simAccess(sim.httpPort());
    access.tls = true;
    access.pinnedSha256 = certificate.fingerprint;
    web.setAccess(access);
    for (int i = 0; i < 3; ++i) {
        const auto answer = fetch(web, "/api/statusinfo");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, WebOutcome::Answered) << answer->failure.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return countStarting(sim.lines(), "http GET ") == 3; }));
    EXPECT_EQ(countStarting(sim.lines(), "http authorization "), 1);
    EXPECT_EQ(countStarting(sim.lines(), "http cookie TWISTED_SECURE_SESSION="), 2);
}

TEST(OpenWebifSession, ASessionTheBoxForgotGivesWayToThePasswordOnceWithoutAFailure) {
    BoxWebClient web;
    quint16 port = 0;
    {
        BoxSimProcess sim(QStringLiteral("enigma2"),
                          {QStringLiteral("--user"), QStringLiteral("root"),
                           QStringLiteral("--password"), QStringLiteral("dreambox")});
        ASSERT_TRUE(sim.ready());
        port = sim.httpPort();
        web.setAccess(simAccess(port));
        ASSERT_TRUE(fetch(web, "/api/statusinfo"));
        ASSERT_TRUE(web.holdsSession());
    }
    // The box restarted on the same port: its sessions are gone.
    BoxSimProcess again(QStringLiteral("enigma2"),
                        {QStringLiteral("--http-port"), QString::number(port),
                         QStringLiteral("--user"), QStringLiteral("root"),
                         QStringLiteral("--password"), QStringLiteral("dreambox")});
    if (!again.ready())
        GTEST_SKIP() << "the port was taken meanwhile";
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::Answered) << answer->failure.toStdString();
    const QList<QByteArray> lines = again.lines();
    EXPECT_EQ(countStarting(lines, "http GET "), 2);
    EXPECT_EQ(countStarting(lines, "auth refused"), 1);
    EXPECT_EQ(countStarting(lines, "http authorization "), 1);
}

TEST(OpenWebifSession, ASessionBelongsToThePasswordThatOpenedIt) {
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      {QStringLiteral("--user"), QStringLiteral("root"),
                       QStringLiteral("--password"), QStringLiteral("dreambox")});
    ASSERT_TRUE(sim.ready());
    BoxWebClient web;
    web.setAccess(simAccess(sim.httpPort()));
    ASSERT_TRUE(fetch(web, "/api/statusinfo"));
    ASSERT_TRUE(web.holdsSession());
    web.setAccess(simAccess(sim.httpPort(), QStringLiteral("wrong")));
    EXPECT_FALSE(web.holdsSession());
    const auto answer = fetch(web, "/api/statusinfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, WebOutcome::LoginAsked);
}

TEST(OpenWebifSession, ABoxWithoutAuthenticationKeepsNoSession) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {});
    ASSERT_TRUE(sim.ready());
    BoxWebClient web;
    web.setAccess({.host = QStringLiteral("127.0.0.1"), .port = sim.httpPort()});
    ASSERT_TRUE(fetch(web, "/api/statusinfo"));
    ASSERT_TRUE(fetch(web, "/api/statusinfo"));
    EXPECT_FALSE(web.holdsSession());
    EXPECT_EQ(countStarting(sim.lines(), "http cookie "), 0);
}
