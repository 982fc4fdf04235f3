// Which window-system platform Kanalino asks Qt for, and that the programs it starts later do
// not inherit that choice.
#include "app/QtPlatformChoice.h"
#include "support/QtPrinters.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

using namespace kanalino;

namespace {

// Sets or removes an environment variable for one scope, and puts it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            before_ = qgetenv(name);
        if (value)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (before_)
            qputenv(name_, *before_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> before_;
};

struct ChoiceCase {
    const char* what;
    const char* display;      // null: no X server
    const char* userPlatform; // QT_QPA_PLATFORM as the user set it; null: unset
    const char* whileChosen;  // QT_QPA_PLATFORM for the application object; null: unset
};

const ChoiceCase kCases[] = {
    {"an X server, no choice made", ":0", nullptr, "xcb;wayland"},
    {"an X server, Wayland asked for", ":0", "wayland", "wayland"},
    {"no X server", nullptr, nullptr, nullptr},
    {"no X server, Wayland asked for", nullptr, "wayland", "wayland"},
};

TEST(QtPlatformChoice, PrefersX11WhereThereIsOneAndLeavesNoTrace) {
    for (const ChoiceCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable platform("QT_QPA_PLATFORM", c.userPlatform);
        QtPlatformChoice choice;
        const auto current = [] {
            return qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
                       ? std::optional<QByteArray>(qgetenv("QT_QPA_PLATFORM"))
                       : std::nullopt;
        };
        const auto expected = [](const char* value) {
            return value ? std::optional<QByteArray>(value) : std::nullopt;
        };
        EXPECT_EQ(current(), expected(c.whileChosen));
        choice.forget();
        EXPECT_EQ(current(), expected(c.userPlatform));
    }
}

} // namespace
