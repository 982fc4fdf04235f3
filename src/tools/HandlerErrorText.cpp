/*
 * Joins the parts as given, so an empty description leaves the first line blank.
 */
#include "tools/HandlerErrorText.h"

namespace kanalino {

QString handlerErrorText(const QString& description, const QString& procedure) {
    return description + QStringLiteral("\r\nin kanalino.frmMain.") + procedure +
           QStringLiteral(" at line 0");
}

} // namespace kanalino
