#include "app/QtPlatformChoice.h"

namespace kanalino {

// Windows has one window system. A DISPLAY in the environment (Wine passes the Unix one on)
// says nothing about it, so Qt's own choice stands.
QtPlatformChoice::QtPlatformChoice() = default;

void QtPlatformChoice::forget() {}

} // namespace kanalino
