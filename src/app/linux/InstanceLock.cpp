#include "app/InstanceLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock is the file's flock: the kernel drops it with the last descriptor of the process that
// took it, in whatever process-id namespace that process ran.

namespace kanalino {

namespace {

// A copy caught in the middle of a change holds the folder for microseconds; one stopped there
// (a debugger) must not stop every later start.
constexpr int kFolderWaitMs = 2000;
constexpr int kAttempts = 5;

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Every change to the lock file's name (made, removed, replaced) happens while the folder is
// locked, so that no copy removes a lock another copy has just made. The folder is locked
// rather than a file in it, which would be left behind.
class FolderLock {
public:
    explicit FolderLock(const QString& lockPath) {
        const QByteArray folder = QFile::encodeName(QFileInfo(lockPath).absolutePath());
        fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        QElapsedTimer clock;
        clock.start();
        // Where the file system cannot lock folders, or the wait is over, go on without: the
        // changes are still made only to a file checked a moment before.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
               clock.elapsed() < kFolderWaitMs)
            QThread::msleep(2);
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

bool isFileAt(int fd, const QByteArray& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QByteArray readAll(int fd) {
    QByteArray bytes(256, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    bytes.resize(n > 0 ? qsizetype(n) : 0);
    return bytes;
}

struct Attempt {
    InstanceLock::Outcome outcome;
    int fd = -1;
    QString error;
};

// Makes the lock file and holds it, clearing a file that nobody holds any more. The folder is
// locked by the caller.
Attempt take(const QByteArray& path, const QByteArray& contents) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            // A new file no other process has opened yet: this cannot fail but where the file
            // system has no flock, and then the handshake alone tells a live holder.
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (::write(fd, contents.constData(), size_t(contents.size())) != contents.size()) {
                const QString error = errnoText();
                ::close(fd);
                ::unlink(path.constData());
                return {InstanceLock::Outcome::Failed, -1, error};
            }
            return {InstanceLock::Outcome::Taken, fd, {}};
        }
        if (errno != EEXIST)
            return {InstanceLock::Outcome::Failed, -1, errnoText()};
        const int other = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (other < 0) {
            if (errno == ENOENT)
                continue;
            return {InstanceLock::Outcome::Failed, -1, errnoText()};
        }
        if (::flock(other, LOCK_EX | LOCK_NB) != 0) {
            ::close(other);
            return {InstanceLock::Outcome::Held, -1, {}};
        }
        // Nobody holds it: the copy that made it has ended.
        if (isFileAt(other, path))
            ::unlink(path.constData());
        ::close(other);
    }
    return {InstanceLock::Outcome::Failed, -1,
            QCoreApplication::translate("InstanceLock", "the lock file keeps changing")};
}

} // namespace

InstanceLock::~InstanceLock() {
    if (handle_ == kNoHandle)
        return;
    const int fd = int(handle_);
    {
        const FolderLock folder(path_);
        // A copy that took the lock over has put its own file here.
        const QByteArray path = QFile::encodeName(path_);
        if (isFileAt(fd, path))
            ::unlink(path.constData());
    }
    ::close(fd);
}

InstanceLock::Outcome InstanceLock::tryTake() {
    if (isHeld())
        return Outcome::Taken;
    const FolderLock folder(path_);
    const Attempt attempt =
        take(QFile::encodeName(path_), contents(QCoreApplication::applicationPid(), token_));
    handle_ = attempt.fd >= 0 ? attempt.fd : kNoHandle;
    error_ = attempt.error;
    return attempt.outcome;
}

QByteArray InstanceLock::holderToken() const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    const QByteArray token = tokenIn(readAll(fd));
    ::close(fd);
    return token;
}

InstanceLock::Outcome InstanceLock::takeOver(const QByteArray& token) {
    if (isHeld())
        return Outcome::Taken;
    const FolderLock folder(path_);
    const QByteArray path = QFile::encodeName(path_);
    const int other = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (other >= 0) {
        // Its holder keeps the file open and goes on without a name for it.
        if (tokenIn(readAll(other)) == token && isFileAt(other, path) &&
            ::unlink(path.constData()) != 0) {
            error_ = errnoText();
            ::close(other);
            return Outcome::Failed;
        }
        ::close(other);
    }
    const Attempt attempt = take(path, contents(QCoreApplication::applicationPid(), token_));
    handle_ = attempt.fd >= 0 ? attempt.fd : kNoHandle;
    error_ = attempt.error;
    return attempt.outcome;
}

} // namespace kanalino
