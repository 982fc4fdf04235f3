#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// The 8-bit character set of the settings file, the telnet lines and the popup URLs.
// Characters that Windows-1252 cannot hold become '?' (one for a surrogate pair).
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

} // namespace kanalino
