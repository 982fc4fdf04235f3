#pragma once

#include "app/RemoteCommand.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kanalino {

class InstanceLock;

// One running copy per user. The copy that holds the lock file becomes the primary and listens
// on a local socket named after its lock; a later copy is secondary and asks the primary to come
// forward, or hands it a command and reads its reply. A lock is stale when the copy that made it
// has ended (whatever process id it names), or when its holder does not answer that request in
// time; a new copy then takes it over and becomes the primary (a command never does: a copy
// that hangs is not replaced by one the command started). Only the same user's processes are
// answered.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role { Primary, Secondary };
    // What a later copy asks the running one: to come forward (a start without a command), or
    // to carry out a command.
    enum class Ask { Activate, Command };

    // The running copy may be busy for a while before it answers (a popup send holds it up to
    // six seconds); one that has not answered by then is taken for hung.
    static constexpr int kAnswerBoundMs = 10000;
    // A command gives a running copy this long to take it, and then as long as its run may
    // take (CommandRunner) for the reply.
    static constexpr int kCommandAnswerBoundMs = 5000;
    static constexpr int kCommandReplyBoundMs = 30000;

    // `key` names the lock and the socket; the user id is added so users never collide. They
    // lie in `folder`, by default the user's runtime folder.
    explicit SingleInstance(const QString& key = QStringLiteral("Kanalino"),
                            const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // How long a holder of the lock has to answer before it is taken for hung.
    void setAnswerBound(int ms) { answerBoundMs_ = ms; }

    // When a primary starts listening: at once, or at listen(), so that a program can show its
    // window first (a later copy asks again until the bound).
    enum class Listen { AtClaim, Later };

    // Decides this copy's role once; later calls return the same role. A secondary has asked
    // the primary to come forward by then. A copy that cannot create the lock file at all runs
    // as primary rather than not at all.
    Role claim(Listen when = Listen::AtClaim);
    // The same, handing a running copy `command` instead of asking it to come forward; its
    // reply is then commandReply(). A holder that does not take the command within
    // kCommandAnswerBoundMs is not taken over: the role is then Secondary, with error().
    Role claim(Listen when, const RemoteCommand& command);
    // A primary that was told to listen later listens now; nothing otherwise.
    void listen();

    // Secondary only: why the running copy could not be asked to come forward (it holds the
    // lock, does not answer, and its lock cannot be taken over); empty when it answered.
    QString error() const { return error_; }
    // Secondary after a command: what the running copy replied.
    const CommandReply& commandReply() const { return reply_; }

    QString lockFilePath() const { return lockPath_; }
    // The socket of the copy whose lock file is there now; empty when there is none.
    QString serverPath() const;
    // Empty unless the primary could not listen (it then runs, but cannot be brought forward).
    QString listenError() const { return listenError_; }

signals:
    // A second start asked this (primary) copy to come forward.
    void activationRequested();
    // A later start handed this (primary) copy a command; `reply` (once) sends its reply.
    void commandReceived(const kanalino::RemoteCommand& command,
                         const kanalino::CommandReplier& reply);

private:
    QString serverPathOf(const QByteArray& token) const;
    void onNewConnection();
    Role claimFor(Listen when, Ask ask);
    void answer(QLocalSocket* socket);
    // Asks the copy whose lock has this token to come forward, or hands it the command; true
    // when it answered within the bound (and, for a command, replied).
    bool askHolder(const QByteArray& token, QString* error);
    bool readReply(QLocalSocket& socket, QString* error);

    QString base_; // the folder, the key and the user: what every name here begins with
    QString lockPath_;
    QString listenError_;
    QString error_;
    std::unique_ptr<InstanceLock> lock_;
    QLocalServer* server_ = nullptr;
    int answerBoundMs_ = kAnswerBoundMs;
    Ask ask_ = Ask::Activate;
    QByteArray request_;
    CommandReply reply_;
    bool claimed_ = false;
    Role role_ = Role::Primary;
};

} // namespace kanalino
