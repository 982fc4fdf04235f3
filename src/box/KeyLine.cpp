/*
 * Builds the command lines sent to the box, with the key or text in Windows-1252, and reads the
 * key name back out of such a line.
 */
#include "box/KeyLine.h"

#include "text/Windows1252.h"

namespace kanalino {

QByteArray timeoutSuffix(qint16 timeout) {
    const QByteArray digits = QByteArray::number(timeout);
    return timeout >= 0 ? ' ' + digits : digits;
}

QByteArray keyCommandLine(const QString& key, qint16 timeout) {
    return "rcsim " + toWindows1252(key) + " 0 " + timeoutSuffix(timeout) + "\r\n";
}

QByteArray macroLine(const QString& text, qint16 timeout) {
    return toWindows1252(text) + " 0" + timeoutSuffix(timeout) + "\r\n";
}

QString keyNameOfLine(const QByteArray& line) {
    static const QByteArray kCommand("rcsim ");
    if (!line.startsWith(kCommand))
        return {};
    // In "rcsim KEY_OK 0  300" the name starts at 6 and the next space is at 12, so 6 characters
    // are taken; without a space, the rest of the line.
    const qsizetype end = line.indexOf(' ', kCommand.size());
    return QString::fromLatin1(line.mid(kCommand.size(), end < 0 ? -1 : end - kCommand.size()))
        .trimmed();
}

} // namespace kanalino
