#include "app/StartupErrorText.h"

namespace kanalino {

QString startupErrorText(const QString& description, int line) {
    // untranslated: the second line is the error box's own, as peers know it
    return description + QStringLiteral("\r\nin Project1.Module1.Main at line ") +
           QString::number(line);
}

} // namespace kanalino
