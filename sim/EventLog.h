#pragma once

#include <QByteArray>
#include <QString>

// The simulator's standard output: one line per event, flushed at once, so that a test reading
// the pipe sees each event as it happens.
namespace boxsim {

void printEvent(const QByteArray& event);
// Every later event line begins with the wall-clock time in milliseconds since 1970 and a
// space, so that a test can time what reached the box.
void setEventTimes(bool on);

// Bytes outside printable ASCII as \xNN (two upper-case hex digits), a backslash as \\.
QByteArray escapeBytes(const QByteArray& bytes);
// Text as UTF-8, with control characters as \xNN and a backslash as \\.
QByteArray escapeText(const QString& text);
// A received line without its CR LF ending; a bare LF ending is kept so that it shows.
QByteArray lineText(QByteArray line);

} // namespace boxsim
