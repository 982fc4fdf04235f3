#pragma once

#include <QString>

namespace kanalino {

// The error box's text of a failed tool handler: the description, CR LF, "in kanalino.frmMain."
// and the handler's name, " at line 0".
QString handlerErrorText(const QString& description, const QString& procedure);

} // namespace kanalino
