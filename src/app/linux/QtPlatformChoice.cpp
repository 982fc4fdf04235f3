#include "app/QtPlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace kanalino {

namespace {
constexpr char kVariable[] = "QT_QPA_PLATFORM";
} // namespace

QtPlatformChoice::QtPlatformChoice() {
    // Should the X server not answer, Qt goes on to Wayland.
    if (qEnvironmentVariableIsEmpty(kVariable) && !qEnvironmentVariableIsEmpty("DISPLAY"))
        chosen_ = qputenv(kVariable, QByteArrayLiteral("xcb;wayland"));
}

void QtPlatformChoice::forget() {
    if (chosen_)
        qunsetenv(kVariable);
    chosen_ = false;
}

} // namespace kanalino
