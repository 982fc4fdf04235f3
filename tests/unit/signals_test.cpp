#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace kanalino;

namespace {

// Runs events until `count` reaches `wanted` or a generous bound passes.
bool SpinUntilCount(const int& count, int wanted) {
    QElapsedTimer clock;
    clock.start();
    while (count < wanted && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return count >= wanted;
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, SignalBecomesARequestOnTheEventLoop) {
    TerminationSignals watcher;
    ASSERT_TRUE(watcher.IsActive());
    int requests = 0;
    QObject::connect(&watcher, &TerminationSignals::TerminationRequested, [&] { ++requests; });

    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_EQ(requests, 0) << "nothing happens inside the handler";
    EXPECT_TRUE(SpinUntilCount(requests, 1));

    // A burst makes at least one more request, never a blocked handler.
    for (int i = 0; i < 10000; ++i)
        raise(GetParam());
    EXPECT_TRUE(SpinUntilCount(requests, 2));
}

INSTANTIATE_TEST_SUITE_P(Each, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

int gCustomHits = 0;
void CustomHandler(int) {
    ++gCustomHits;
}

TEST(TerminationSignals, PreviousHandlersComeBackAndOnlyOneInstanceIsActive) {
    struct sigaction custom = {};
    custom.sa_handler = CustomHandler;
    sigemptyset(&custom.sa_mask);
    struct sigaction saved[3];
    const int numbers[3] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sigaction(numbers[i], &custom, &saved[i]), 0);

    {
        TerminationSignals first;
        TerminationSignals second;
        EXPECT_TRUE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        int requests = 0;
        QObject::connect(&first, &TerminationSignals::TerminationRequested, [&] { ++requests; });
        raise(SIGHUP);
        EXPECT_TRUE(SpinUntilCount(requests, 1));
        EXPECT_EQ(gCustomHits, 0);
    }

    for (int number : numbers)
        raise(number);
    EXPECT_EQ(gCustomHits, 3);

    TerminationSignals again;
    EXPECT_TRUE(again.IsActive()) << "a new instance may take over after the first is gone";

    for (int i = 0; i < 3; ++i)
        sigaction(numbers[i], &saved[i], nullptr);
}

} // namespace
