#include "app/SingleInstance.h"

#include "app/ConsoleOutput.h"
#include "app/InstanceHandover.h"
#include "app/InstanceLock.h"
#include "app/PeerUser.h"
#include "app/RuntimeFolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace kanalino {

namespace {

const QByteArray kActivate = "activate\n";
const QByteArray kCommandStart = "command ";
// The answer to a request to come forward; to a command, the sign that it was taken, before
// its reply.
const QByteArray kDone = "ok\n";
// The longest request other than a command.
constexpr qint64 kLongestShortRequest = 64;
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

// What the channel turns away, said once each time on standard error.
void dropped(const QString& what) {
    writeToConsole(
        SingleInstance::tr("kanalino: %1 on the single-instance channel was dropped\n").arg(what),
        true);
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
    request_ = kActivate;
    return claimFor(when, Ask::Activate);
}

SingleInstance::Role SingleInstance::claim(Listen when, const RemoteCommand& command) {
    answerBoundMs_ = std::min(answerBoundMs_, kCommandAnswerBoundMs);
    request_ = requestLine({command, QDateTime::currentMSecsSinceEpoch() + answerBoundMs_});
    return claimFor(when, Ask::Command);
}

SingleInstance::Role SingleInstance::claimFor(Listen when, Ask ask) {
    if (claimed_)
        return role_;
    ask_ = ask;
    claimed_ = true;
    lock_ = std::make_unique<InstanceLock>(lockPath_);
    // A lock left by a copy that crashed is cleared by the take; its socket is cleared here.
    const QByteArray before = lock_->holderToken();
    InstanceLock::Outcome outcome = lock_->tryTake();
    if (outcome == InstanceLock::Outcome::Failed) {
        listenError_ =
            tr("cannot create the lock file %1: %2").arg(lockPath_, lock_->errorString());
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
        // A command is not left to a copy it would start itself beside one that hangs.
        if (ask_ == Ask::Command) {
            error_ = tr("the running copy of Kanalino does not answer within %1 s "
                        "(%2); nothing was done")
                         .arg(answerBoundMs_ / 1000)
                         .arg(unanswered);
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
        why += tr("; its lock cannot be taken over: ") + lock_->errorString();
    error_ = tr("The running copy of the program cannot be reached (%1).").arg(why);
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
        // The socket's own permissions keep other users out; this makes sure of it.
        if (!peerIsThisUser(socket->socketDescriptor())) {
            dropped(SingleInstance::tr("a process of another user"));
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        // On Windows the pipe is read from the moment the connection is accepted: the request
        // may be here already, and its readyRead gone before the connect above.
        if (socket->bytesAvailable() > 0)
            answer(socket);
    }
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // Nothing but the one request is expected, a short one unless it is a command.
        const bool command = socket->peek(kCommandStart.size()) == kCommandStart;
        if (socket->bytesAvailable() > (command ? kLongestCommandRequest : kLongestShortRequest)) {
            dropped(SingleInstance::tr("a request longer than any"));
            socket->abort();
        }
        return;
    }
    const QByteArray request = socket->readLine(kLongestCommandRequest + 1);
    if (request == kActivate) {
        socket->write(kDone);
        socket->disconnectFromServer();
        emit activationRequested();
        return;
    }
    const std::optional<CommandRequest> command = requestOfLine(request);
    // A command read after its time (this copy hung meanwhile) has been given up by its asker.
    if (!command || QDateTime::currentMSecsSinceEpoch() > command->takeBy) {
        dropped(command ? SingleInstance::tr("a command whose asker had given up on it")
                        : SingleInstance::tr("a request that does not read"));
        socket->abort();
        return;
    }
    // One request per connection: what else comes is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(kDone);
    socket->flush();
    emit commandReceived(command->command,
                         [socket = QPointer<QLocalSocket>(socket)](const CommandReply& reply) {
                             if (!socket)
                                 return;
                             socket->write(replyBytes(reply));
                             // A quit ends the program right after: the reply is handed to the
                             // system first.
                             socket->waitForBytesWritten(1000);
                             socket->disconnectFromServer();
                         });
}

bool SingleInstance::askHolder(const QByteArray& token, QString* error) {
    allowOtherProcessToTakeForeground();
    QElapsedTimer clock;
    clock.start();
    auto remaining = [&] { return std::max<qint64>(0, answerBoundMs_ - clock.elapsed()); };
    *error = tr("no answer");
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
            socket.write(request_);
            socket.waitForBytesWritten(attemptLeft());
            QByteArray answer;
            while (answer.size() < kDone.size() && attemptLeft() > 0 &&
                   (socket.bytesAvailable() > 0 || socket.waitForReadyRead(attemptLeft())))
                answer += socket.read(kDone.size() - answer.size());
            if (answer == kDone)
                return ask_ == Ask::Activate || readReply(socket, error);
            *error = answer.isEmpty() ? tr("no answer") : socket.errorString();
            continue;
        }
        *error = socket.errorString();
        QThread::msleep(50);
    } while (remaining() > 0);
    return false;
}

// The command was taken: its reply comes once the running copy has carried it out, which may
// take as long as the box takes to answer. A reply that does not come, or does not read, ends
// the command all the same: it is never handed over twice.
bool SingleInstance::readReply(QLocalSocket& socket, QString* error) {
    QElapsedTimer clock;
    clock.start();
    CommandReplyReader reader;
    while (reader.state() == CommandReplyReader::State::Reading) {
        const qint64 left = kCommandReplyBoundMs - clock.elapsed();
        if (socket.bytesAvailable() > 0) {
            reader.add(socket.readAll());
            continue;
        }
        if (left <= 0 || socket.state() != QLocalSocket::ConnectedState ||
            !socket.waitForReadyRead(static_cast<int>(left)))
            break;
    }
    if (reader.state() == CommandReplyReader::State::Complete) {
        reply_ = reader.reply();
        return true;
    }
    *error = {};
    reply_ = {};
    reply_.fail(reader.state() == CommandReplyReader::State::Broken
                    ? tr("the running copy of Kanalino replied what does not read as "
                         "a reply")
                    : tr("the running copy of Kanalino took the command but did not "
                         "reply within %1 s")
                          .arg(kCommandReplyBoundMs / 1000));
    return true;
}

} // namespace kanalino
