#include "box/KeyLine.h"

#include "text/Windows1252.h"

namespace kanalino {

QByteArray TimeoutSuffix(qint16 timeout) {
    const QByteArray digits = QByteArray::number(timeout);
    return timeout >= 0 ? ' ' + digits : digits;
}

QByteArray KeyCommandLine(const QString& key, qint16 timeout) {
    return "rcsim " + ToWindows1252(key) + " 0 " + TimeoutSuffix(timeout) + "\r\n";
}

QByteArray MacroLine(const QString& text, qint16 timeout) {
    return ToWindows1252(text) + " 0" + TimeoutSuffix(timeout) + "\r\n";
}

} // namespace kanalino
