#include "box/kinds/telnet/SocketWrite.h"

#include <cerrno>
#include <sys/socket.h>

namespace kanalino {

qint64 sendWithoutWaiting(qintptr socket, const char* data, qint64 size) {
    for (;;) {
        // No SIGPIPE for a connection the box has closed: the error is reported instead.
        const ssize_t sent = ::send(static_cast<int>(socket), data, static_cast<size_t>(size),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            return sent;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

} // namespace kanalino
