#pragma once

#include <QString>

namespace kanalino {

// The user's private folder for files that live only while the program runs
// ($XDG_RUNTIME_DIR); the temporary folder when there is none.
QString runtimeFolder();

} // namespace kanalino
