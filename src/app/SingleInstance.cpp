#include "app/SingleInstance.h"

#include "app/InstanceHandover.h"
#include "app/RuntimeFolder.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <algorithm>

namespace kanalino {

namespace {

const QByteArray kActivate = "activate\n";
const QByteArray kDone = "ok\n";
// The running copy answers at once; a copy that has not answered by then is asked again.
constexpr qint64 kAnswerWithinMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString& key, const QString& folder, QObject* parent)
    : QObject(parent) {
    const QString base =
        (folder.isEmpty() ? runtimeFolder() : folder) + u'/' + key + u'-' + currentUserTag();
    lockPath_ = base + QStringLiteral(".lock");
    serverPath_ = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
    // The lock goes last, so that no new primary's socket is removed by our close.
    lock_.reset();
}

SingleInstance::Role SingleInstance::claim() {
    if (claimed_)
        return role_;
    claimed_ = true;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a lock whose process is gone counts as stale, however long the primary has run.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        role_ = Role::Primary;
        listen();
        return role_;
    }
    if (lock_->error() == QLockFile::LockFailedError) {
        lock_.reset();
        role_ = Role::Secondary;
        return role_;
    }
    lock_.reset();
    role_ = Role::Primary;
    listenError_ = QStringLiteral("cannot create the lock file %1").arg(lockPath_);
    return role_;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket file here is a crashed copy's leftover.
    QLocalServer::removeServer(serverPath_);
    if (!server_->listen(serverPath_)) {
        listenError_ = server_->errorString();
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        // On Windows the pipe is read from the moment the connection is accepted: the request
        // may be here already, and its readyRead gone before the connect above.
        if (socket->bytesAvailable() > 0)
            answer(socket);
    }
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // Nothing but the one short request is expected.
        if (socket->bytesAvailable() > 64)
            socket->abort();
        return;
    }
    const QByteArray request = socket->readLine();
    if (request != kActivate) {
        socket->abort();
        return;
    }
    socket->write(kDone);
    socket->disconnectFromServer();
    emit activationRequested();
}

bool SingleInstance::notifyPrimary(QString* error, int timeoutMs) {
    if (claimed_ && role_ == Role::Primary) {
        if (error)
            *error = QStringLiteral("This copy is the running one.");
        return false;
    }
    allowOtherProcessToTakeForeground();
    QElapsedTimer clock;
    clock.start();
    auto remaining = [&] { return std::max<qint64>(0, timeoutMs - clock.elapsed()); };
    QString lastError = QStringLiteral("no answer");
    // The primary may hold the lock but not listen yet: try again until the time is up.
    do {
        QLocalSocket socket;
        socket.connectToServer(serverPath_);
        if (socket.waitForConnected(static_cast<int>(remaining()))) {
            // A connection the primary never takes up (seen with Wine's named pipes when
            // several copies start at once) gets a new one; a repeated request is harmless.
            const qint64 attemptEnd = clock.elapsed() + kAnswerWithinMs;
            auto attemptLeft = [&] {
                return static_cast<int>(
                    std::min(remaining(), std::max<qint64>(0, attemptEnd - clock.elapsed())));
            };
            socket.write(kActivate);
            socket.waitForBytesWritten(attemptLeft());
            QByteArray answer;
            while (!answer.endsWith('\n') && attemptLeft() > 0 &&
                   (socket.bytesAvailable() > 0 || socket.waitForReadyRead(attemptLeft())))
                answer += socket.readAll();
            if (answer == kDone)
                return true;
            lastError = answer.isEmpty() ? QStringLiteral("no answer") : socket.errorString();
            continue;
        }
        lastError = socket.errorString();
        QThread::msleep(50);
    } while (remaining() > 0);
    if (error)
        *error = QStringLiteral("The running copy of the program cannot be reached (%1).")
                     .arg(lastError);
    return false;
}

} // namespace kanalino
