/*
 * Writes text as UTF-8 to standard output or standard error and flushes it before returning.
 */
#include "app/ConsoleOutput.h"

#include <cstdio>

namespace kanalino {

void writeToConsole(const QString& text, bool error) {
    const QByteArray bytes = text.toUtf8();
    std::FILE* stream = error ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace kanalino
