#include "app/InstanceHandover.h"
#include "app/InstanceLock.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace kanalino;
using kanalino::test::waitUntil;

namespace {

// The tests start copies of this very executable, which run only the disabled child test
// below and report on stdout in lines beginning with "@@".
const char* const kChildKey = "KANALINO_SINGLEINSTANCE_CHILD_KEY";
const char* const kChildFolder = "KANALINO_SINGLEINSTANCE_CHILD_FOLDER";
// How long the child gives a holder of the lock to answer, in milliseconds.
const char* const kChildAnswerBound = "KANALINO_SINGLEINSTANCE_CHILD_ANSWER_BOUND";
// Set: a child that becomes the primary stops running events at once, as a hung copy would.
// Its socket still accepts connections (the system does that), but nobody answers.
const char* const kChildHangs = "KANALINO_SINGLEINSTANCE_CHILD_HANGS";
// Set: the child hands the running copy a key command with this key, and reports the reply.
const char* const kChildKeyCommand = "KANALINO_SINGLEINSTANCE_CHILD_KEY_COMMAND";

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
    if (qEnvironmentVariableIsSet(kChildAnswerBound))
        instance.setAnswerBound(qEnvironmentVariableIntValue(kChildAnswerBound));
    if (qEnvironmentVariableIsSet(kChildKeyCommand)) {
        const RemoteCommand command{
            RemoteCommand::Action::Key, qEnvironmentVariable(kChildKeyCommand), {}};
        if (instance.claim(SingleInstance::Listen::AtClaim, command) ==
            SingleInstance::Role::Primary) {
            report("role primary");
            return;
        }
        report("role secondary");
        if (!instance.error().isEmpty())
            report("error " + instance.error().toUtf8());
        for (const CommandReply::Line& line : instance.commandReply().lines)
            report((line.error ? "err " : "out ") + line.text.toUtf8());
        report("exit " + QByteArray::number(instance.commandReply().exitCode));
        return;
    }
    if (instance.claim() == SingleInstance::Role::Secondary) {
        report("role secondary");
        report(instance.error().isEmpty() ? "notify ok"
                                          : "notify failed " + instance.error().toUtf8());
        return;
    }
    report("role primary");
    if (qEnvironmentVariableIsSet(kChildHangs)) {
        for (;;)
            QThread::sleep(60);
    }
    int activations = 0;
    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [&] { report("activated " + QByteArray::number(++activations)); });
    // Runs until the test ends it.
    QEventLoop().exec();
}

// How a child starts: its answer bound (0: the program's own), whether it hangs as primary, and
// a command that it runs under (a process-id namespace of its own).
struct ChildOptions {
    int answerBoundMs = 0;
    bool hangs = false;
    QStringList wrapper;
    QString keyCommand = {}; // a key command to hand over, not a start
};

ChildOptions handing(const QString& key) {
    ChildOptions options;
    options.keyCommand = key;
    return options;
}

ChildOptions hanging() {
    ChildOptions options;
    options.hangs = true;
    return options;
}

ChildOptions withAnswerBound(int ms) {
    ChildOptions options;
    options.answerBoundMs = ms;
    return options;
}

class Child {
public:
    Child(const QString& key, const QString& folder, const ChildOptions& options = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildKey), key);
        env.insert(QString::fromLatin1(kChildFolder), folder);
        if (options.answerBoundMs > 0)
            env.insert(QString::fromLatin1(kChildAnswerBound),
                       QString::number(options.answerBoundMs));
        if (options.hangs)
            env.insert(QString::fromLatin1(kChildHangs), QStringLiteral("1"));
        if (!options.keyCommand.isEmpty())
            env.insert(QString::fromLatin1(kChildKeyCommand), options.keyCommand);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += process_.readAllStandardOutput(); });
        QStringList command = options.wrapper;
        command << QCoreApplication::applicationFilePath()
                << QStringLiteral("--gtest_also_run_disabled_tests")
                << QStringLiteral("--gtest_filter=SingleInstanceChild.DISABLED_Run");
        process_.start(command.takeFirst(), command,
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
    // A private folder, so that nothing here meets a real running copy. (Its name, the key's
    // and the lock's token must fit a Unix socket address together.)
    QTemporaryDir runtime_;
    const QString key_ = QStringLiteral("KanalinoTest");
};

// The token names the holder's socket: only a whole line of lower-case hex digits counts.
TEST(InstanceLockFile, HoldsTheProcessIdAndTheToken) {
    EXPECT_EQ(InstanceLock::contents(32, "0123456789abcdef"), "32\n0123456789abcdef\n");
    const struct {
        QByteArray contents;
        QByteArray token;
    } cases[] = {
        {"32\n0123456789abcdef\n", "0123456789abcdef"},
        {"1\n00000000000000ff\nmore\n", "00000000000000ff"},
        {"32\n0123456789abcdef", ""}, // still being written
        {"32\n", ""},
        {"", ""},
        // The lock file of an older copy: process id, program name, host, machine and boot ids.
        {"32\nKanalino\nVM\ne8b52c44\n\n", ""},
        {"32\n../../etc/x\n", ""},
        {"32\n0123456789ABCDEF\n", ""},
        {"32\n" + QByteArray(33, 'a') + "\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceLock::tokenIn(c.contents), c.token) << c.contents.toStdString();
}

TEST_F(SingleInstanceTest, NamesIncludeTheUserAndLieInTheRuntimeFolder) {
    SingleInstance instance(key_, runtime_.path());
    const QString user = currentUserTag();
    EXPECT_TRUE(instance.lockFilePath().startsWith(runtime_.path() + u'/'));
    EXPECT_TRUE(instance.lockFilePath().contains(key_ + u'-' + user));
    EXPECT_TRUE(instance.serverPath().isEmpty()) << "no copy runs";
    ASSERT_EQ(instance.claim(), SingleInstance::Role::Primary);
    EXPECT_TRUE(instance.serverPath().startsWith(runtime_.path() + u'/' + key_ + u'-' + user));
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

    // Every later start too. (A copy in this process could not be answered: asking waits on
    // the thread that would answer.)
    Child third(key_, runtime_.path());
    EXPECT_EQ(third.role(), "secondary") << third.account();
    ASSERT_TRUE(waitUntil([&] { return third.finished(); }, kChildTimeoutMs));
    EXPECT_TRUE(third.reported("notify ok")) << third.account();
    EXPECT_TRUE(waitUntil([&] { return activations == 2; }, kChildTimeoutMs));
}

// A primary may listen only once its window is up: a second start meanwhile asks again until
// it does, and is answered then.
TEST_F(SingleInstanceTest, SecondStartBeforeThePrimaryListensIsAnsweredOnceItDoes) {
    SingleInstance primary(key_, runtime_.path());
    ASSERT_EQ(primary.claim(SingleInstance::Listen::Later), SingleInstance::Role::Primary);
    if (kServerEndIsAFile) {
        EXPECT_FALSE(serverEndShows(primary.serverPath())) << "it listens only when told";
    }
    int activations = 0;
    QObject::connect(&primary, &SingleInstance::activationRequested, [&] { ++activations; });

    Child second(key_, runtime_.path());
    // The second copy is asking by now; nothing answers it yet.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(second.finished()) << second.account();
    primary.listen();
    EXPECT_TRUE(primary.listenError().isEmpty()) << primary.listenError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return second.finished(); }, kChildTimeoutMs));
    EXPECT_EQ(second.role(), "secondary") << second.account();
    EXPECT_TRUE(second.reported("notify ok")) << second.account();
    // Under Wine a pipe connection made as the server comes up may never be taken up, and the
    // copy asks again on a new one: a repeated request is harmless.
    EXPECT_TRUE(waitUntil([&] { return activations >= 1; }, kChildTimeoutMs)) << activations;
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
    const QString leftover = names.serverPath();
    ASSERT_EQ(serverEndShows(leftover), kServerEndIsAFile);

    Child next(key_, runtime_.path());
    EXPECT_EQ(next.role(), "primary");
    EXPECT_FALSE(serverEndShows(leftover)) << "the crashed copy's socket is cleared";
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

// A lock held by a live process that never listens: a copy of an older kind (its lock is Qt's
// lock file) that hangs before it listens. Where the system lets the file be moved while its
// holder lives (Linux) the new copy takes the lock over; Windows keeps a file whose holder opened
// it without sharing deletion, and the new start then says it cannot reach the running copy.
TEST_F(SingleInstanceTest, SilentHolderIsTakenOverWhereItsLockCanBeMoved) {
    SingleInstance next(key_, runtime_.path());
    next.setAnswerBound(300);
    QLockFile held(next.lockFilePath());
    ASSERT_TRUE(held.tryLock(0));
#ifdef _WIN32
    EXPECT_EQ(next.claim(), SingleInstance::Role::Secondary);
    EXPECT_TRUE(next.error().startsWith(
        QStringLiteral("The running copy of the program cannot be reached (")))
        << next.error().toStdString();
#else
    EXPECT_EQ(next.claim(), SingleInstance::Role::Primary);
    EXPECT_TRUE(next.error().isEmpty()) << next.error().toStdString();
    EXPECT_TRUE(next.listenError().isEmpty()) << next.listenError().toStdString();
#endif
}

// A copy that holds the lock but no longer answers (hung): a new start waits for its answer no
// longer than the bound, takes the lock over and becomes the running copy. Two copies starting
// at that moment end with exactly one, and later starts reach it.
TEST_F(SingleInstanceTest, HolderThatNeverAnswersIsTakenOver) {
    Child hung(key_, runtime_.path(), hanging());
    ASSERT_EQ(hung.role(), "primary") << hung.account();

    const ChildOptions impatient = withAnswerBound(1500);
    Child first(key_, runtime_.path(), impatient);
    Child second(key_, runtime_.path(), impatient);
    Child* primary = nullptr;
    Child* secondary = nullptr;
    for (Child* child : {&first, &second}) {
        const QByteArray role = child->role();
        (role == "primary" ? primary : secondary) = child;
        ASSERT_TRUE(role == "primary" || role == "secondary") << child->account();
    }
    ASSERT_NE(primary, nullptr) << first.account() << " | " << second.account();
    ASSERT_NE(secondary, nullptr) << "two primaries: " << first.account() << " | "
                                  << second.account();
    ASSERT_TRUE(waitUntil([&] { return secondary->finished(); }, kChildTimeoutMs));
    EXPECT_TRUE(secondary->reported("notify ok")) << secondary->account();

    Child later(key_, runtime_.path());
    EXPECT_EQ(later.role(), "secondary") << later.account();
    ASSERT_TRUE(waitUntil([&] { return later.finished(); }, kChildTimeoutMs));
    EXPECT_TRUE(later.reported("notify ok")) << later.account();
    EXPECT_TRUE(waitUntil([&] { return primary->reported("activated 2"); }, kChildTimeoutMs))
        << primary->account();
    EXPECT_FALSE(hung.finished()) << "the hung copy is left alone";
}

// A later start with a command: the running copy is handed it, is told which, and its reply
// (lines for either output, an exit status) comes back to the command's process.
TEST_F(SingleInstanceTest, ACommandGoesToTheRunningCopyAndItsReplyBack) {
    SingleInstance primary(key_, runtime_.path());
    ASSERT_EQ(primary.claim(), SingleInstance::Role::Primary);
    QList<RemoteCommand> received;
    int activations = 0;
    QObject::connect(&primary, &SingleInstance::activationRequested, [&] { ++activations; });
    QObject::connect(&primary, &SingleInstance::commandReceived,
                     [&](const RemoteCommand& command, const CommandReplier& reply) {
                         received << command;
                         CommandReply answer;
                         answer.say(QString::fromUtf8("sent \u00fc ") + command.argument);
                         answer.fail(QStringLiteral("Box: it said no"), 3);
                         reply(answer);
                     });

    Child command(key_, runtime_.path(), handing(QStringLiteral("KEY_OK")));
    EXPECT_EQ(command.role(), "secondary") << command.account();
    ASSERT_TRUE(waitUntil([&] { return command.finished(); }, kChildTimeoutMs));
    EXPECT_EQ(command.reports().mid(1),
              (QList<QByteArray>{"out sent \xC3\xBC KEY_OK", "err Box: it said no", "exit 3"}))
        << command.account();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first(),
              (RemoteCommand{RemoteCommand::Action::Key, QStringLiteral("KEY_OK"), {}}));
    EXPECT_EQ(activations, 0) << "a command does not bring the window forward";
}

// A running copy that hangs: the command gives up within its bound and leaves it be, rather
// than start a second copy beside it.
TEST_F(SingleInstanceTest, ACommandLeavesAHungCopyBe) {
    Child hung(key_, runtime_.path(), hanging());
    ASSERT_EQ(hung.role(), "primary") << hung.account();
    QElapsedTimer clock;
    clock.start();
    Child command(key_, runtime_.path(), handing(QStringLiteral("KEY_OK")));
    EXPECT_EQ(command.role(), "secondary") << command.account();
    ASSERT_TRUE(waitUntil([&] { return command.finished(); }, kChildTimeoutMs));
    EXPECT_LT(clock.elapsed(), SingleInstance::kCommandAnswerBoundMs + kChildTimeoutMs);
    const QList<QByteArray> reports = command.reports();
    ASSERT_GE(reports.size(), 2) << command.account();
    EXPECT_TRUE(reports[1].startsWith("error the running copy of Kanalino does not answer within "
                                      "5 s"))
        << command.account();
    EXPECT_FALSE(hung.finished());
    Child later(key_, runtime_.path(), withAnswerBound(1000));
    EXPECT_EQ(later.role(), "primary")
        << "a start still takes a hung copy's place: " << later.account();
}

#ifndef _WIN32
ChildOptions under(const QStringList& wrapper) {
    ChildOptions options;
    options.wrapper = wrapper;
    return options;
}

// The command that runs a child as process 1 of a process-id namespace of its own, as in a
// container; empty where none can be made (user namespaces switched off).
QStringList ownProcessNamespace() {
    const QStringList command{QStringLiteral("unshare"),      QStringLiteral("--pid"),
                              QStringLiteral("--fork"),       QStringLiteral("--kill-child"),
                              QStringLiteral("--mount-proc"), QStringLiteral("--map-root-user")};
    QProcess probe;
    probe.start(command.first(), command.mid(1) + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return {};
    return command;
}

bool heldBySomeone(const QString& lockFile) {
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// A copy that crashed in a process-id namespace of its own left a lock naming process 1; the
// next copy runs as process 1 of another such namespace, so the lock names it, a live process of
// the same program. The lock is stale all the same.
TEST_F(SingleInstanceTest, LockNamingThisVeryProcessIsStale) {
    const QStringList inOwnNamespace = ownProcessNamespace();
    if (inOwnNamespace.isEmpty())
        GTEST_SKIP() << "no process-id namespace can be made on this machine";
    const SingleInstance names(key_, runtime_.path());
    auto crashed = std::make_unique<Child>(key_, runtime_.path(), under(inOwnNamespace));
    ASSERT_EQ(crashed->role(), "primary") << crashed->account();
    QFile lock(names.lockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_TRUE(lock.readAll().startsWith("1\n"));
    lock.close();
    crashed->killHard();
    ASSERT_TRUE(waitUntil([&] { return !heldBySomeone(names.lockFilePath()); }, kChildTimeoutMs));
    ASSERT_TRUE(QFile::exists(names.lockFilePath()));

    Child next(key_, runtime_.path(), under(inOwnNamespace));
    EXPECT_EQ(next.role(), "primary") << next.account();
    Child third(key_, runtime_.path());
    EXPECT_EQ(third.role(), "secondary") << third.account();
    ASSERT_TRUE(waitUntil([&] { return third.finished(); }, kChildTimeoutMs));
    EXPECT_TRUE(third.reported("notify ok")) << third.account();
    EXPECT_TRUE(waitUntil([&] { return next.reported("activated 1"); }, kChildTimeoutMs));
}
#endif

} // namespace
