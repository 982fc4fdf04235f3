#pragma once

#include <QtGlobal>

namespace kanalino {

// Whether the process at the other end of a local connection (a socket's descriptor, a pipe's
// handle) runs as the same user as this one. False when it cannot be told.
bool peerIsThisUser(qintptr connection);

} // namespace kanalino
