/*
 * Asks Qt for the runtime folder, creates it if missing, and falls back if either fails.
 */
#include "app/RuntimeFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace kanalino {

QString runtimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir().mkpath(runtime))
        return runtime;
    return QDir::tempPath();
}

} // namespace kanalino
