/*
 * Flushes a descriptor's written data to the disk through fsync, whose 0 means success.
 */
#include "settings/FileSync.h"

#include <unistd.h>

namespace kanalino {

bool syncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

} // namespace kanalino
