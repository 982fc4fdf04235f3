/*
 * Asks fsync to push a descriptor's data to the disk; true when it returns 0.
 */
#include "settings/FileSync.h"

#include <unistd.h>

namespace kanalino {

bool SyncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

} // namespace kanalino
