#pragma once

#include <QString>

namespace kanalino {

// The program's name as users see it: the window title, the settings file's name, the caption
// of every error box and the tray icon's tool tip.
inline const QString kApplicationTitle = QStringLiteral("Kanalino");

} // namespace kanalino
