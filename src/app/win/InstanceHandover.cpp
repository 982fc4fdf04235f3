#include "app/InstanceHandover.h"

#include <windows.h>

namespace kanalino {

QString CurrentUserTag() {
    wchar_t name[257];
    DWORD size = DWORD(std::size(name));
    if (!GetUserNameW(name, &size) || size == 0)
        return QStringLiteral("user");
    // The size counts the terminating NUL.
    return QString::fromWCharArray(name, int(size) - 1);
}

void AllowOtherProcessToTakeForeground() {
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace kanalino
