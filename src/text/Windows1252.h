#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// The 8-bit character set of the settings file, the telnet lines and the popup URLs.
// Characters that Windows-1252 cannot hold become '?'.
QByteArray ToWindows1252(const QString& text);
QString FromWindows1252(const QByteArray& bytes);

} // namespace kanalino
