#pragma once

namespace kanalino {

// Pushes what has been written through the C runtime descriptor `fd` down to the disk.
// Returns false with errno set when the system reports a failure.
bool syncToDisk(int fd);

} // namespace kanalino
