#pragma once

#include "platform/ErrorReporter.h"

namespace kanalino {

// Shows a modal box with only an OK button.
class MessageBoxReporter final : public ErrorReporter {
public:
    void report(const QString& caption, const QString& text) override;
};

} // namespace kanalino
