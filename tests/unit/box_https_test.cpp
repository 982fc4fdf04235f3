// The remote put together against the box simulator: HTTPS with a certificate made at test
// time (its fingerprint asked about once, pinned when accepted, a new one refused with nothing
// sent), no password over plain HTTP outside the local network, OpenWebif's refusal of a
// client outside its network, and the login dialog asked again once after a wrong answer.
#include "app/CertificateDialog.h"
#include "app/LoginDialog.h"
#include "app/Remote.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "box/BoxLink.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#ifndef _WIN32
#include "support/OwnMountNamespace.h"
#endif
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/TestCertificate.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// A file that cannot be opened gives empty bytes, so a check for a line in it fails and the test
// goes on.
QByteArray settingsFile(const WindowRig& rig) {
    QFile file(rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString logOf(const WindowRig& rig) {
    return rig.window->logView()->toPlainText();
}

// Counts the web requests the simulator has reported so far, one line beginning with "http " for
// each; key lines and others are left out.
qsizetype webRequests(BoxSimProcess& sim) {
    const QList<QByteArray>& lines = sim.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const QByteArray& line) { return line.startsWith("http "); });
}

// The simulator's arguments for serving HTTPS. It gets paths, so the certificate object has to
// outlive the start of the simulator.
QStringList tlsArguments(const TestCertificate& certificate) {
    return {QStringLiteral("--tls-cert"), certificate.certificatePath(),
            QStringLiteral("--tls-key"), certificate.keyPath()};
}

// The fingerprint as the settings file keeps it: Base64 of its 32 bytes.
QByteArray stored(const QString& fingerprint) {
    // The colons go first, then the hex digits become bytes: "AB:CD" is the bytes AB CD, stored as
    // "q80=".
    return QByteArray::fromHex(fingerprint.toLatin1().replace(':', "")).toBase64();
}

// Waits for the certificate dialog to be on the screen. The pointer is fetched anew on each pass,
// since the dialog may not exist when the wait begins; null means it did not show up in time, so
// callers assert before using it.
CertificateDialog* shownDialog(WindowRig& rig) {
    CertificateDialog* dialog = nullptr;
    waitUntil([&] {
        dialog = TestAccess::certificateDialog(*rig.remote);
        return dialog && dialog->isVisible();
    });
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

// Follows a box without a pinned certificate through the whole course: the question, nothing sent
// while it stands open, the acceptance, then requests over TLS and the fingerprint in the settings
// file.
TEST(Https, TheFirstCertificateIsShownAcceptedItIsPinnedAndTheKeysGoOverTls) {
    TestCertificate certificate;
    if (!certificate.made())
        GTEST_SKIP() << "openssl made no certificate";
    BoxSimProcess sim(QStringLiteral("enigma2"), tlsArguments(certificate));
    ASSERT_TRUE(sim.ready());
    const QString address = QStringLiteral("https://127.0.0.1:%1").arg(sim.httpPort());
    // The rig's own web port is one where nothing listens, so the simulator is reached only if the
    // scheme and port written in DBOXip are used.
    WindowRig rig(BoxPorts{.telnet = unusedTcpPort(), .http = unusedTcpPort()},
                  "[INI]\r\nDBOXip=" + address.toLatin1() + "\r\nBoxKind=enigma2\r\n");
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    link.start();

    CertificateDialog* dialog = shownDialog(rig);
    ASSERT_NE(dialog, nullptr);
    // In two lines of 16 bytes.
    QString shown = dialog->shownText();
    // The line break stands where a colon would, so putting one there joins both halves into the
    // form the certificate helper gives.
    shown.replace(u'\n', u':');
    EXPECT_TRUE(shown.contains(certificate.fingerprint)) << shown.toStdString();
    EXPECT_TRUE(dialog->shownText().contains(address));
    EXPECT_TRUE(link.status().isRed());
    // The dialog is open by now, so a request sent ahead of the answer would already show here.
    EXPECT_EQ(webRequests(sim), 0);
    EXPECT_EQ(logOf(rig).count(certificate.fingerprint), 1) << logOf(rig).toStdString();

    // Accepting is enough to go on: the status request follows without another start().
    dialog->acceptButton().click();
    ASSERT_TRUE(sim.waitForLine("http GET /api/statusinfo"));
    ASSERT_TRUE(waitUntil([&] { return link.status().state == BoxStatus::State::Running; }));
    // 352 is the code this kind sends for KEY_OK; the simulator reports the number together with
    // the name.
    link.sendKey(QStringLiteral("KEY_OK"));
    ASSERT_TRUE(sim.waitForLine("key 352 KEY_OK"));
    EXPECT_EQ(link.box().certSha256.toLatin1(), stored(certificate.fingerprint));

    // The file is read after the window has closed, so the checks see what is left on disk at the
    // end of a session.
    rig.window->close();
    EXPECT_TRUE(
        settingsFile(rig).contains("\r\nCertSha256=" + stored(certificate.fingerprint) + "\r\n"))
        << settingsFile(rig).constData();
    EXPECT_TRUE(settingsFile(rig).contains("DBOXip=" + address.toLatin1() + "\r\n"));
}

// Two certificates play one box before and after a change: `before` is pinned in the settings,
// `now` is what the simulator serves. Refusing has to leave the box without a request, and a later
// acceptance has to put the new pin in the file.
TEST(Https, ANewCertificateIsRefusedWithBothFingerprintsAndNothingSentUntilAccepted) {
    TestCertificate before;
    TestCertificate now;
    if (!before.made() || !now.made())
        GTEST_SKIP() << "openssl made no certificate";
    BoxSimProcess sim(QStringLiteral("enigma2"), tlsArguments(now));
    ASSERT_TRUE(sim.ready());
    // BoxScheme=https, the port the rig's web port.
    WindowRig rig(BoxPorts{.telnet = unusedTcpPort(), .http = sim.httpPort()},
                  "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=enigma2\r\nBoxScheme=https\r\n"
                  "CertSha256=" +
                      stored(before.fingerprint) + "\r\n");
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    link.start();

    CertificateDialog* dialog = shownDialog(rig);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(link.status().isRed());
    const QString log = logOf(rig);
    const QStringList lines = log.split(u'\n');
    // One line must name both fingerprints, so that the user can compare them; the count of `now`
    // below shows that no second line repeats the new one.
    const auto both = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
        return line.contains(before.fingerprint) && line.contains(now.fingerprint);
    });
    EXPECT_EQ(both, 1) << log.toStdString();
    EXPECT_EQ(log.count(now.fingerprint), 1) << log.toStdString();

    // A key meanwhile sends nothing, and the dialog is not asked again.
    link.sendKey(QStringLiteral("KEY_OK"));
    // This wait is meant to run out: 300 ms without a web request is the expected result, and the
    // fingerprint is still logged once afterwards.
    EXPECT_FALSE(waitUntil([&] { return webRequests(sim) > 0; }, 300));
    EXPECT_EQ(logOf(rig).count(now.fingerprint), 1) << logOf(rig).toStdString();
    dialog->refuseButton().click();
    EXPECT_FALSE(dialog->isVisible());
    // Refusing closes the dialog without letting the status request or the key pressed meanwhile
    // through.
    EXPECT_EQ(webRequests(sim), 0);

    // The reset key asks again; this time it is accepted.
    link.contactAgain();
    // Fetched again instead of reusing the old pointer, as the question is a new one.
    dialog = shownDialog(rig);
    ASSERT_NE(dialog, nullptr);
    // Asking again sends nothing by itself; the first request has to wait for the click below.
    EXPECT_EQ(webRequests(sim), 0);
    dialog->acceptButton().click();
    ASSERT_TRUE(sim.waitForLine("http GET /api/statusinfo"));
    rig.window->close();
    const QByteArray written = settingsFile(rig);
    // The new pin has taken the place of the one the settings began with, and the scheme is
    // written back with it.
    EXPECT_TRUE(written.contains("\r\nCertSha256=" + stored(now.fingerprint) + "\r\n"))
        << written.constData();
    EXPECT_TRUE(written.contains("\r\nBoxScheme=https\r\n")) << written.constData();
}

TEST(PlainHttpOutside, APasswordForABoxOutsideTheLocalNetworkIsNotSentAndTheLineSaysHttps) {
    WindowRig rig(BoxPorts{.telnet = unusedTcpPort(), .http = 80},
                  "[INI]\r\nDBOXip=203.0.113.5\r\nBoxKind=enigma2\r\nBoxUser=root\r\n"
                  "DBOXpassword=dreambox\r\n");
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    link.start();
    ASSERT_TRUE(waitUntil([&] { return link.status().isRed(); }));
    EXPECT_TRUE(logOf(rig).contains(
        QStringLiteral("Box: 203.0.113.5:80 is outside the local network: its password does "
                       "not go there over plain HTTP; use https://203.0.113.5")))
        << logOf(rig).toStdString();
}

// The simulator turns the client away by its address, which must not be reported as a wrong
// password or a box out of reach. The light turns red and the log tells the reason once.
TEST(OpenWebifRefusal, IpAddressRejectedIsOneLineThatTheBoxAcceptsOnlyItsOwnNetwork) {
    BoxSimProcess sim(QStringLiteral("enigma2"), {QStringLiteral("--reject-ip")});
    ASSERT_TRUE(sim.ready());
    WindowRig rig(BoxPorts{.telnet = unusedTcpPort(), .http = sim.httpPort()},
                  "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=enigma2\r\n");
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    link.start();
    ASSERT_TRUE(sim.waitForLine("ip rejected"));
    ASSERT_TRUE(waitUntil([&] { return link.status().isRed(); }));
    const QString line =
        QStringLiteral("Box: 127.0.0.1:%1 accepts only its own network").arg(sim.httpPort());
    EXPECT_EQ(logOf(rig).count(line), 1) << logOf(rig).toStdString();
}

namespace {

// Finds a box's entry in the menu by the address kept as the item's data, not by its visible text;
// null when no entry has it.
QAction* boxItem(RemoteWindow& window, const QString& address) {
    for (QAction* item : window.menu().boxesMenu().actions())
        if (item->data().toString() == address)
            return item;
    return nullptr;
}

} // namespace

TEST(LoginAskedAgain, AWrongAnswerOpensTheDialogOnceMoreThenTheLogSaysSo) {
    BoxSimProcess box(QStringLiteral("enigma2"),
                      {QStringLiteral("--listen"), QStringLiteral("127.0.0.2"),
                       QStringLiteral("--user"), QStringLiteral("root"),
                       QStringLiteral("--password"), QStringLiteral("geheim")});
    ASSERT_TRUE(box.ready());
    WindowRig rig(unusedTcpPort(), box.httpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n"
                  "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                  "[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=127.0.0.2\r\n");
    TestAccess::boxLink(*rig.remote).start();
    QAction* item = boxItem(*rig.window, QStringLiteral("127.0.0.2"));
    ASSERT_NE(item, nullptr);
    // Chosen through the menu, as a user would, since it is choosing the box that allows the
    // dialog to open.
    item->trigger();

    LoginDialog& dialog = TestAccess::loginDialog(*rig.remote);
    int opened = 0;
    // Plays the user: the right name with a password that is not the simulator's, then OK.
    // Accepting takes the dialog off the screen, so the next wait for it to be visible needs a new
    // opening.
    const auto answerWrongly = [&] {
        ++opened;
        dialog.userBox().setText(QStringLiteral("root"));
        dialog.passwordBox().setText(QStringLiteral("falsch"));
        dialog.accept();
    };
    ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); }));
    answerWrongly();
    ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); })) << "asked again once";
    answerWrongly();
    const QString told = QStringLiteral(
        "Login: 127.0.0.2 refused the user name and password given twice; the login dialog "
        "opens again when the box is chosen anew");
    ASSERT_TRUE(waitUntil([&] { return logOf(rig).contains(told); })) << logOf(rig).toStdString();
    // Later refusals open nothing and tell nothing more.
    TestAccess::boxLink(*rig.remote).contactAgain();
    // Runs out on purpose: half a second in which the dialog must stay closed although the box was
    // contacted again.
    EXPECT_FALSE(waitUntil([&] { return dialog.isVisible(); }, 500));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(logOf(rig).count(told), 1);
}

// A box reached over HTTPS from outside its network whose stream port asks for a login: the
// web requests go with the password over TLS, but the player would send it in the clear to the
// stream port, so it is not handed the address with it. In a network namespace of its own,
// where an address outside the local network can be the simulator's.
TEST(StreamOutside, APasswordForAPlainStreamOutsideTheLocalNetworkIsNotGivenToThePlayer) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no network namespaces";
#else
    // Outside a namespace the test starts itself once more inside one and takes over the result;
    // the inner run finds itself there and goes on below. The name passed on must match this
    // test's suite and name, so renaming it means changing both.
    if (!inOwnNetworkNamespace()) {
        const int result = runInOwnNetworkNamespace(QStringLiteral(
            "StreamOutside.APasswordForAPlainStreamOutsideTheLocalNetworkIsNotGivenToThePlayer"));
        if (result == kNoMountNamespace)
            GTEST_SKIP() << "no network namespace can be made on this machine";
        EXPECT_EQ(result, 0) << "the run in a network namespace of its own failed";
        return;
    }
    TestCertificate certificate;
    if (!certificate.made())
        GTEST_SKIP() << "openssl made no certificate";
    const QString outside = QStringLiteral("203.0.113.5");
    // The loopback interface takes the outside address, so the simulator can listen on it while
    // the link still judges it as outside the local network.
    ASSERT_TRUE(loopbackWithAddress(outside));
    BoxSimProcess sim(QStringLiteral("enigma2"),
                      QStringList{QStringLiteral("--listen"), outside, QStringLiteral("--user"),
                                  QStringLiteral("root"), QStringLiteral("--password"),
                                  QStringLiteral("geheim"), QStringLiteral("--stream-login")} +
                          tlsArguments(certificate));
    ASSERT_TRUE(sim.ready());
    QTemporaryDir folder;
    // A link alone, without window or settings. The web port comes from the address set below, so
    // the 80 given here is not used; the stream port is the simulator's.
    BoxLink link(folder.path(),
                 {.telnet = unusedTcpPort(), .http = 80, .stream = sim.streamPort()});
    link.setBox({.address = QStringLiteral("https://%1:%2").arg(outside).arg(sim.httpPort()),
                 .kind = QStringLiteral("enigma2"),
                 .user = QStringLiteral("root"),
                 .certSha256 = certificate.fingerprint},
                QStringLiteral("geheim"));
    link.start();
    // A channel id shows that the status was read with the password over TLS, so a failure below
    // concerns the stream alone.
    ASSERT_TRUE(waitUntil([&] { return !link.status().channelId.isEmpty(); }));

    // Stays without a value until the callback has run, which tells "no answer yet" from an answer
    // with an empty address.
    std::optional<std::pair<QUrl, QString>> resolved;
    link.resolveStream([&](const QUrl& address, const QString& failure) {
        resolved = {address, failure};
    });
    ASSERT_TRUE(waitUntil([&] { return resolved.has_value(); }));
    // A refusal is an empty address together with its reason.
    EXPECT_TRUE(resolved->first.isEmpty()) << resolved->first.toString().toStdString();
    EXPECT_EQ(resolved->second,
              QStringLiteral("the box asks for a login to stream, and its password does not go "
                             "over plain HTTP outside the local network"));
#endif
}
