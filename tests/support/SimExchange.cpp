#include "SimExchange.h"

#include "LoopbackPeer.h"
#include "QtPrinters.h"
#include "RawHttp.h"

#include <gtest/gtest.h>

namespace kanalino::test {

QList<QByteArray> linesAfterRequest(BoxSimProcess& sim, const QByteArray& target, qsizetype count) {
    const QByteArray request = "http GET " + target;
    waitUntil(
        [&] {
            const qsizetype at = sim.lines().lastIndexOf(request);
            return at >= 0 && sim.lines().size() >= at + 1 + count;
        },
        5000);
    const qsizetype at = sim.lines().lastIndexOf(request);
    return at < 0 ? QList<QByteArray>() : sim.lines().mid(at + 1);
}

void expectExchanges(BoxSimProcess& sim, const QList<SimExchange>& exchanges) {
    for (const SimExchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.target);
        EXPECT_EQ(stableAnswer(rawGet(sim.httpPort(), exchange.target)), exchange.answer);
        EXPECT_EQ(linesAfterRequest(sim, exchange.target, exchange.events.size()), exchange.events);
    }
}

} // namespace kanalino::test
