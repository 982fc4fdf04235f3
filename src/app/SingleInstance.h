#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace kanalino {

// One running copy per user. The copy that gets the lock file becomes the primary and
// listens on a local socket beside it; a later copy is secondary and can only ask the
// primary to come forward. Leftovers of a copy that crashed (its lock file, its socket) do
// not block a new start.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role { Primary, Secondary };

    // `key` names the lock and the socket; the user id is added so users never collide. They
    // lie in `folder`, by default the user's runtime folder.
    explicit SingleInstance(const QString& key = QStringLiteral("Kanalino"),
                            const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Decides this copy's role once; later calls return the same role. A copy that cannot
    // create the lock file at all runs as primary rather than not at all.
    Role claim();

    // Secondary only: asks the primary to come forward and waits for its answer for at most
    // `timeoutMs`. Returns false with a description in `error` when it cannot be reached.
    bool notifyPrimary(QString* error, int timeoutMs = 3000);

    QString lockFilePath() const { return lockPath_; }
    QString serverPath() const { return serverPath_; }
    // Empty unless the primary could not listen (it then runs, but cannot be brought forward).
    QString listenError() const { return listenError_; }

signals:
    // A second start asked this (primary) copy to come forward.
    void activationRequested();

private:
    void listen();
    void onNewConnection();
    void answer(QLocalSocket* socket);

    QString lockPath_;
    QString serverPath_;
    QString listenError_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool claimed_ = false;
    Role role_ = Role::Primary;
};

} // namespace kanalino
