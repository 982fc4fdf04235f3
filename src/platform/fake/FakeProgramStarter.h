/*
 * Stands in for a real starter by keeping each command and window state in a list, launching
 * nothing and answering as the test has set it to.
 */
#pragma once

#include "platform/ProgramStarter.h"

#include <vector>

namespace kanalino {

// Records every start; fails each start while `failure` is not empty.
class FakeProgramStarter final : public ProgramStarter {
public:
    struct Started {
        QString command;
        StartWindow state;
        bool operator==(const Started&) const = default;
    };

    std::vector<Started> starts;
    QString failure;

    bool start(const QString& command, StartWindow state, QString* errorDescription) override {
        // Recorded before the failure check, so refused starts are listed too.
        starts.push_back({command, state});
        if (!failure.isEmpty()) {
            if (errorDescription != nullptr) {
                *errorDescription = failure;
            }
            return false;
        }
        return true;
    }
};

} // namespace kanalino
