/*
 * The user tag is the real user id in decimal; the foreground step is empty.
 */
#include "app/InstanceHandover.h"

#include <unistd.h>

namespace kanalino {

QString CurrentUserTag() {
    return QString::number(static_cast<qulonglong>(getuid()));
}

void AllowOtherProcessToTakeForeground() {}

} // namespace kanalino
