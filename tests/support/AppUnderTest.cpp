/*
 * Sets up private copies of the program for tests and runs the command line tools that look at the
 * X display. The constructor prepares the folder and environment that each start() uses, and
 * start() hands out the index that process(), waitForExit() and terminate() take. The free
 * functions need no such object; settle() and visibleWindows() go through runTool(), which blocks
 * until the tool ends or its time runs out.
 */
#include "AppUnderTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace kanalino::test {

AppUnderTest::AppUnderTest() : env_(QProcessEnvironment::systemEnvironment()) {
    QFile::copy(QStringLiteral(KANALINO_BIN), dir_.filePath(QStringLiteral("Kanalino")));
    // start() can only run the copy if its owner has execute permission.
    QFile::setPermissions(dir_.filePath(QStringLiteral("Kanalino")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
}

AppUnderTest::~AppUnderTest() {
    // This body runs before the members are destroyed, so the processes end while their temporary
    // folders still exist.
    for (auto& process : processes_) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

void AppUnderTest::writeIni(const QByteArray& bytes) const {
    QFile file(iniPath());
    // WriteOnly truncates, so bytes replace the whole former content.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray AppUnderTest::readIni() const {
    QFile file(iniPath());
    // An empty file also gives an empty array; iniExists() tells the two apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool AppUnderTest::iniExists() const {
    return QFile::exists(iniPath());
}

int AppUnderTest::start() {
    // A QProcess cannot be moved, and on the heap it keeps its address when the vector grows, so
    // references from process() stay valid.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env_);
    process->setWorkingDirectory(dir_.path());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(dir_.filePath(QStringLiteral("Kanalino")), {});
    process->waitForStarted(5000);
    processes_.push_back(std::move(process));
    // Entries are never removed, so an index keeps its meaning; the first start gives 0, the
    // default index elsewhere.
    return int(processes_.size()) - 1;
}

bool AppUnderTest::waitForExit(int index, int timeoutMs) {
    QProcess& p = *processes_.at(index);
    return waitUntil([&p] { return p.state() == QProcess::NotRunning; }, timeoutMs);
}

void AppUnderTest::terminate(int index) {
    // Only asks the process to end and returns at once; waitForExit() sees the result.
    processes_.at(index)->terminate();
}

QString runTool(const QString& program, const QStringList& arguments, int* exitCode,
                int timeoutMs) {
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(timeoutMs);
    if (exitCode)
        *exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

int runInOwnSession(const QStringList& variables, const QString& filter) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        // Splits at the first '=' only: "A=b=c" sets A to "b=c", and "A=" sets A to an empty
        // value.
        if (equals > 0)
            env.insert(variable.left(equals), variable.mid(equals + 1));
        else
            env.insert(variable, QStringLiteral("1"));
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(
        QStringLiteral(KANALINO_TEST_SUPPORT_DIR "/xsession.sh"),
        {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

void settle() {
    runTool(QStringLiteral("xdotool"), {QStringLiteral("sleep"), QStringLiteral("0.3")});
    // Events queued up while runTool() blocked are handled here, in rounds, because handling one
    // can set off more.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

QString screenshotDir() {
    // The test runs from <build>/tests.
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

QStringList visibleWindows(const QString& title) {
    const QString out = runTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    // Splitting an empty string would give one empty entry, which would count as a window.
    return out.isEmpty() ? QStringList{} : out.split(QLatin1Char('\n'));
}

} // namespace kanalino::test
