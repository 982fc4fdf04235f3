/*
 * Writes events to standard output and makes received data printable. printEvent writes its bytes
 * as they are, so callers must first pass foreign data through escapeBytes, escapeText or
 * lineText, or a line feed in it would split the event.
 */
#include "EventLog.h"

#include "text/HexEscape.h"

#include <QDateTime>

#include <cstdio>

namespace boxsim {

namespace {

QByteArray hex(unsigned char value) {
    QByteArray out("\\x");
    kanalino::appendHex(out, value);
    return out;
}

bool eventTimes = false;

} // namespace

void setEventTimes(bool on) {
    eventTimes = on;
}

void printEvent(const QByteArray& event) {
    if (eventTimes) {
        const QByteArray now = QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ';
        std::fwrite(now.constData(), 1, static_cast<size_t>(now.size()), stdout);
    }
    std::fwrite(event.constData(), 1, static_cast<size_t>(event.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray escapeBytes(const QByteArray& bytes) {
    QByteArray out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Doubling the backslash keeps a received "\x0A" in plain characters distinct from an
        // escaped line feed.
        if (c == '\\')
            out.append("\\\\");
        else if (c >= 0x20 && c < 0x7F)
            out.append(ch);
        else
            out.append(hex(c));
    }
    return out;
}

QByteArray escapeText(const QString& text) {
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Both control ranges lie below 0x100, so the cast to one byte loses nothing.
        if (u == '\\')
            out.append(QStringLiteral("\\\\"));
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out.append(QString::fromLatin1(hex(static_cast<unsigned char>(u))));
        else
            out.append(ch);
    }
    return out.toUtf8();
}

QByteArray lineText(QByteArray line) {
    // "abc\r\n" gives "abc", but "abc\n" gives "abc\x0A".
    if (line.endsWith("\r\n"))
        line.chop(2);
    return escapeBytes(line);
}

} // namespace boxsim
