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

// The lines the simulator printed after the last "http GET target" line, once count of them
// are there (or after a few seconds, whatever there is).
QList<QByteArray> linesAfterRequest(BoxSimProcess& sim, const QByteArray& target, qsizetype count);

// Sends each request in turn ("Connection: close") and checks its answer and its lines.
void expectExchanges(BoxSimProcess& sim, const QList<SimExchange>& exchanges);

} // namespace kanalino::test
