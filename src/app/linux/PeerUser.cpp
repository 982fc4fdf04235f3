/*
 * The kernel names the socket peer's user, compared with this process's effective one; failure
 * means no.
 */
#include "app/PeerUser.h"

#include <sys/socket.h>
#include <unistd.h>

namespace kanalino {

bool peerIsThisUser(qintptr connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == geteuid();
}

} // namespace kanalino
