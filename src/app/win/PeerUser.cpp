/*
 * Goes from a named pipe to its client's process, from there to the process token, and compares
 * the user in it with this process's own. A step that fails gives false, so a peer that cannot be
 * read counts as another user.
 */
#include "app/PeerUser.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace kanalino {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle)
            CloseHandle(handle);
    }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, in its token's words; empty when it cannot be read.
std::vector<char> userOf(HANDLE process) {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw))
        return {};
    const OwnedHandle token(raw);
    DWORD size = 0;
    // This call is expected to fail: it only tells the size the buffer needs.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size))
        return {};
    return user;
}

} // namespace

bool peerIsThisUser(qintptr connection) {
    ULONG id = 0;
    if (!GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(connection), &id))
        return false;
    const OwnedHandle peer(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!peer)
        return false;
    // Each Sid points into its own buffer, so both vectors must live until EqualSid has returned.
    const std::vector<char> theirs = userOf(peer.get());
    const std::vector<char> ours = userOf(GetCurrentProcess());
    if (theirs.empty() || ours.empty())
        return false;
    return EqualSid(reinterpret_cast<const TOKEN_USER*>(theirs.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(ours.data())->User.Sid) != 0;
}

} // namespace kanalino
