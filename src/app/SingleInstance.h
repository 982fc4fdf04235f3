#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kanalino {

class InstanceLock;

// One running copy per user. The copy that holds the lock file becomes the primary and listens
// on a local socket named after its lock; a later copy is secondary and asks the primary to come
// forward. A lock is stale when the copy that made it has ended (whatever process id it names),
// or when its holder does not answer that request in time; a new copy then takes it over and
// becomes the primary.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role { Primary, Secondary };

    // The running copy may be busy for a while before it answers (a popup send holds it up to
    // six seconds); one that has not answered by then is taken for hung.
    static constexpr int kAnswerBoundMs = 10000;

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
    // A primary that was told to listen later listens now; nothing otherwise.
    void listen();

    // Secondary only: why the running copy could not be asked to come forward (it holds the
    // lock, does not answer, and its lock cannot be taken over); empty when it answered.
    QString error() const { return error_; }

    QString lockFilePath() const { return lockPath_; }
    // The socket of the copy whose lock file is there now; empty when there is none.
    QString serverPath() const;
    // Empty unless the primary could not listen (it then runs, but cannot be brought forward).
    QString listenError() const { return listenError_; }

signals:
    // A second start asked this (primary) copy to come forward.
    void activationRequested();

private:
    QString serverPathOf(const QByteArray& token) const;
    void onNewConnection();
    void answer(QLocalSocket* socket);
    // Asks the copy whose lock has this token to come forward; true when it answered within
    // the bound.
    bool askHolder(const QByteArray& token, QString* error);

    QString base_; // the folder, the key and the user: what every name here begins with
    QString lockPath_;
    QString listenError_;
    QString error_;
    std::unique_ptr<InstanceLock> lock_;
    QLocalServer* server_ = nullptr;
    int answerBoundMs_ = kAnswerBoundMs;
    bool claimed_ = false;
    Role role_ = Role::Primary;
};

} // namespace kanalino
