/*
 * Builds the text lines for key presses and macros, and keeps finished key lines for reuse as long
 * as the timeout stays the same.
 */
#include "box/kinds/telnet/KeyLine.h"

#include "text/Windows1252.h"

namespace kanalino {

namespace {
// More key names than the remote has: only a caller inventing names could reach it.
constexpr qsizetype kMostLinesKept = 64;
} // namespace

QByteArray timeoutSuffix(qint16 timeout) {
    const QByteArray digits = QByteArray::number(timeout);
    return timeout >= 0 ? ' ' + digits : digits;
}

QByteArray keyCommandLine(const QString& key, qint16 timeout) {
    // "KEY_OK" with 300 gives "rcsim KEY_OK 0  300", with -5 "rcsim KEY_OK 0 -5".
    return "rcsim " + toWindows1252(key) + " 0 " + timeoutSuffix(timeout) + "\r\n";
}

QByteArray macroLine(const QString& text, qint16 timeout) {
    return toWindows1252(text) + " 0" + timeoutSuffix(timeout) + "\r\n";
}

const QByteArray& KeyCommandLines::lineFor(const QString& keyName, qint16 timeout) {
    if (timeout != timeout_) {
        lines_.clear();
        timeout_ = timeout;
    }
    auto line = lines_.constFind(keyName);
    if (line == lines_.cend()) {
        if (lines_.size() >= kMostLinesKept)
            lines_.clear();
        line = lines_.insert(keyName, keyCommandLine(keyName, timeout));
    }
    // Refers into the hash, so it is good only until the next call, which may clear or grow it.
    return *line;
}

} // namespace kanalino
