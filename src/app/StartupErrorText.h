#pragma once

#include <QString>

namespace kanalino {

// The line numbers of the start-up steps, as the error box of a failed step names them: the
// one that activates the running copy's window for a second start.
inline constexpr int kActivateRunningCopyLine = 110;

// The error box's text of a failed start-up step: the description, CR LF,
// "in Project1.Module1.Main at line " and the step's line number.
QString startupErrorText(const QString& description, int line);

} // namespace kanalino
