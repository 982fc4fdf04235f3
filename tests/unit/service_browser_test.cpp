// The system's multicast DNS browser, whatever this machine offers: it either browses (and says
// when it has all for now) or says in a few words why it cannot, and never blocks the caller.
// Under Wine it cannot: Wine's dnsapi has no DnsServiceBrowse.
#include "platform/ServiceBrowser.h"
#include "support/LoopbackPeer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <iostream>

using namespace kanalino;
using namespace kanalino::test;

namespace {

TEST(ServiceBrowser, BrowsesOrSaysWhyNot) {
    const auto browser = createServiceBrowser();
    ASSERT_TRUE(browser);
    QString reason;
    bool allForNow = false;
    QObject::connect(browser.get(), &ServiceBrowser::unavailable,
                     [&](const QString& why) { reason = why; });
    QObject::connect(browser.get(), &ServiceBrowser::allForNow, [&] { allForNow = true; });
    browser->browse({QStringLiteral("_e2stream._tcp"), QStringLiteral("_http._tcp")});
    ASSERT_TRUE(waitUntil([&] { return allForNow || !reason.isEmpty(); }, 10000));
    std::cout << (allForNow ? std::string("browsing works here")
                            : "no browsing here: " + reason.toStdString())
              << '\n';
    EXPECT_LE(reason.size(), 140);
    browser->stop();
    // Nothing after a stop.
    allForNow = false;
    reason.clear();
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(allForNow);
    EXPECT_TRUE(reason.isEmpty());
}

} // namespace
