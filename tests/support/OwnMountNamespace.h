#pragma once

#include <QString>

namespace kanalino::test {

// RunInOwnMountNamespace's answer when this machine cannot make a mount namespace (no
// unshare, or user namespaces switched off).
constexpr int kNoMountNamespace = 77;

// Runs this test program once more in a mount namespace of its own (unshare --mount
// --map-root-user), limited to the tests matching `filter`. There a test may mount file systems,
// such as a tiny tmpfs, that no other process sees and that vanish when it ends. Returns the
// child's exit code, -1 when it crashed or did not end within two minutes.
int runInOwnMountNamespace(const QString& filter);

// Whether this process is such a re-run.
bool inOwnMountNamespace();

// The same in a network namespace of its own (unshare --net --map-root-user): no network at
// all, not even a working loopback, so a host name fails to resolve at once and for certain.
// Answers kNoMountNamespace when no such namespace can be made.
int runInOwnNetworkNamespace(const QString& filter);
bool inOwnNetworkNamespace();

// There: the loopback up, with `address` on it as well (an address outside the local networks,
// say, that then answers on this machine alone). Whether both took.
bool loopbackWithAddress(const QString& address);

} // namespace kanalino::test
