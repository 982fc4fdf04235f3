#include "settings/FileSync.h"

#include <io.h>

namespace kanalino {

// _commit flushes the file's buffers to the disk (FlushFileBuffers) and sets errno on failure.
bool syncToDisk(int fd) {
    return ::_commit(fd) == 0;
}

} // namespace kanalino
