#pragma once

#include "box/LineWriter.h"

#include <QByteArray>
#include <QList>

namespace kanalino::test {

// Stands in for the telnet connection: records every line handed to it; `connected` decides
// whether the line goes out (and what the write reports).
struct RecordingWire {
    LineWriter writer() {
        return [this](const QByteArray& line) {
            attempts << line;
            if (connected)
                sent << line;
            return connected;
        };
    }
    bool connected = true;
    QList<QByteArray> attempts;
    QList<QByteArray> sent;
};

} // namespace kanalino::test
