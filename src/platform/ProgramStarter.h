#pragma once

#include <QString>

namespace kanalino {

enum class StartWindow { Normal, Maximised };

// Starts another program and returns at once, without waiting for it.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // The whole text is the command: no arguments or quotes are added. False, with a
    // description of what is missing, when the program cannot be started.
    virtual bool start(const QString& command, StartWindow state, QString* errorDescription) = 0;
};

} // namespace kanalino
