#include "app/SingleInstance.h"

#include "app/InstanceHandover.h"
#include "app/InstanceLock.h"
#include "app/RuntimeFolder.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

namespace kanalino {

namespace {

const QByteArray kActivate = "activate\n";
const QByteArray kDone = "ok\n";
// The running copy answers at once; a copy that has not answered by then is asked again.
constexpr qint64 kAnswerWithinMs = 2000;
// Takeovers in a row that another copy can win before this one asks again.
constexpr int kRounds = 3;
// A lock file just made may not hold its token yet.
constexpr int kTokenWaitMs = 200;

QByteArray holderToken(const InstanceLock& lock) {
    QElapsedTimer clock;
    clock.start();
    QByteArray token = lock.holderToken();
    while (token.isEmpty() && clock.elapsed() < kTokenWaitMs) {
        QThread::msleep(5);
        token = lock.holderToken();
    }
    return token;
}

} // namespace

SingleInstance::SingleInstance(const QString& key, const QString& folder, QObject* parent)
    : QObject(parent),
      base_((folder.isEmpty() ? runtimeFolder() : folder) + u'/' + key + u'-' + currentUserTag()),
      lockPath_(base_ + QStringLiteral(".lock")) {}

SingleInstance::~SingleInstance() {
    // The server first: a copy that finds the lock gone must find no server of it either.
    delete server_;
    lock_.reset();
}

QString SingleInstance::serverPathOf(const QByteArray& token) const {
    // Named after the lock: a copy that took the lock over never shares a name with the hung
    // copy it replaced, which still listens (a Windows pipe name takes many servers).
    return base_ + u'-' + QString::fromLatin1(token) + QStringLiteral(".socket");
}

QString SingleInstance::serverPath() const {
    const QByteArray token = InstanceLock(lockPath_).holderToken();
    return token.isEmpty() ? QString() : serverPathOf(token);
}

SingleInstance::Role SingleInstance::claim(Listen when) {
    if (claimed_)
        return role_;
    claimed_ = true;
    lock_ = std::make_unique<InstanceLock>(lockPath_);
    // A lock left by a copy that crashed is cleared by the take; its socket is cleared here.
    const QByteArray before = lock_->holderToken();
    InstanceLock::Outcome outcome = lock_->tryTake();
    if (outcome == InstanceLock::Outcome::Failed) {
        listenError_ = QStringLiteral("cannot create the lock file %1: %2")
                           .arg(lockPath_, lock_->errorString());
        lock_.reset();
        role_ = Role::Primary;
        return role_;
    }
    QByteArray holder = before;
    QString unanswered;
    // A copy that takes a hung holder's lock over may be beaten to it by another copy, whose
    // lock then has a holder of its own to ask.
    for (int round = 0; outcome == InstanceLock::Outcome::Held && round < kRounds; ++round) {
        holder = holderToken(*lock_);
        if (askHolder(holder, &unanswered)) {
            lock_.reset();
            role_ = Role::Secondary;
            return role_;
        }
        outcome = lock_->takeOver(holder);
    }
    if (outcome == InstanceLock::Outcome::Taken) {
        if (!holder.isEmpty())
            QLocalServer::removeServer(serverPathOf(holder));
        role_ = Role::Primary;
        if (when == Listen::AtClaim)
            listen();
        return role_;
    }
    role_ = Role::Secondary;
    QString why = unanswered;
    if (outcome == InstanceLock::Outcome::Failed)
        why += QStringLiteral("; its lock cannot be taken over: ") + lock_->errorString();
    error_ = QStringLiteral("The running copy of the program cannot be reached (%1).").arg(why);
    lock_.reset();
    return role_;
}

void SingleInstance::listen() {
    if (!lock_ || server_)
        return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverPathOf(lock_->token()))) {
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

bool SingleInstance::askHolder(const QByteArray& token, QString* error) {
    allowOtherProcessToTakeForeground();
    QElapsedTimer clock;
    clock.start();
    auto remaining = [&] { return std::max<qint64>(0, answerBoundMs_ - clock.elapsed()); };
    *error = QStringLiteral("no answer");
    // The holder may not listen yet: try again until the time is up.
    do {
        QLocalSocket socket;
        socket.connectToServer(serverPathOf(token));
        if (socket.waitForConnected(static_cast<int>(remaining()))) {
            // A connection the primary never takes up (seen with Wine's named pipes when
            // several copies start at once) gets a new one; a repeated request is harmless.
            // At least three tries fit any bound: a stalled connection must not use it all.
            const qint64 attemptEnd =
                clock.elapsed() + std::min<qint64>(kAnswerWithinMs, answerBoundMs_ / 3);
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
            *error = answer.isEmpty() ? QStringLiteral("no answer") : socket.errorString();
            continue;
        }
        *error = socket.errorString();
        QThread::msleep(50);
    } while (remaining() > 0);
    return false;
}

} // namespace kanalino
