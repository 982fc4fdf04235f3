#pragma once

#include <QString>

namespace kanalino {

// Writes a text of the command line's to standard output (or standard error), as the system's
// terminals read it: UTF-8 on Linux; on Windows, where the program has no console of its own,
// the console it was started from, or whatever its output was redirected to.
void writeToConsole(const QString& text, bool error = false);

} // namespace kanalino
