// Which addresses a scan asks, for a table of the machine's interfaces: the local IPv4
// networks, each at most a /24 (a larger one only around the machine's own address), without
// loopback, link-local, the machine's own addresses, or a network's own and broadcast address.
#include "discovery/LocalNetworks.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>

using namespace kanalino;

namespace {

// One row of the table below. `first` and `last` pin the two ends of the asked list and `count`
// its length, so a row need not spell out some 250 addresses; both ends are empty where nothing
// may be asked.
struct PlanCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores: "ASlash16", not "A/16".
    const char* name;
    QList<InterfaceAddress> interfaces;
    QStringList first;  // the first addresses asked, in order
    QStringList last;   // the last ones
    qsizetype count;    // how many in all
    QStringList absent; // never asked
};

// The prefix is passed on unchecked, so that a row can hand the plan an impossible one such as 40.
InterfaceAddress up(const char* address, int prefix) {
    return {.address = QString::fromLatin1(address),
            .prefixLength = prefix,
            .loopback = false,
            .up = true};
}

QStringList texts(const QList<quint32>& addresses) {
    QStringList out;
    for (const quint32 address : addresses)
        out.append(ipv4Text(address));
    return out;
}

const QList<PlanCase>& planCases() {
    static const QList<PlanCase> cases = {
        {"AHomeNetwork",
         {up("192.168.1.20", 24)},
         {"192.168.1.1", "192.168.1.2"},
         {"192.168.1.253", "192.168.1.254"},
         253,
         {"192.168.1.0", "192.168.1.20", "192.168.1.255", "192.168.2.1"}},
        {"ASlash16OnlyAroundTheOwnAddress",
         {up("10.1.2.3", 16)},
         {"10.1.2.0", "10.1.2.1"},
         {"10.1.2.254", "10.1.2.255"},
         255,
         {"10.1.2.3", "10.1.1.255", "10.1.3.0", "10.1.0.1"}},
        {"ASlash16WhoseFirstSlash24HoldsItsNetworkAddress",
         {up("10.1.0.7", 16)},
         {"10.1.0.1"},
         {"10.1.0.255"},
         254,
         {"10.1.0.0", "10.1.0.7", "10.1.1.0"}},
        {"ASlash8",
         {up("10.77.0.1", 8)},
         {"10.77.0.0", "10.77.0.2"},
         {"10.77.0.255"},
         255,
         {"10.77.0.1", "10.77.1.0", "10.0.0.1"}},
        {"ASlash28",
         {up("192.168.5.33", 28)},
         {"192.168.5.34"},
         {"192.168.5.46"},
         13,
         {"192.168.5.32", "192.168.5.33", "192.168.5.47", "192.168.5.48"}},
        {"ASlash30",
         {up("192.168.9.1", 30)},
         {"192.168.9.2"},
         {"192.168.9.2"},
         1,
         {"192.168.9.0", "192.168.9.3"}},
        {"ASlash31HasNoNetworkOrBroadcastAddress",
         {up("10.0.0.0", 31)},
         {"10.0.0.1"},
         {"10.0.0.1"},
         1,
         {"10.0.0.0"}},
        {"ASlash32HasNobodyElse", {up("10.9.9.9", 32)}, {}, {}, 0, {"10.9.9.9"}},
        {"LoopbackIsLeftOut",
         {{.address = "127.0.0.1", .prefixLength = 8, .loopback = true, .up = true}},
         {},
         {},
         0,
         {"127.0.0.2"}},
        {"AnAddressOfTheLoopbackNetworkIsLeftOutOnAnyInterface",
         {up("127.0.1.1", 24)},
         {},
         {},
         0,
         {"127.0.1.2"}},
        {"LinkLocalIsLeftOut", {up("169.254.3.4", 16)}, {}, {}, 0, {"169.254.3.5"}},
        {"AnInterfaceThatIsDownIsLeftOut",
         {{.address = "192.168.1.20", .prefixLength = 24, .loopback = false, .up = false}},
         {},
         {},
         0,
         {"192.168.1.1"}},
        {"IPv6IsLeftOut", {up("fe80::1", 64), up("2001:db8::5", 64)}, {}, {}, 0, {}},
        {"NonsenseIsLeftOut", {up("", 24), up("1.2.3", 24), up("192.168.1.20", 40)}, {}, {}, 0, {}},
        {"TwoAddressesOnOneNetworkAskItOnce",
         {up("192.168.1.20", 24), up("192.168.1.21", 24)},
         {"192.168.1.1"},
         {"192.168.1.254"},
         252,
         {"192.168.1.20", "192.168.1.21"}},
        {"TwoNetworks",
         {up("192.168.1.20", 24), up("10.77.0.1", 24)},
         {"10.77.0.2"},
         {"192.168.1.254"},
         253 + 253,
         {"10.77.0.255", "192.168.1.0"}},
        {"EverythingAtOnce",
         {{.address = "127.0.0.1", .prefixLength = 8, .loopback = true, .up = true},
          up("169.254.1.1", 16),
          up("192.168.178.30", 24)},
         {"192.168.178.1"},
         {"192.168.178.254"},
         253,
         {"127.0.0.2", "169.254.1.2"}},
    };
    return cases;
}

class ScanPlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(ScanPlanTable, AsksTheLocalNetworksOnly) {
    const PlanCase& c = GetParam();
    const QStringList asked = texts(planScan(c.interfaces).addresses);
    EXPECT_EQ(asked.size(), c.count);
    EXPECT_EQ(asked.mid(0, c.first.size()), c.first);
    // With an empty `last` the slice starts at the very end and is empty too, so rows that ask
    // nobody pass here as well.
    EXPECT_EQ(asked.mid(asked.size() - c.last.size()), c.last);
    for (const QString& absent : c.absent)
        EXPECT_FALSE(asked.contains(absent)) << absent.toStdString();
    QStringList sorted = asked;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return ipv4FromText(a, nullptr) < ipv4FromText(b, nullptr);
    });
    EXPECT_EQ(asked, sorted);
    // The order check lets equal neighbours through; the set drops duplicates, so a smaller set
    // means that an address is asked twice.
    EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()).size(), asked.size());
}

INSTANTIATE_TEST_SUITE_P(Interfaces, ScanPlanTable, testing::ValuesIn(planCases()),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.name);
                         });

// An announced box may be asked anywhere on a local network, a /16 included; nowhere else.
TEST(ScanPlan, AnAnnouncedBoxIsLocalOnTheWholeNetwork) {
    const ScanPlan plan =
        planScan({up("10.1.2.3", 16),
                  up("192.168.1.20", 24),
                  {.address = "127.0.0.1", .prefixLength = 8, .loopback = true, .up = true}});
    const auto local = [&](const char* address) {
        return plan.isLocal(ipv4FromText(QString::fromLatin1(address), nullptr));
    };
    EXPECT_TRUE(local("10.1.200.9"));
    EXPECT_TRUE(local("192.168.1.77"));
    EXPECT_FALSE(local("10.2.0.1"));
    EXPECT_FALSE(local("192.168.2.1"));
    EXPECT_FALSE(local("127.0.0.1"));
    EXPECT_FALSE(local("8.8.8.8"));
}

// The interfaces differ from machine to machine, so only bounds that hold for any of them are
// checked. With no usable interface both sides are 0 and the loop does not run.
TEST(ScanPlan, TheMachinesOwnInterfacesGiveAPlanWithinTheirNetworks) {
    const QList<InterfaceAddress> interfaces = localInterfaceAddresses();
    const ScanPlan plan = planScan(interfaces);
    // 256 is the size of a /24, the most that one network may add however large it is.
    EXPECT_LE(plan.addresses.size(), 256 * plan.networks.size());
    for (const quint32 address : plan.addresses)
        EXPECT_TRUE(plan.isLocal(address)) << ipv4Text(address).toStdString();
}

} // namespace
