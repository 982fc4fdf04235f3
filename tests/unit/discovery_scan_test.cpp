// The scan, driven with a fake multicast DNS browser, against the box simulator as each kind of
// box on its own loopback address: what is found, of which kind; that an announcement outside
// the local networks is not asked; that the scan goes on without announcements; that a cancel
// ends it at once; that it never runs by itself; and "Use" in the dialog.
#include "app/FinderDialog.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "discovery/BoxScan.h"
#include "platform/fake/FakeServiceBrowser.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace kanalino;
using namespace kanalino::test;

namespace {

quint32 address(const char* text) {
    return ipv4FromText(QString::fromLatin1(text), nullptr);
}

QStringList args(std::initializer_list<QString> list) {
    return QStringList(list);
}

// Three boxes on 127.0.0.11 (the old box), .12 (Neutrino) and .13 (Enigma2, with a telnet
// login as well, as Enigma2 firmwares have) sharing one web port and one telnet port, nobody on
// .14, and an Enigma2 box outside the scanned network on 127.0.1.13.
struct ThreeBoxes {
    ThreeBoxes()
        : old(args({"--listen", "127.0.0.11"})),
          neutrino("neutrino", args({"--listen", "127.0.0.12", "--http-port",
                                     QString::number(old.httpPort())})),
          enigma2("enigma2",
                  args({"--listen", "127.0.0.13", "--http-port", QString::number(old.httpPort()),
                        "--telnet-port", QString::number(old.telnetPort())})),
          outside("enigma2", args({"--listen", "127.0.1.13", "--http-port",
                                   QString::number(old.httpPort())})) {}

    bool ready() const {
        return old.ready() && neutrino.ready() && enigma2.ready() && outside.ready() &&
               neutrino.httpPort() == old.httpPort() && enigma2.httpPort() == old.httpPort();
    }
    ScanPlan plan() const {
        ScanPlan plan;
        plan.networks = {{address("127.0.0.0"), 24}};
        plan.addresses = {address("127.0.0.11"), address("127.0.0.12"), address("127.0.0.13"),
                          address("127.0.0.14")};
        return plan;
    }
    BoxPorts ports() const { return {.telnet = old.telnetPort(), .http = old.httpPort()}; }
    qsizetype requestsSoFar() {
        qsizetype count = 0;
        for (BoxSimProcess* sim : {&old, &neutrino, &enigma2, &outside})
            for (const QByteArray& line : sim->lines())
                count += line.startsWith("http ") || line == "telnet connect";
        return count;
    }

    BoxSimProcess old;
    BoxSimProcess neutrino;
    BoxSimProcess enigma2;
    BoxSimProcess outside;
};

ResolvedService announced(const char* type, const char* at, quint16 port) {
    return {.name = QStringLiteral("Vu+ Uno 4K SE"),
            .type = QString::fromLatin1(type),
            .host = QStringLiteral("vuuno4kse.local"),
            .address = QString::fromLatin1(at),
            .port = port};
}

const FoundBox* foundAt(const BoxScan& scan, const char* at) {
    for (const FoundBox& found : scan.found())
        if (found.box.address == QLatin1String(at))
            return &found;
    return nullptr;
}

FoundBox foundBox(const char* address, const char* kind, const char* name, const char* model) {
    return {.box = {.address = QString::fromLatin1(address),
                    .kind = QString::fromLatin1(kind),
                    .name = QString::fromUtf8(name)},
            .model = QString::fromUtf8(model)};
}

// A scan of the three boxes with a fake browser, and what it says.
class BoxScanTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(boxes.ready());
        QObject::connect(&scan, &BoxScan::finished, [this] { ++finished; });
        QObject::connect(&scan, &BoxScan::boxFound, [this] { ++found; });
        QObject::connect(&scan, &BoxScan::announcementsUnavailable,
                         [this](const QString& reason) { unavailable.append(reason); });
    }
    bool waitForTheEnd() {
        return waitUntil([&] { return finished == 1; }, kScanLimitMs + 2000);
    }

    ThreeBoxes boxes;
    FakeServiceBrowser browser;
    BoxScan scan{browser, [this] { return boxes.plan(); }, boxes.ports()};
    int finished = 0;
    int found = 0;
    QStringList unavailable;
};

TEST_F(BoxScanTest, FindsEachKindOfBoxAndAsksNoAnnouncedAddressOutsideTheLocalNetworks) {
    scan.start();
    const QList<QStringList> types{{"_e2stream._tcp", "_http._tcp"}};
    EXPECT_EQ(browser.browsed, types);
    browser.announce(announced("_e2stream._tcp", "127.0.0.13", 8001));
    browser.announce(announced("_http._tcp", "127.0.0.13", boxes.old.httpPort()));
    browser.announce(announced("_http._tcp", "127.0.1.13", boxes.old.httpPort()));
    browser.announce(announced("_e2stream._tcp", "127.0.1.13", 8001));
    browser.finishForNow();
    ASSERT_TRUE(waitForTheEnd());

    ASSERT_EQ(scan.found().size(), 3);
    const FoundBox* old = foundAt(scan, "127.0.0.11");
    const FoundBox* neutrino = foundAt(scan, "127.0.0.12");
    const FoundBox* enigma2 = foundAt(scan, "127.0.0.13");
    ASSERT_TRUE(old && neutrino && enigma2);
    EXPECT_EQ(*old, foundBox("127.0.0.11", "telnet", "", ""));
    EXPECT_EQ(*neutrino, foundBox("127.0.0.12", "neutrino", "", "CST Neo (arm)"));
    EXPECT_EQ(*enigma2, foundBox("127.0.0.13", "enigma2", "Vu+ Uno 4K SE", "Vu+ Uno 4K SE"));
    // The old box was found by its login prompt.
    EXPECT_TRUE(boxes.old.waitForLine("telnet connect"));
    EXPECT_EQ(boxes.outside.lines().size(), 1) << boxes.outside.lines().join('\n').toStdString();
    EXPECT_LE(scan.probes().mostRunning(), kMostProbes);
    EXPECT_FALSE(browser.browsing);
}

TEST_F(BoxScanTest, WithoutAnnouncementsTheAddressScanGoesOnAndSaysWhy) {
    scan.start();
    browser.refuse(QStringLiteral("Avahi is not running"));
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_EQ(unavailable, QStringList{"Avahi is not running"});
    ASSERT_EQ(scan.found().size(), 3);
    EXPECT_EQ(foundAt(scan, "127.0.0.11")->box.kind, "telnet");
    EXPECT_EQ(foundAt(scan, "127.0.0.12")->box.kind, "neutrino");
    // Its web answer, not its login prompt, says what the unannounced Enigma2 box is.
    EXPECT_EQ(*foundAt(scan, "127.0.0.13"), foundBox("127.0.0.13", "enigma2", "", "Vu+ Uno 4K SE"));
}

// A browser that says at once, within browse(), that it cannot browse (no system bus) must not
// end the scan before the addresses are asked.
TEST_F(BoxScanTest, ABrowserRefusingAtOnceLeavesTheAddressScanGoing) {
    browser.refuseAtOnce = QStringLiteral("no system bus, so no Avahi");
    scan.start();
    EXPECT_TRUE(scan.running());
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_EQ(scan.found().size(), 3);
}

TEST_F(BoxScanTest, ACancelEndsTheScanAtOnceAndNothingIsAskedAfter) {
    scan.start();
    EXPECT_TRUE(browser.browsing);
    EXPECT_GT(scan.probes().running(), 0);
    scan.cancel();
    EXPECT_FALSE(scan.running());
    EXPECT_FALSE(browser.browsing);
    EXPECT_EQ(scan.probes().running() + scan.probes().waiting(), 0);
    // Connections may have been begun; no request went out on any, and none goes later.
    browser.announce(announced("_e2stream._tcp", "127.0.0.13", 8001));
    waitUntil([] { return false; }, 2 * kProbeTimeoutMs);
    EXPECT_EQ(boxes.requestsSoFar(), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(finished, 0);
}

// The remote over the three boxes, its finder asking only them.
class FinderTest : public testing::Test {
protected:
    FinderTest() { rig.scanPlan = boxes.plan(); }

    ThreeBoxes boxes;
    WindowRig rig{boxes.old.telnetPort(), boxes.old.httpPort(),
                  "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n"};
};

TEST_F(FinderTest, NeverRunsByItselfAndTheMenusEntryOpensTheDialogAndScans) {
    ASSERT_TRUE(boxes.ready());
    rig.remote->start();
    waitUntil([] { return false; }, 2 * kProbeTimeoutMs);
    EXPECT_TRUE(rig.browser->browsed.isEmpty());
    EXPECT_EQ(boxes.requestsSoFar(), 0);

    QAction& find = rig.window->menu().findAction();
    ASSERT_TRUE(find.isEnabled());
    find.trigger();
    FinderDialog& dialog = TestAccess::finderDialog(*rig.remote);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rig.browser->browsed.size(), 1);
    ASSERT_TRUE(
        waitUntil([&] { return !TestAccess::scan(*rig.remote).running(); }, kScanLimitMs + 2000));
    QTreeWidget& rows = dialog.rows();
    ASSERT_EQ(rows.topLevelItemCount(), 3);
    EXPECT_EQ(dialog.cancelButton().text(), "Close");
    // Nothing announced it: its web answer tells the Enigma2 box, and its model.
    QTreeWidgetItem* enigma2 = rows.findItems("127.0.0.13", Qt::MatchExactly, 1).value(0);
    ASSERT_TRUE(enigma2);
    EXPECT_EQ(enigma2->text(2), "Enigma2");
    EXPECT_EQ(enigma2->text(3), "Vu+ Uno 4K SE");

    // The Neutrino box: name (its address, as it tells none), address, kind, model.
    QTreeWidgetItem* neutrino = rows.findItems("127.0.0.12", Qt::MatchExactly, 1).value(0);
    ASSERT_TRUE(neutrino);
    EXPECT_EQ(neutrino->text(0), "127.0.0.12");
    EXPECT_EQ(neutrino->text(2), "Neutrino");
    EXPECT_EQ(neutrino->text(3), "CST Neo (arm)");
    EXPECT_EQ(rows.findItems("127.0.0.11", Qt::MatchExactly, 1).value(0)->text(2),
              "old box (telnet)");

    // "Use": current and known.
    rows.setCurrentItem(neutrino);
    ASSERT_TRUE(dialog.useButton().isEnabled());
    dialog.useButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(TestAccess::boxLink(*rig.remote).address(), "127.0.0.12");
    EXPECT_EQ(TestAccess::boxLink(*rig.remote).box().kind, "neutrino");
    const KnownBox* known = TestAccess::switcher(*rig.remote).known().find("127.0.0.12");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->box.kind, "neutrino");
    EXPECT_EQ(TestAccess::switcher(*rig.remote).known().boxes().first().box.address, "127.0.0.12");
    EXPECT_TRUE(boxes.neutrino.waitForLine("http GET /control/standby"));
}

TEST_F(FinderTest, CancelStopsTheScanAtOnce) {
    ASSERT_TRUE(boxes.ready());
    rig.window->menu().findAction().trigger();
    FinderDialog& dialog = TestAccess::finderDialog(*rig.remote);
    ASSERT_TRUE(TestAccess::scan(*rig.remote).running());
    dialog.cancelButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(TestAccess::scan(*rig.remote).running());
    EXPECT_FALSE(rig.browser->browsing);
    waitUntil([] { return false; }, 2 * kProbeTimeoutMs);
    EXPECT_EQ(boxes.requestsSoFar(), 0);
}

} // namespace
