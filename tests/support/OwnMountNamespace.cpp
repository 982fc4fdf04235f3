/*
 * Starts this test program again under the unshare command, so that chosen tests run in a
 * namespace of their own. A trial run comes first, then the real child with a marker in its
 * environment; the child finds that marker through the two query functions and so knows that it is
 * the re-run. The mount and network variants share this path and differ in the unshare option and
 * the marker.
 */
#include "OwnMountNamespace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace kanalino::test {

namespace {

constexpr char kMarker[] = "KANALINO_TEST_OWN_MOUNT_NAMESPACE";
constexpr char kNetworkMarker[] = "KANALINO_TEST_OWN_NETWORK_NAMESPACE";

int runIn(const QStringList& unshare, const char* marker, const QString& filter) {
    // Running the harmless "true" first tells a machine that cannot make the namespace from a test
    // that fails inside it. A missing unshare command also ends here, as waitForFinished is then
    // false.
    QProcess probe;
    probe.start(QStringLiteral("unshare"), unshare + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return kNoMountNamespace;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The child's test output appears in this program's own output, so its failure messages are
    // not lost.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("unshare"),
                unshare + QStringList{QCoreApplication::applicationFilePath(),
                                      QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace

int runInOwnMountNamespace(const QString& filter) {
    // Mapping the user to root lets an ordinary user make the namespace and mount inside it.
    return runIn({QStringLiteral("--mount"), QStringLiteral("--map-root-user")}, kMarker, filter);
}

int runInOwnNetworkNamespace(const QString& filter) {
    return runIn({QStringLiteral("--net"), QStringLiteral("--map-root-user")}, kNetworkMarker,
                 filter);
}

bool inOwnNetworkNamespace() {
    return qEnvironmentVariableIsSet(kNetworkMarker);
}

// The address is added only once the link is up. A missing ip command gives a negative result and
// thus false.
bool loopbackWithAddress(const QString& address) {
    return QProcess::execute(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("set"),
                                                    QStringLiteral("lo"), QStringLiteral("up")}) ==
               0 &&
           QProcess::execute(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"),
                                                    address + QStringLiteral("/32"),
                                                    QStringLiteral("dev"), QStringLiteral("lo")}) ==
               0;
}

bool inOwnMountNamespace() {
    return qEnvironmentVariableIsSet(kMarker);
}

} // namespace kanalino::test
