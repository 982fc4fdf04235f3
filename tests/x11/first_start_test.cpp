// The first start on a real X server with openbox and a notification area, against the box
// simulator: a start without a box address shows "Set up your box" beside the remote, which
// stays when the remote goes into the notification area; nothing reaches any box until an
// address is chosen, typed in or found; "Later" leaves the remote as a start without an
// address always was; a start with an address shows no dialog.
#include "app/ConnectionLog.h"
#include "app/FinderDialog.h"
#include "app/FirstStart.h"
#include "app/RemoteWindow.h"
#include "app/SetupDialog.h"
#include "app/TrayIcon.h"
#include "discovery/LocalNetworks.h"
#include "support/AppUnderTest.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace kanalino;
using namespace kanalino::test;

namespace {

const QString kSetupTitle = QStringLiteral("Set up your box");

void xdotool(const QStringList& arguments) {
    runTool(QStringLiteral("xdotool"), arguments);
}

void press(const QString& key) {
    xdotool({QStringLiteral("key"), key});
}

void type(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

// A left click in the middle of a widget, as a person clicks it.
void clickOn(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool setupShownOnScreen() {
    return visibleWindows(kSetupTitle).size() == 1;
}

bool remoteShownOnScreen() {
    return !visibleWindows(expectedWindowTitle()).isEmpty();
}

// Whether the simulator heard anything but its own "ready" line.
bool boxHeardSomething(BoxSimProcess& sim) {
    for (const QByteArray& line : sim.lines())
        if (!line.startsWith("ready "))
            return true;
    return false;
}

// What it heard, for a failure's message.
std::string heard(BoxSimProcess& sim) {
    return sim.lines().join('\n').toStdString();
}

QString settingsOf(WindowRig& rig) {
    QFile ini(rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    return ini.open(QIODevice::ReadOnly) ? QString::fromLatin1(ini.readAll()) : QString();
}

bool trayMissing() {
    return qgetenv("KANALINO_NO_TRAY") == "1";
}

// The remote of a first start, on the screen and started; `settings` empty: no settings file.
class FirstStartOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (trayMissing())
            GTEST_SKIP() << "needs a notification area";
        ASSERT_TRUE(waitUntil(&QSystemTrayIcon::isSystemTrayAvailable));
    }

    // The simulator as a box of `kind` ("telnet": the old box) and the remote without an
    // address, shown and started.
    void startWithout(const QString& kind, const QByteArray& settings = {}) {
        sim = kind == QLatin1String("telnet")
                  ? std::make_unique<BoxSimProcess>()
                  : std::make_unique<BoxSimProcess>(kind, QStringList{});
        ASSERT_TRUE(sim->ready());
        const BoxPorts ports{.telnet = sim->telnetPort() ? sim->telnetPort() : unusedTcpPort(),
                             .http = sim->httpPort()};
        rig = settings.isEmpty() ? std::make_unique<WindowRig>(ports, WindowRig::NoAddress{})
                                 : std::make_unique<WindowRig>(ports, settings);
        rig->window->show();
        ASSERT_TRUE(waitUntil([&] { return rig->window->windowHandle()->isExposed(); }));
        rig->remote->start();
        dialog = TestAccess::setupDialog(*rig->remote);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(waitUntil(setupShownOnScreen));
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == dialog; }));
    }

    BoxLink& link() { return TestAccess::boxLink(*rig->remote); }

    std::unique_ptr<BoxSimProcess> sim;
    std::unique_ptr<WindowRig> rig;
    SetupDialog* dialog = nullptr;
};

struct StartCase {
    const char* name;
    QByteArray settings; // empty: no settings file
};

class FirstStartWithoutAddress : public FirstStartOnScreen,
                                 public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstStartWithoutAddress, TheDialogShowsBesideTheRemoteAndStaysWhenTheRemoteGoesToTheTray) {
    ASSERT_NO_FATAL_FAILURE(startWithout(QStringLiteral("telnet"), GetParam().settings));

    // Its own window beside the remote, not over its keys; the first choice has the focus.
    EXPECT_EQ(dialog->windowTitle(), kSetupTitle);
    EXPECT_GT(dialog->frameGeometry().left(), rig->window->frameGeometry().right());
    EXPECT_EQ(dialog->findButton().text(), QStringLiteral("Find boxes on the network…"));
    EXPECT_EQ(dialog->enterButton().text(), QStringLiteral("Enter the address…"));
    EXPECT_EQ(dialog->laterButton().text(), QStringLiteral("Later"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &dialog->findButton(); }));

    // The contact waits: no login runs, the light is not told a failure.
    EXPECT_TRUE(TestAccess::firstStart(*rig->remote).waiting());
    EXPECT_FALSE(TestAccess::loginTimer(TestAccess::telnet(link())).isActive());

    // Three seconds after start the remote goes into the notification area, as always; the
    // dialog stays until it is answered.
    QTimer& hide = TestAccess::hideTimer(*rig->window);
    ASSERT_TRUE(hide.isActive());
    EXPECT_EQ(hide.interval(), 3000);
    EXPECT_TRUE(hide.isSingleShot());
    QMetaObject::invokeMethod(&hide, "timeout");
    EXPECT_TRUE(waitUntil([] { return !remoteShownOnScreen(); }));
    EXPECT_TRUE(rig->window->tray().iconShown());
    settle();
    EXPECT_TRUE(setupShownOnScreen());
    EXPECT_TRUE(dialog->isVisible());

    // Nothing went to the box, and nothing said that there is no address.
    settle();
    EXPECT_FALSE(boxHeardSomething(*sim)) << heard(*sim);
    EXPECT_FALSE(rig->window->log().text().contains(QStringLiteral("no box address")))
        << rig->window->log().text().toStdString();
    EXPECT_FALSE(link().status().isRed());
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstStartWithoutAddress,
                         ::testing::Values(StartCase{"NoSettingsFile", {}},
                                           StartCase{"EmptyAddress",
                                                     "[INI]\r\nDBOXip=\r\nDBOXpassword=pw\r\n"},
                                           StartCase{"BlankAddress", "[INI]\r\nDBOXip=  \r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Enter the address…", typed with the keyboard, with each kind: the contact starts for the
// box as a start with its address does, and the close writes it.
struct KindCase {
    const char* kind;
    QList<QByteArray> contact; // what the box hears first, in order
    const char* written;       // BoxKind= written at the close; nullptr: none
};

class FirstStartEntered : public FirstStartOnScreen,
                          public ::testing::WithParamInterface<KindCase> {};

TEST_P(FirstStartEntered, TheTypedAddressAndKindStartTheContact) {
    const KindCase& c = GetParam();
    const QString kind = QString::fromLatin1(c.kind);
    ASSERT_NO_FATAL_FAILURE(startWithout(kind));

    // Tab to "Enter the address…", Space presses it; the address box has the focus.
    press(QStringLiteral("Tab"));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &dialog->enterButton(); }));
    press(QStringLiteral("space"));
    ASSERT_TRUE(waitUntil([&] { return dialog->enteringAddress(); }));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &dialog->addressBox(); }));
    // The kinds by what the finder calls them; the one chosen here is the box's.
    QComboBox& kinds = dialog->kindBox();
    ASSERT_EQ(kinds.count(), 3);
    EXPECT_EQ(kinds.itemText(0), QStringLiteral("old box (telnet)"));
    EXPECT_EQ(kinds.currentData().toString(), QStringLiteral("telnet"));
    kinds.setCurrentIndex(kinds.findData(kind));
    dialog->addressBox().setFocus();
    type(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitUntil([&] { return dialog->addressBox().text() == "127.0.0.1"; }));
    settle();
    EXPECT_FALSE(boxHeardSomething(*sim)) << heard(*sim);

    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !setupShownOnScreen(); }));
    ASSERT_TRUE(waitUntil([&] { return !TestAccess::firstStart(*rig->remote).waiting(); }));
    EXPECT_EQ(link().address(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link().kind().name, std::string(c.kind));
    EXPECT_EQ(rig->window->addressBox()->text(), QStringLiteral("127.0.0.1"));

    if (kind == QLatin1String("telnet")) {
        // The login, step by step.
        TelnetConnection& telnet = TestAccess::telnet(link());
        QTimer& login = TestAccess::loginTimer(telnet);
        ASSERT_TRUE(login.isActive());
        EXPECT_EQ(login.interval(), 500);
        login.stop();
        telnet.performLoginStep();
        ASSERT_TRUE(
            waitUntil([&] { return telnet.socket().state() == QAbstractSocket::ConnectedState; }));
        telnet.performLoginStep();
        telnet.performLoginStep();
    }
    ASSERT_TRUE(sim->waitForLine("popup kanalino bereit.", 10000)) << heard(*sim);
    const QList<QByteArray> heard = sim->lines().mid(1, c.contact.size());
    EXPECT_EQ(heard, c.contact);
    EXPECT_FALSE(rig->window->log().text().contains(QStringLiteral("no box address")));

    rig->window->close();
    const QString written = settingsOf(*rig);
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nDBOXip=127.0.0.1\r\n")))
        << written.toStdString();
    if (c.written)
        EXPECT_TRUE(written.contains(QStringLiteral("\r\nBoxKind=%1\r\n").arg(c.written)))
            << written.toStdString();
    else
        EXPECT_FALSE(written.contains(QStringLiteral("BoxKind"))) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FirstStartEntered,
    ::testing::Values(KindCase{"telnet",
                               {"telnet connect", "telnet line root", "telnet password ",
                                "http GET /control/message?popup=kanalino%20bereit."},
                               nullptr},
                      KindCase{"neutrino", {"http GET /control/standby"}, "neutrino"},
                      KindCase{"enigma2", {"http GET /api/statusinfo"}, "enigma2"}),
    [](const auto& info) { return std::string(info.param.kind); });

// An address that cannot be one gets a word in the dialog and is not taken.
TEST_F(FirstStartOnScreen, ABadAddressIsNotTaken) {
    ASSERT_NO_FATAL_FAILURE(startWithout(QStringLiteral("telnet")));
    clickOn(dialog->enterButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->enteringAddress(); }));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &dialog->addressBox(); }));
    type(QStringLiteral("http://127.0.0.1/"));
    ASSERT_TRUE(waitUntil([&] { return dialog->addressBox().text() == "http://127.0.0.1/"; }));
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return dialog->problem().isVisible(); }));
    EXPECT_EQ(dialog->problem().text(), SetupDialog::faultText(AddressFault::WebAddress));
    EXPECT_TRUE(setupShownOnScreen());
    EXPECT_TRUE(TestAccess::firstStart(*rig->remote).waiting());
    EXPECT_TRUE(link().address().isEmpty());
    settle();
    EXPECT_FALSE(boxHeardSomething(*sim)) << heard(*sim);

    // Put right, it is taken.
    dialog->addressBox().selectAll();
    type(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitUntil([&] { return dialog->addressBox().text() == "127.0.0.1"; }));
    clickOn(dialog->useButton());
    ASSERT_TRUE(waitUntil([&] { return !TestAccess::firstStart(*rig->remote).waiting(); }));
    EXPECT_EQ(link().address(), QStringLiteral("127.0.0.1"));
}

// "Find boxes on the network…" opens the finder; the box used there is current, and its
// contact starts.
TEST_F(FirstStartOnScreen, TheFinderOpensFromTheDialogAndItsBoxIsUsed) {
    ASSERT_NO_FATAL_FAILURE(startWithout(QStringLiteral("enigma2")));
    rig->scanPlan.networks = {{ipv4FromText(QStringLiteral("127.0.0.0"), nullptr), 24}};
    rig->scanPlan.addresses = {ipv4FromText(QStringLiteral("127.0.0.1"), nullptr)};
    // The first button has the focus: Enter presses it.
    press(QStringLiteral("Return"));
    FinderDialog& finder = TestAccess::finderDialog(*rig->remote);
    ASSERT_TRUE(waitUntil([&] { return finder.isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return finder.rows().topLevelItemCount() == 1; }, 15000));
    EXPECT_EQ(finder.rows().topLevelItem(0)->text(1), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(setupShownOnScreen()) << "the dialog waits for the finder's answer";
    finder.rows().setCurrentItem(finder.rows().topLevelItem(0));
    clickOn(finder.useButton());

    ASSERT_TRUE(waitUntil([&] { return !TestAccess::firstStart(*rig->remote).waiting(); }));
    EXPECT_EQ(link().address(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link().kind().name, std::string("enigma2"));
    EXPECT_TRUE(waitUntil([] { return !setupShownOnScreen(); }));
    EXPECT_TRUE(sim->waitForLine("popup kanalino bereit.", 10000)) << heard(*sim);
}

// "Later", Escape or a close of the dialog: no dialog, and the remote as a start without an
// address always was: the login finds no address, the light turns red.
enum class Later { Button, Escape, Closed };

class FirstStartLater : public FirstStartOnScreen, public ::testing::WithParamInterface<Later> {};

TEST_P(FirstStartLater, LeavesTheRemoteAsWithoutAnAddress) {
    ASSERT_NO_FATAL_FAILURE(startWithout(QStringLiteral("telnet")));
    switch (GetParam()) {
    case Later::Button:
        clickOn(dialog->laterButton());
        break;
    case Later::Escape:
        press(QStringLiteral("Escape"));
        break;
    case Later::Closed:
        runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), kSetupTitle});
        break;
    }
    ASSERT_TRUE(waitUntil([] { return !setupShownOnScreen(); }));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(TestAccess::firstStart(*rig->remote).waiting());

    TelnetConnection& telnet = TestAccess::telnet(link());
    QTimer& login = TestAccess::loginTimer(telnet);
    ASSERT_TRUE(login.isActive()) << "the login starts as it always did";
    login.stop();
    telnet.performLoginStep();
    EXPECT_TRUE(waitUntil([&] { return link().status().isRed(); }));
    EXPECT_TRUE(waitUntil([&] {
        return rig->window->log().text().contains(
            QStringLiteral("Client: no box address to connect to"));
    })) << rig->window->log().text().toStdString();
    EXPECT_TRUE(rig->window->addressBox()->text().isEmpty());

    // Hidden three seconds after start, as always; no dialog comes back.
    QMetaObject::invokeMethod(&TestAccess::hideTimer(*rig->window), "timeout");
    EXPECT_TRUE(waitUntil([] { return !remoteShownOnScreen(); }));
    settle();
    EXPECT_FALSE(setupShownOnScreen());
    EXPECT_FALSE(boxHeardSomething(*sim)) << heard(*sim);
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstStartLater,
                         ::testing::Values(Later::Button, Later::Escape, Later::Closed),
                         [](const auto& info) {
                             switch (info.param) {
                             case Later::Button:
                                 return std::string("LaterButton");
                             case Later::Escape:
                                 return std::string("Escape");
                             case Later::Closed:
                                 return std::string("ClosedByTheWindowManager");
                             }
                             return std::string();
                         });

// A start with an address is as it always was: no dialog, the login at once.
TEST_F(FirstStartOnScreen, AStartWithAnAddressShowsNoDialog) {
    BoxSimProcess box;
    ASSERT_TRUE(box.ready());
    WindowRig withAddress(box.telnetPort(), box.httpPort(), "[INI]\r\nDBOXip=127.0.0.1\r\n");
    withAddress.window->show();
    ASSERT_TRUE(waitUntil([&] { return withAddress.window->windowHandle()->isExposed(); }));
    withAddress.remote->start();
    EXPECT_EQ(TestAccess::setupDialog(*withAddress.remote), nullptr);
    EXPECT_FALSE(TestAccess::firstStart(*withAddress.remote).waiting());
    BoxLink& link = TestAccess::boxLink(*withAddress.remote);
    TelnetConnection& telnet = TestAccess::telnet(link);
    EXPECT_TRUE(TestAccess::loginTimer(telnet).isActive());
    settle();
    EXPECT_FALSE(setupShownOnScreen());
    ASSERT_TRUE(box.waitForLine("popup kanalino bereit.", 10000)) << heard(box);
    EXPECT_FALSE(setupShownOnScreen());
}

} // namespace
