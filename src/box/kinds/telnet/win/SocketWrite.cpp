#include "box/kinds/telnet/SocketWrite.h"

#include <winsock2.h>

#include <limits>

namespace kanalino {

qint64 sendWithoutWaiting(qintptr socket, const char* data, qint64 size) {
    // Qt's sockets are non-blocking: a full buffer gives WSAEWOULDBLOCK, not a wait.
    const int length = static_cast<int>(qMin<qint64>(size, std::numeric_limits<int>::max()));
    const int sent = ::send(static_cast<SOCKET>(socket), data, length, 0);
    if (sent != SOCKET_ERROR)
        return sent;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

} // namespace kanalino
