#pragma once

#include "platform/ErrorReporter.h"

#include <QString>
#include <vector>

namespace kanalino {

// Records every report as "caption|text" instead of showing a box.
class FakeErrorReporter final : public ErrorReporter {
public:
    void report(const QString& caption, const QString& text) override {
        reports.push_back(caption + u'|' + text);
    }
    std::vector<QString> reports;
};

} // namespace kanalino
