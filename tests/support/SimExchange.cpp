#include "SimExchange.h"

#include "LoopbackPeer.h"
#include "QtPrinters.h"
#include "RawHttp.h"

#include <gtest/gtest.h>

namespace kanalino::test {

namespace {

// The index of the line that is the n-th (from 0) equal to line, or -1.
qsizetype indexOfOccurrence(const QList<QByteArray>& lines, const QByteArray& line, qsizetype n) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] == line && n-- == 0)
            return i;
    }
    return -1;
}

} // namespace

SimReply exchange(BoxSimProcess& sim, const QByteArray& target, qsizetype follow,
                  const QByteArray& extraHeaders) {
    const QByteArray request = "http GET " + target;
    // The answer can come before the simulator's lines have been read from its pipe.
    const qsizetype earlier = sim.lines().count(request);
    SimReply reply{rawGet(sim.httpPort(), target, extraHeaders), {}};
    waitUntil(
        [&] {
            const qsizetype at = indexOfOccurrence(sim.lines(), request, earlier);
            return at >= 0 && sim.lines().size() >= at + 1 + follow;
        },
        5000);
    const qsizetype at = indexOfOccurrence(sim.lines(), request, earlier);
    if (at >= 0)
        reply.lines = sim.lines().mid(at + 1);
    return reply;
}

void expectExchanges(BoxSimProcess& sim, const QList<SimExchange>& exchanges) {
    for (const SimExchange& expected : exchanges) {
        SCOPED_TRACE(expected.target);
        const SimReply reply = exchange(sim, expected.target, expected.events.size());
        EXPECT_EQ(stableAnswer(reply.answer), expected.answer);
        EXPECT_EQ(reply.lines, expected.events);
    }
}

} // namespace kanalino::test
