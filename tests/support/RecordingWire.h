#pragma once

#include "box/KeySender.h"
#include "box/kinds/telnet/KeyLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kanalino::test {

// Stands in for the old box's telnet connection: every key handed to it becomes the line the
// old box is typed (a key command's, or a macro step's, ending in `timeout`), and is recorded;
// `connected` decides whether the line goes out.
struct RecordingWire {
    KeyOutlet keys() {
        return [this](const QString& keyName, const KeySent&) {
            record(lines.lineFor(keyName, timeout));
        };
    }
    KeyOutlet macroKeys() {
        return [this](const QString& keyName, const KeySent&) {
            record(macroLine(QStringLiteral("rcsim ") + keyName, timeout));
        };
    }
    void record(const QByteArray& line) {
        attempts << line;
        if (connected)
            sent << line;
    }
    qint16 timeout = 300;
    bool connected = true;
    KeyCommandLines lines;
    QList<QByteArray> attempts;
    QList<QByteArray> sent;
};

} // namespace kanalino::test
