#pragma once

#include <QString>

namespace kanalino {

// The Linux input code an Enigma2 box takes for one of the painted keys ("KEY_OK" -> 352);
// 0 when there is none.
int enigma2KeyCode(const QString& keyName);

} // namespace kanalino
