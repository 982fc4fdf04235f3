#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kanalino {

// TimeouT as it ends every key command and macro line: " 300", but "-5" with no space of its own.
QByteArray timeoutSuffix(qint16 timeout);

// "rcsim " key " 0 " TimeouT CR LF: two spaces before a non-negative number.
QByteArray keyCommandLine(const QString& key, qint16 timeout);

// text " 0" TimeouT CR LF: one space before a non-negative number.
QByteArray macroLine(const QString& text, qint16 timeout);

// The key a key command or macro line names ("rcsim KEY_OK 0  300" -> "KEY_OK"); empty for
// any other line. Boxes of the HTTP kinds take the key alone.
QString keyNameOfLine(const QByteArray& line);

} // namespace kanalino
