/*
 * Tags the user by Windows account name, or "user" if that fails, and lets any process take the
 * foreground.
 */
#include "app/InstanceHandover.h"

#include <windows.h>

namespace kanalino {

QString currentUserTag() {
    // Account names run to 256 characters; one more holds the NUL.
    wchar_t name[257];
    DWORD size = DWORD(std::size(name));
    if (!GetUserNameW(name, &size) || size == 0)
        return QStringLiteral("user");
    // The size counts the terminating NUL.
    return QString::fromWCharArray(name, int(size) - 1);
}

void allowOtherProcessToTakeForeground() {
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace kanalino
