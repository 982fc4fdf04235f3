#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

namespace kanalino {

// TimeouT as it ends every key command and macro line: " 300", but "-5" with no space of its own.
QByteArray timeoutSuffix(qint16 timeout);

// "rcsim " key " 0 " TimeouT CR LF: two spaces before a non-negative number.
QByteArray keyCommandLine(const QString& key, qint16 timeout);

// text " 0" TimeouT CR LF: one space before a non-negative number.
QByteArray macroLine(const QString& text, qint16 timeout);

// The key command lines sent so far, each built at its first send for the TimeouT of the time, so
// that a key press allocates nothing for its line.
class KeyCommandLines {
public:
    const QByteArray& lineFor(const QString& keyName, qint16 timeout);

private:
    QHash<QString, QByteArray> lines_;
    qint16 timeout_ = 0; // the one the lines above end with
};

} // namespace kanalino
