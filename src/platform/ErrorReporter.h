#pragma once

#include <QString>

namespace kanalino {

// The error box of a trapped failure: description, CR LF, "in <module>.<procedure> ",
// "at line " and the line number.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QString& caption, const QString& text) = 0;
};

// Text of a report from a handler of the main window ("in kanalino.frmMain.<name> at line 0").
QString formReportText(const QString& description, const QString& procedure);
// Text of a report from the start-up procedure ("in Project1.Module1.Main at line <n>").
QString mainReportText(const QString& description, int line);

} // namespace kanalino
