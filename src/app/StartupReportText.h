#pragma once

#include <QString>

namespace kanalino {

// The error box's text of a failed start-up step: the description, CR LF,
// "in Project1.Module1.Main at line " and the step's line number.
QString mainReportText(const QString& description, int line);

} // namespace kanalino
