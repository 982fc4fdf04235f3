#include "OwnMountNamespace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace kanalino::test {

namespace {

constexpr char kMarker[] = "KANALINO_TEST_OWN_MOUNT_NAMESPACE";

const QStringList kUnshare = {QStringLiteral("--mount"), QStringLiteral("--map-root-user")};

} // namespace

int RunInOwnMountNamespace(const QString& filter) {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), kUnshare + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return kNoMountNamespace;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMarker), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("unshare"),
                kUnshare + QStringList{QCoreApplication::applicationFilePath(),
                                       QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

bool InOwnMountNamespace() {
    return qEnvironmentVariableIsSet(kMarker);
}

} // namespace kanalino::test
