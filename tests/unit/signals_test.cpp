/*
 * Raises real signals in the test process and checks that they arrive later as a Qt signal from
 * the event loop. The counters therefore grow only while waitUntil runs. A second test checks that
 * one instance at a time holds the handlers and that the earlier ones return when it is destroyed.
 */
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace kanalino;
using kanalino::test::waitUntil;

namespace {

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, SignalBecomesARequestOnTheEventLoop) {
    TerminationSignals watcher;
    // Must come before raise: without a handler the default action of these signals would end the
    // test process.
    ASSERT_TRUE(watcher.isActive());
    int requests = 0;
    QObject::connect(&watcher, &TerminationSignals::terminationRequested, [&] { ++requests; });

    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_EQ(requests, 0) << "nothing happens inside the handler";
    EXPECT_TRUE(waitUntil([&] { return requests >= 1; }, 5000));

    // A burst makes at least one more request, never a blocked handler.
    for (int i = 0; i < 10000; ++i)
        raise(GetParam());
    // Signals may merge, so 10000 raises promise just one further request, not a fixed number.
    EXPECT_TRUE(waitUntil([&] { return requests >= 2; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Each, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

int gCustomHits = 0;
void customHandler(int) {
    ++gCustomHits;
}

TEST(TerminationSignals, PreviousHandlersComeBackAndOnlyOneInstanceIsActive) {
    struct sigaction custom = {};
    custom.sa_handler = customHandler;
    sigemptyset(&custom.sa_mask);
    struct sigaction saved[3];
    const int numbers[3] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sigaction(numbers[i], &custom, &saved[i]), 0);

    {
        TerminationSignals first;
        TerminationSignals second;
        EXPECT_TRUE(first.isActive());
        EXPECT_FALSE(second.isActive());
        int requests = 0;
        QObject::connect(&first, &TerminationSignals::terminationRequested, [&] { ++requests; });
        raise(SIGHUP);
        EXPECT_TRUE(waitUntil([&] { return requests >= 1; }, 5000));
        // The watcher replaces the earlier handler and does not call it as well.
        EXPECT_EQ(gCustomHits, 0);
    }

    for (int number : numbers)
        raise(number);
    // One hit for each of the three signals, so each handler was restored.
    EXPECT_EQ(gCustomHits, 3);

    TerminationSignals again;
    EXPECT_TRUE(again.isActive()) << "a new instance may take over after the first is gone";

    for (int i = 0; i < 3; ++i)
        sigaction(numbers[i], &saved[i], nullptr);
}

} // namespace
