// What the log view says when the connection or a popup fails: one line in plain words with the
// address and port, also written to standard error under the "kanalino.box" logging category.
#include "app/ConnectionLog.h"
#include "box/BoxLink.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "panel/KeyboardMode.h"
#include "platform/KeyState.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#ifndef _WIN32
#include "support/OwnMountNamespace.h"
#endif
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Records the messages of Kanalino's logging categories while it lives.
class LoggedMessages {
public:
    LoggedMessages() {
        current_ = this;
        previous_ = qInstallMessageHandler(&record);
    }
    ~LoggedMessages() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    // "category: message" lines.
    const QStringList& lines() const { return lines_; }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (current_ && context.category &&
            QLatin1String(context.category).startsWith(QLatin1String("kanalino.")))
            current_->lines_ << QLatin1String(context.category) + QStringLiteral(": ") + message;
    }

    static inline LoggedMessages* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};

enum class Trouble {
    RefusedPort,   // nothing listens on the box's telnet port
    PeerCloses,    // the box closes the connection after the login
    NotYetUp,      // the user name is due before the connection is made
    PopupRefused,  // nothing listens on the box's web port
    PopupNotFound, // the web server answers 404
    NoAddress,     // the address box is empty
    PopupNoAddress,
    UnknownHost, // a host name nobody knows (no network at all)
    PopupUnknownHost,
    NoRoute, // an address on a network this machine has no way to
    PopupNoRoute,
    WebKeyUnknownHost, // a key to a Neutrino box by a host name nobody knows
};

struct FailureCase {
    const char* what;
    Trouble trouble;
    // The log view's whole text; %1 is the port that failed, where there is one.
    const char* view;
};

const FailureCase kLoopbackCases[] = {
    {"refused", Trouble::RefusedPort,
     "Client: connect\nClient: connection refused by 127.0.0.1:%1\n"},
    {"closed by the box", Trouble::PeerCloses,
     "Client: connect\nClient: connection closed by 127.0.0.1:%1\n"},
    {"login timed out", Trouble::NotYetUp,
     "Client: connect\nClient: login timed out, no connection to 127.0.0.1:%1 within 500 ms\n"},
    {"popup refused", Trouble::PopupRefused, "Popup: connection refused by 127.0.0.1:%1\n"},
    {"popup answered 404", Trouble::PopupNotFound, "Popup: 127.0.0.1:%1 answered 404 Test\n"},
    {"no address", Trouble::NoAddress, "Client: connect\nClient: no box address to connect to\n"},
    {"popup without an address", Trouble::PopupNoAddress, "Popup: no box address to send to\n"},
};

const FailureCase kNoNetworkCases[] = {
    {"unknown host", Trouble::UnknownHost,
     "Client: connect\nClient: host not found: box.invalid:%1\n"},
    {"popup to an unknown host", Trouble::PopupUnknownHost,
     "Popup: host not found: box.invalid:%1\n"},
    {"no route", Trouble::NoRoute, "Client: connect\nClient: no route to 192.168.1.20:%1\n"},
    {"popup without a route", Trouble::PopupNoRoute,
     "Popup: connection to 192.168.1.20:%1 failed: Network unreachable\n"},
    {"key to an unknown neutrino host", Trouble::WebKeyUnknownHost,
     "Box: host not found: box.invalid:%1\n"},
};

QString viewText(const WindowRig& rig) {
    return rig.window->logView()->toPlainText();
}

// Brings about the trouble; returns the port that failed.
struct Peers {
    LoopbackTcpPeer box;
    HttpTestServer web{HttpTestServer::Reply{}};
    HttpTestServer notFound{HttpTestServer::Reply{404, "no such page", false}};
};

quint16 provoke(Trouble trouble, std::unique_ptr<WindowRig>& rig, Peers& peers) {
    LoopbackTcpPeer& box = peers.box;
    HttpTestServer& web = peers.web;
    switch (trouble) {
    case Trouble::RefusedPort: {
        const quint16 port = unusedTcpPort();
        rig = std::make_unique<WindowRig>(port, web.port());
        TestAccess::telnet(TestAccess::boxLink(*rig->remote)).performLoginStep();
        return port;
    }
    case Trouble::PeerCloses:
        rig = std::make_unique<WindowRig>(box.port(), web.port());
        EXPECT_TRUE(rig->connect());
        EXPECT_TRUE(waitUntil([&] { return box.connectionCount() == 1; }));
        box.closeLatest();
        return box.port();
    case Trouble::NotYetUp: {
        rig = std::make_unique<WindowRig>(box.port(), web.port());
        // Two ticks with no event in between: the attempt has not got anywhere yet.
        TelnetConnection& telnet = TestAccess::telnet(TestAccess::boxLink(*rig->remote));
        telnet.performLoginStep();
        telnet.performLoginStep();
        return box.port();
    }
    case Trouble::PopupRefused: {
        const quint16 port = unusedTcpPort();
        rig = std::make_unique<WindowRig>(box.port(), port);
        rig->window->submitMessage();
        return port;
    }
    case Trouble::PopupNotFound:
        rig = std::make_unique<WindowRig>(box.port(), peers.notFound.port());
        rig->window->submitMessage();
        return peers.notFound.port();
    case Trouble::NoAddress:
        rig = std::make_unique<WindowRig>(box.port(), web.port());
        rig->window->addressBox()->clear();
        TestAccess::telnet(TestAccess::boxLink(*rig->remote)).performLoginStep();
        return 0;
    case Trouble::PopupNoAddress:
        rig = std::make_unique<WindowRig>(box.port(), web.port());
        rig->window->addressBox()->clear();
        rig->window->submitMessage();
        return 0;
    case Trouble::UnknownHost:
        rig = std::make_unique<WindowRig>(23, 80);
        rig->window->addressBox()->setText(QStringLiteral("box.invalid"));
        TestAccess::telnet(TestAccess::boxLink(*rig->remote)).performLoginStep();
        return 23;
    case Trouble::PopupUnknownHost:
        rig = std::make_unique<WindowRig>(23, 80);
        rig->window->addressBox()->setText(QStringLiteral("box.invalid"));
        rig->window->submitMessage();
        return 80;
    case Trouble::NoRoute:
        rig = std::make_unique<WindowRig>(23, 80);
        rig->window->addressBox()->setText(QStringLiteral("192.168.1.20"));
        TestAccess::telnet(TestAccess::boxLink(*rig->remote)).performLoginStep();
        return 23;
    case Trouble::PopupNoRoute:
        rig = std::make_unique<WindowRig>(23, 80);
        rig->window->addressBox()->setText(QStringLiteral("192.168.1.20"));
        rig->window->submitMessage();
        return 80;
    case Trouble::WebKeyUnknownHost:
        rig = std::make_unique<WindowRig>(23, 80,
                                          "[INI]\r\nDBOXip=box.invalid\r\nBoxKind=neutrino\r\n");
        TestAccess::boxLink(*rig->remote).sendKey(QStringLiteral("KEY_OK"));
        return 80;
    }
    return 0;
}

void checkCases(const FailureCase* begin, const FailureCase* end) {
    for (const FailureCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        Peers peers;
        std::unique_ptr<WindowRig> rig;
        LoggedMessages logged;
        const quint16 port = provoke(c->trouble, rig, peers);
        ASSERT_TRUE(rig);
        QString expected = QString::fromLatin1(c->view);
        if (port != 0)
            expected = expected.arg(port);
        EXPECT_TRUE(waitUntil([&] { return viewText(*rig) == expected; }))
            << viewText(*rig).toStdString();
        // The failure's own line, and nothing else, went to standard error.
        const QString failure = expected.section(QLatin1Char('\n'), -2, -2);
        EXPECT_EQ(logged.lines(), QStringList{QStringLiteral("kanalino.box: ") + failure});
    }
}

TEST(FailureLines, ShowInTheLogViewWithAddressAndPort) {
    checkCases(std::begin(kLoopbackCases), std::end(kLoopbackCases));
}

// Without any network, a name lookup fails at once and the same way on every machine, and so
// does a connection to any address.
TEST(FailureLinesWithoutNetwork, AnUnknownHostOrNoRouteSaysSo) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no network namespaces; the same texts are checked on Linux";
#else
    if (!inOwnNetworkNamespace()) {
        const int result = runInOwnNetworkNamespace(QStringLiteral("FailureLinesWithoutNetwork.*"));
        if (result == kNoMountNamespace)
            GTEST_SKIP() << "no network namespace can be made on this machine";
        EXPECT_EQ(result, 0) << "the run in a network namespace of its own failed";
        return;
    }
    checkCases(std::begin(kNoNetworkCases), std::end(kNoNetworkCases));
#endif
}

// The login, key and popup bytes are what they always were; a failure only adds to the log.
TEST(FailureLines, AFailedPopupChangesNothingOnTheConnection) {
    LoopbackTcpPeer box;
    WindowRig rig(box.port(), unusedTcpPort());
    ASSERT_TRUE(rig.connect());
    TelnetConnection& telnet = TestAccess::telnet(TestAccess::boxLink(*rig.remote));
    telnet.performLoginStep();
    telnet.performLoginStep(); // the password, then the ready announcement, which fails
    TestAccess::boxLink(*rig.remote).sendKey(QStringLiteral("KEY_OK"));
    ASSERT_TRUE(waitUntil([&] { return box.received(0).endsWith("300\r\n"); }));
    EXPECT_EQ(box.received(0), QByteArray("root\r\n\r\nrcsim KEY_OK 0  300\r\n"));
    EXPECT_TRUE(waitUntil(
        [&] { return viewText(rig).contains(QStringLiteral("Popup: connection refused by")); }));
}

// Keys typed into other programs cannot be read everywhere (a Wayland desktop): keyboard mode
// stays off and says why once, and the keys are never polled.
class UnreadableKeys final : public KeyState {
public:
    void refresh() override { ++refreshes; }
    bool isDown(int) const override { return false; }
    QString unavailableReason() const override { return QStringLiteral("no keys here"); }
    int refreshes = 0;
};

TEST(KeyboardModeWithoutKeys, IsOffWithOneLineSayingWhy) {
    LoopbackTcpPeer box;
    HttpTestServer web{HttpTestServer::Reply{}};
    auto keys = std::make_unique<UnreadableKeys>();
    UnreadableKeys* seen = keys.get();
    WindowRig rig(box.port(), web.port(), {}, std::move(keys));
    LoggedMessages logged;
    rig.remote->start();
    EXPECT_EQ(rig.window->log().text(), QStringLiteral("Keyboard mode: off, no keys here\r\n"));
    EXPECT_EQ(logged.lines(),
              QStringList{QStringLiteral("kanalino.app: Keyboard mode: off, no keys here")});
    TestAccess::keyboardMode(*rig.remote).poll();
    EXPECT_EQ(seen->refreshes, 0);
    EXPECT_FALSE(TestAccess::pollTimer(TestAccess::keyboardMode(*rig.remote)).isActive());
}

// Where key presses are not reported (an X server without XInput 2), keyboard mode polls all
// the time, as it always did, and says so once.
class PolledKeys final : public KeyState {
public:
    void refresh() override { ++refreshes; }
    bool isDown(int) const override { return false; }
    QString pollingReason() const override { return QStringLiteral("no key events here"); }
    int refreshes = 0;
};

TEST(KeyboardModeWithoutKeyEvents, PollsWithOneLineSayingWhy) {
    LoopbackTcpPeer box;
    HttpTestServer web{HttpTestServer::Reply{}};
    WindowRig rig(box.port(), web.port(), {}, std::make_unique<PolledKeys>());
    LoggedMessages logged;
    rig.remote->start();
    EXPECT_EQ(rig.window->log().text(),
              QStringLiteral("Keyboard mode: polling, no key events here\r\n"));
    EXPECT_EQ(logged.lines(), QStringList{QStringLiteral(
                                  "kanalino.app: Keyboard mode: polling, no key events here")});
    EXPECT_TRUE(TestAccess::pollTimer(TestAccess::keyboardMode(*rig.remote)).isActive());
}

} // namespace
