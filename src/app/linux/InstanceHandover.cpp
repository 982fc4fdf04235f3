/*
 * Tags the user by the real user id in decimal; the foreground step does nothing here.
 */
#include "app/InstanceHandover.h"

#include <unistd.h>

namespace kanalino {

QString currentUserTag() {
    return QString::number(static_cast<qulonglong>(getuid()));
}

void allowOtherProcessToTakeForeground() {}

} // namespace kanalino
