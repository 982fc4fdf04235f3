#pragma once

#include "BoxSimProcess.h"

#include <QByteArray>
#include <QList>

namespace kanalino::test {

// One web request to the simulator: the answer expected (as stableAnswer gives it) and the
// event lines it prints after its "http GET" line.
struct SimExchange {
    const char* target;
    QByteArray answer;
    QList<QByteArray> events;
};

struct SimReply {
    QByteArray answer;       // every byte, as it came
    QList<QByteArray> lines; // what the simulator printed after this request's "http GET" line
};

// Sends one request ("Connection: close") and waits until the simulator has printed this
// request's own "http GET" line (not an earlier one for the same target) and follow lines
// after it, or a few seconds have passed.
SimReply exchange(BoxSimProcess& sim, const QByteArray& target, qsizetype follow,
                  const QByteArray& extraHeaders = {});

// Sends each request in turn and checks its answer and its lines.
void expectExchanges(BoxSimProcess& sim, const QList<SimExchange>& exchanges);

} // namespace kanalino::test
