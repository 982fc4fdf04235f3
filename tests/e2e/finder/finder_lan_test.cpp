// Run by tests/e2e/finder.sh inside its private network: the real dialog, the real scan of the
// machine's networks and Avahi over D-Bus, against three simulated boxes on the /24.
#include "app/FinderDialog.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "discovery/LocalNetworks.h"
#include "platform/ServiceBrowser.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Packets the interface has sent, from the kernel's count for this network namespace
// (/proc/net/dev: the name, then eight numbers received, the second of those sent).
qint64 packetsSentBy(const QString& interface) {
    QFile table(QStringLiteral("/proc/net/dev"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != interface.toLatin1())
            continue;
        const QList<QByteArray> numbers = line.mid(colon + 1).simplified().split(' ');
        return numbers.size() > 9 ? numbers[9].toLongLong() : -1;
    }
    return -1;
}

// The requests a simulator has printed: web requests and telnet connections.
qsizetype requestsAt(const char* box) {
    QFile log(qEnvironmentVariable("KANALINO_FINDER_LOGS") + u'/' + QLatin1String(box) +
              QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    qsizetype count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        count += line.startsWith("http ") || line == "telnet connect";
    return count;
}

qsizetype requestsAtAllBoxes() {
    return requestsAt("telnet-box") + requestsAt("neutrino") + requestsAt("enigma2");
}

// The inodes of a table of /proc/PID/net (the simulator's network namespace): its tenth
// column, or for "unix" its seventh. With `listening`, only TCP's listening sockets; false when
// one of those has a connection that waits to be accepted.
bool socketInodes(const QString& pid, const char* table, bool listening, QSet<QByteArray>& out) {
    QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid, QLatin1String(table)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool unixTable = qstrcmp(table, "unix") == 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10)
            continue;
        if (listening) {
            if (fields[3] != "0A")
                continue;
            // tx_queue:rx_queue, the latter of a listening socket its queue of connections
            if (fields[4].split(':').value(1).toInt(nullptr, 16) != 0)
                return false;
        }
        out.insert(fields[unixTable ? 6 : 9]);
    }
    return true;
}

// Whether every connection that reached the simulators has been taken up and closed: none
// waits to be accepted, and each holds no socket but those it listens on. A request that
// reached a box has been printed by then, however long a busy machine kept it from reading.
bool simulatorsHoldNoConnection() {
    for (const QString& pid :
         qEnvironmentVariable("KANALINO_FINDER_SIMS").split(u' ', Qt::SkipEmptyParts)) {
        QSet<QByteArray> idle;
        if (!socketInodes(pid, "tcp", true, idle) || !socketInodes(pid, "udp", false, idle) ||
            !socketInodes(pid, "unix", false, idle))
            return false;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        int listeners = 0;
        for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            const QByteArray path = QFile::encodeName(fds.filePath(fd));
            if (readlink(path.constData(), target, sizeof target - 1) < 0)
                continue;
            // "socket:[INODE]"; one found in no table is a connection reset before it was read.
            const QByteArray link(target);
            if (!link.startsWith("socket:["))
                continue;
            if (!idle.contains(link.mid(8).chopped(1)))
                return false;
            ++listeners;
        }
        // A process that listens on nothing is no simulator.
        if (listeners == 0)
            return false;
    }
    return true;
}

struct Row {
    QString name, address, kind, model;
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& row) {
        return out << '[' << row.name.toStdString() << " | " << row.address.toStdString() << " | "
                   << row.kind.toStdString() << " | " << row.model.toStdString() << ']';
    }
};

QList<Row> rowsOf(QTreeWidget& rows) {
    QList<Row> out;
    for (int i = 0; i < rows.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = rows.topLevelItem(i);
        out.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    std::sort(out.begin(), out.end(),
              [](const Row& a, const Row& b) { return a.address < b.address; });
    return out;
}

std::unique_ptr<WindowRig> lanRig() {
    auto rig = std::make_unique<WindowRig>(23, 80, "[INI]\r\nDBOXip=10.77.0.99\r\n", nullptr,
                                           createServiceBrowser());
    // The real plan, as the program makes it.
    rig->scanPlan = planScan(localInterfaceAddresses());
    // Nobody answers at 10.77.0.99: the remote waits for a box to be chosen.
    rig->remote->start();
    return rig;
}

TEST(FinderOnALan, ListsTheThreeBoxesWithTheirKindsAndSendsNothingOutsideTheNetwork) {
    const QString out = qEnvironmentVariable("KANALINO_FINDER_OUT");
    auto rig = lanRig();
    // 10.77.0.0/24 without its network and broadcast addresses and the machine's own.
    ASSERT_EQ(rig->scanPlan.addresses.size(), 253);
    const qint64 sentOutBefore = packetsSentBy(out);
    ASSERT_GE(sentOutBefore, 0);

    QElapsedTimer clock;
    clock.start();
    rig->window->menu().findAction().trigger();
    FinderDialog& dialog = TestAccess::finderDialog(*rig->remote);
    ASSERT_TRUE(dialog.isVisible());
    qint64 allListedMs = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (allListedMs < 0 && dialog.rows().topLevelItemCount() == 3)
                allListedMs = clock.elapsed();
            return !TestAccess::scan(*rig->remote).running();
        },
        kScanLimitMs + 5000));
    const qint64 scanMs = clock.elapsed();
    std::cout << "all three listed after " << allListedMs << " ms; the scan took " << scanMs
              << " ms\n";

    // The scan ends by its own bound, so all three came within it.
    EXPECT_EQ(rowsOf(dialog.rows()),
              (QList<Row>{
                  {"10.77.0.11", "10.77.0.11", "old box (telnet)", ""},
                  {"10.77.0.12", "10.77.0.12", "Neutrino", "CST Neo (arm)"},
                  {"Vu+ Uno 4K SE", "10.77.0.13", "Enigma2", "Vu+ Uno 4K SE"},
              }));
    EXPECT_EQ(dialog.note().text(), "3 boxes found.");
    EXPECT_FALSE(dialog.announcementsNote().isVisible())
        << dialog.announcementsNote().text().toStdString();
    EXPECT_EQ(packetsSentBy(out), sentOutBefore) << "packets went out of the /24";

    const QString shot = qEnvironmentVariable("KANALINO_FINDER_SHOT");
    if (!shot.isEmpty()) {
        // The remote stays on top of other windows; out of the way for the picture.
        rig->window->hide();
        dialog.rows().setCurrentItem(dialog.rows().topLevelItem(0));
        dialog.raise();
        waitUntil([] { return false; }, 300);
        // What the X server shows, drawn anew from what the dialog says now.
        dialog.repaint();
        QGuiApplication::sync();
        waitUntil([] { return false; }, 300);
        const int status =
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QString::number(dialog.winId()), shot});
        EXPECT_EQ(status, 0) << "import could not take " << shot.toStdString();
    }

    // "Use" on the Enigma2 box: current, and asked for its status.
    const qsizetype enigma2Before = requestsAt("enigma2");
    QTreeWidgetItem* enigma2 =
        dialog.rows().findItems(QStringLiteral("10.77.0.13"), Qt::MatchExactly, 1).value(0);
    ASSERT_TRUE(enigma2);
    dialog.rows().setCurrentItem(enigma2);
    dialog.useButton().click();
    EXPECT_EQ(TestAccess::boxLink(*rig->remote).address(), "10.77.0.13");
    EXPECT_EQ(TestAccess::boxLink(*rig->remote).box().kind, "enigma2");
    EXPECT_TRUE(waitUntil([&] { return requestsAt("enigma2") > enigma2Before; }));
    EXPECT_EQ(packetsSentBy(out), sentOutBefore) << "packets went out of the /24";
}

// The finder's "Use" for each box in turn, then the first one again from the menu: all three
// are known, the most recent first, and the settings file keeps them after the close.
TEST(FinderOnALan, SwitchingBetweenTheThreeBoxesKeepsThemAllInTheSettingsFile) {
    auto rig = lanRig();
    RemoteMenu& menu = rig->window->menu();
    const auto knownAt = [&](const QString& address) {
        for (const QAction* action : menu.boxesMenu().actions())
            if (action->data().toString() == address)
                return true;
        return false;
    };
    for (const QString& address : {QStringLiteral("10.77.0.11"), QStringLiteral("10.77.0.12"),
                                   QStringLiteral("10.77.0.13")}) {
        menu.findAction().trigger();
        FinderDialog& dialog = TestAccess::finderDialog(*rig->remote);
        QTreeWidgetItem* row = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                row = dialog.rows().findItems(address, Qt::MatchExactly, 1).value(0);
                return row != nullptr;
            },
            kScanLimitMs + 5000))
            << address.toStdString();
        dialog.rows().setCurrentItem(row);
        dialog.useButton().click();
        EXPECT_EQ(TestAccess::boxLink(*rig->remote).address(), address);
        // Known once it has answered: logged in, or its status came.
        ASSERT_TRUE(waitUntil([&] { return knownAt(address); }, 10000)) << address.toStdString();
        // The Neutrino box tells its MAC after its status.
        if (TestAccess::boxLink(*rig->remote).box().kind == "neutrino") {
            ASSERT_TRUE(
                waitUntil([&] { return !TestAccess::boxLink(*rig->remote).mac().isEmpty(); }));
        }
    }
    // Back to the old box, from the menu's list.
    for (QAction* action : menu.boxesMenu().actions())
        if (action->data().toString() == QStringLiteral("10.77.0.11"))
            action->trigger();
    EXPECT_EQ(TestAccess::boxLink(*rig->remote).address(), "10.77.0.11");
    EXPECT_EQ(rig->window->addressBox()->text(), QStringLiteral("10.77.0.11"));
    ASSERT_TRUE(
        waitUntil([&] { return TestAccess::boxLink(*rig->remote).box().kind == "telnet"; }));

    rig->window->close();
    QFile ini(rig->folder.filePath(QStringLiteral("Kanalino.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    std::cout << "the settings file after the switches:\n" << written.toStdString() << '\n';
    EXPECT_TRUE(written.startsWith("[INI]\r\nDBOXip=10.77.0.11\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("[Box 1]\r\nAddress=10.77.0.11\r\nKind=telnet\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("[Box 2]\r\nAddress=10.77.0.13\r\nKind=enigma2\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("[Box 3]\r\nAddress=10.77.0.12\r\nKind=neutrino\r\n"))
        << written.toStdString();
    EXPECT_FALSE(written.contains("10.77.0.99")) << "a box that never answered is not kept";
    // The Neutrino box's MAC is its own, not the old box's; the file had no BoxMac before.
    EXPECT_TRUE(written.contains("Kind=neutrino\r\nName=10.77.0.12\r\nMac=00:11:22:33:44:55\r\n"))
        << written.toStdString();
    EXPECT_FALSE(written.contains("BoxMac=")) << written.toStdString();
}

TEST(FinderOnALan, CancelStopsTheScanAtOnce) {
    auto rig = lanRig();
    rig->window->menu().findAction().trigger();
    FinderDialog& dialog = TestAccess::finderDialog(*rig->remote);
    // Cancel once the first box is listed, in the middle of the scan.
    ASSERT_TRUE(waitUntil([&] { return dialog.rows().topLevelItemCount() > 0; }, kScanLimitMs));
    ASSERT_TRUE(TestAccess::scan(*rig->remote).running());
    dialog.cancelButton().click();
    EXPECT_FALSE(TestAccess::scan(*rig->remote).running());
    EXPECT_FALSE(dialog.isVisible());
    // What was on its way before the cancel is printed once the boxes have dealt with it;
    // nothing comes after.
    ASSERT_FALSE(qEnvironmentVariable("KANALINO_FINDER_SIMS").isEmpty());
    ASSERT_TRUE(waitUntil(simulatorsHoldNoConnection, 20000))
        << "the simulators still hold connections from before the cancel";
    const qsizetype asked = requestsAtAllBoxes();
    waitUntil([] { return false; }, 2 * kProbeTimeoutMs);
    EXPECT_EQ(requestsAtAllBoxes(), asked);
}

} // namespace
