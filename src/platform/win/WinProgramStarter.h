#pragma once

#include "platform/ProgramStarter.h"

namespace kanalino {

// Starts programs through the shell (ShellExecuteExW): the command is the file to open, with
// no parameters, shown maximised or in its normal size and position. Returns once the shell has
// started the program; failures are described in the system's own words.
class WinProgramStarter final : public ProgramStarter {
public:
    bool start(const QString& command, StartWindow state, QString* errorDescription) override;
};

} // namespace kanalino
