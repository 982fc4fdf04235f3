#pragma once

#include <QString>

namespace kanalino {

// The error box of a trapped failure: a caption and a text, shown until the user closes it.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QString& caption, const QString& text) = 0;
};

} // namespace kanalino
