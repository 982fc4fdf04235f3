/*
 * Appends a fixed location line and the decimal line number to the description.
 */
#include "app/StartupReportText.h"

namespace kanalino {

QString mainReportText(const QString& description, int line) {
    return description + QStringLiteral("\r\nin Project1.Module1.Main at line ") +
           QString::number(line);
}

} // namespace kanalino
