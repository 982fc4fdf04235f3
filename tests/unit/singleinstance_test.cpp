#include "app/InstanceHandover.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace kanalino;
using kanalino::test::waitUntil;

namespace {

// The tests start copies of this very executable, which run only the disabled child test
// below and report on stdout in lines beginning with "@@".
const char* const kChildKey = "KANALINO_SINGLEINSTANCE_CHILD_KEY";
const char* const kChildFolder = "KANALINO_SINGLEINSTANCE_CHILD_FOLDER";

// Children start a whole test program each; give them time on a loaded machine.
constexpr int kChildTimeoutMs = 15000;

void report(const QByteArray& line) {
    std::printf("@@%s\n", line.constData());
    std::fflush(stdout);
}

TEST(SingleInstanceChild, DISABLED_Run) {
    const QString key = qEnvironmentVariable(kChildKey);
    if (key.isEmpty())
        GTEST_SKIP() << "only run as a child of the other tests";
    SingleInstance instance(key, qEnvironmentVariable(kChildFolder));
    if (instance.claim() == SingleInstance::Role::Secondary) {
        report("role secondary");
        QString error;
        report(instance.notifyPrimary(&error, 10000) ? "notify ok"
                                                     : "notify failed " + error.toUtf8());
        return;
    }
    report("role primary");
    int activations = 0;
    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [&] { report("activated " + QByteArray::number(++activations)); });
    // Runs until the test ends it.
    QEventLoop().exec();
}

class Child {
public:
    Child(const QString& key, const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildKey), key);
        env.insert(QString::fromLatin1(kChildFolder), folder);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += process_.readAllStandardOutput(); });
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=SingleInstanceChild.DISABLED_Run")},
                       // Lines end in CR LF on Windows.
                       QIODevice::ReadWrite | QIODevice::Text);
    }

    ~Child() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QList<QByteArray> reports() const {
        QList<QByteArray> reports;
        for (const QByteArray& line : output_.split('\n')) {
            if (line.startsWith("@@"))
                reports.append(line.mid(2));
        }
        return reports;
    }

    bool reported(const QByteArray& report) const { return reports().contains(report); }

    // The role line, waiting for it while events run.
    QByteArray role() {
        waitUntil([this] { return reported("role primary") || reported("role secondary"); },
                  kChildTimeoutMs);
        return reported("role primary") ? "primary" : reported("role secondary") ? "secondary" : "";
    }

    bool finished() {
        if (process_.state() != QProcess::NotRunning)
            return false;
        // The last lines may still wait in the pipe when the end is seen.
        output_ += process_.readAllStandardOutput();
        return true;
    }

    // What a failure message needs: the reports and how the child ended.
    std::string account() const {
        return (output_ + " / exit " + QByteArray::number(process_.exitCode()) +
                (process_.exitStatus() == QProcess::CrashExit ? " (crashed)" : ""))
            .toStdString();
    }

    void killHard() {
        process_.kill(); // SIGKILL: no clean-up at all
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
    QByteArray output_;
};

// Whether the primary's listening end shows in the folder: a socket file on Linux. On Windows
// it is a named pipe, which is no file and goes with the process that holds it.
bool serverEndShows(const QString& serverPath) {
#ifdef _WIN32
    Q_UNUSED(serverPath);
    return false;
#else
    return QFile::exists(serverPath);
#endif
}
#ifdef _WIN32
constexpr bool kServerEndIsAFile = false;
#else
constexpr bool kServerEndIsAFile = true;
#endif

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        key_ = QStringLiteral("KanalinoTest-") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A private folder, so that nothing here meets a real running copy.
    QTemporaryDir runtime_;
    QString key_;
};

TEST_F(SingleInstanceTest, NamesIncludeTheUserAndLieInTheRuntimeFolder) {
    SingleInstance instance(key_, runtime_.path());
    const QString user = currentUserTag();
    EXPECT_TRUE(instance.lockFilePath().startsWith(runtime_.path() + u'/'));
    EXPECT_TRUE(instance.lockFilePath().contains(key_ + u'-' + user));
    EXPECT_TRUE(instance.serverPath().startsWith(runtime_.path() + u'/'));
    EXPECT_NE(instance.lockFilePath(), instance.serverPath());
}

TEST_F(SingleInstanceTest, SecondStartReachesThePrimary) {
    SingleInstance primary(key_, runtime_.path());
    ASSERT_EQ(primary.claim(), SingleInstance::Role::Primary);
    EXPECT_EQ(primary.claim(), SingleInstance::Role::Primary) << "the role is decided once";
    EXPECT_TRUE(primary.listenError().isEmpty()) << primary.listenError().toStdString();
    int activations = 0;
    QObject::connect(&primary, &SingleInstance::activationRequested, [&] { ++activations; });

    Child second(key_, runtime_.path());
    EXPECT_EQ(second.role(), "secondary") << second.account();
    ASSERT_TRUE(waitUntil([&] { return second.finished(); }, kChildTimeoutMs));
    EXPECT_TRUE(second.reported("notify ok")) << second.reports().join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return activations == 1; }, kChildTimeoutMs));

    SingleInstance inProcess(key_, runtime_.path());
    EXPECT_EQ(inProcess.claim(), SingleInstance::Role::Secondary);
}

TEST_F(SingleInstanceTest, SimultaneousStartsLeaveExactlyOnePrimary) {
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < 5; ++i)
        children.push_back(std::make_unique<Child>(key_, runtime_.path()));
    Child* primary = nullptr;
    int secondaries = 0;
    for (auto& child : children) {
        const QByteArray role = child->role();
        if (role == "primary") {
            EXPECT_EQ(primary, nullptr) << "a second primary";
            primary = child.get();
        } else {
            EXPECT_EQ(role, "secondary");
            ++secondaries;
        }
    }
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(secondaries, 4);
    for (auto& child : children) {
        if (child.get() == primary)
            continue;
        ASSERT_TRUE(waitUntil([&] { return child->finished(); }, kChildTimeoutMs));
        EXPECT_TRUE(child->reported("notify ok")) << child->account();
    }
    EXPECT_TRUE(waitUntil([&] { return primary->reported("activated 4"); }, kChildTimeoutMs));
    EXPECT_FALSE(primary->finished());
}

TEST_F(SingleInstanceTest, CrashedPrimaryDoesNotBlockANewStart) {
    const SingleInstance names(key_, runtime_.path());
    auto crashed = std::make_unique<Child>(key_, runtime_.path());
    ASSERT_EQ(crashed->role(), "primary");
    crashed->killHard();
    // The leftovers are still there.
    ASSERT_TRUE(QFile::exists(names.lockFilePath()));
    ASSERT_EQ(serverEndShows(names.serverPath()), kServerEndIsAFile);

    Child next(key_, runtime_.path());
    EXPECT_EQ(next.role(), "primary");
    Child third(key_, runtime_.path());
    EXPECT_EQ(third.role(), "secondary");
    ASSERT_TRUE(waitUntil([&] { return third.finished(); }, kChildTimeoutMs));
    EXPECT_TRUE(third.reported("notify ok")) << third.reports().join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return next.reported("activated 1"); }, kChildTimeoutMs));
}

TEST_F(SingleInstanceTest, ClosedPrimaryLeavesNothingBehind) {
    QString lock;
    QString socket;
    {
        SingleInstance first(key_, runtime_.path());
        ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);
        lock = first.lockFilePath();
        socket = first.serverPath();
        EXPECT_TRUE(QFile::exists(lock));
        EXPECT_EQ(serverEndShows(socket), kServerEndIsAFile);
    }
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_FALSE(serverEndShows(socket));
    SingleInstance next(key_, runtime_.path());
    EXPECT_EQ(next.claim(), SingleInstance::Role::Primary);
}

TEST_F(SingleInstanceTest, UnreachablePrimaryIsReportedAsAFailure) {
    SingleInstance secondary(key_, runtime_.path());
    // A live lock with nobody listening: a primary that hangs before it listens.
    QLockFile held(secondary.lockFilePath());
    ASSERT_TRUE(held.tryLock(0));
    ASSERT_EQ(secondary.claim(), SingleInstance::Role::Secondary);
    QString error;
    EXPECT_FALSE(secondary.notifyPrimary(&error, 300));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
