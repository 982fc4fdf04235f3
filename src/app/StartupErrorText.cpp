#include "app/StartupErrorText.h"

namespace kanalino {

QString startupErrorText(const QString& description, int line) {
    return description + QStringLiteral("\r\nin Project1.Module1.Main at line ") +
           QString::number(line);
}

} // namespace kanalino
