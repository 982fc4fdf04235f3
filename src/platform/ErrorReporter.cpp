/*
 * Builds report texts with the description first and the place on a second line; form reports
 * carry a fixed line number of 0.
 */
#include "platform/ErrorReporter.h"

namespace kanalino {

QString formReportText(const QString& description, const QString& procedure) {
    return description + QStringLiteral("\r\nin kanalino.frmMain.") + procedure +
           QStringLiteral(" at line 0");
}

QString mainReportText(const QString& description, int line) {
    return description + QStringLiteral("\r\nin Project1.Module1.Main at line ") +
           QString::number(line);
}

} // namespace kanalino
