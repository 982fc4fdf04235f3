#pragma once

#include <QtGlobal>

namespace kanalino {

// Hands bytes to the system for a connected stream socket, by its descriptor, without
// blocking: how many it took (0 when it takes none now), or -1 on an error, which the caller
// leaves to the socket's own write to find and report.
qint64 sendWithoutWaiting(qintptr socket, const char* data, qint64 size);

} // namespace kanalino
